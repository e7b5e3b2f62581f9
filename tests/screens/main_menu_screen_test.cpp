// The main menu: where each entry leads, the profile shown, and the name edit.
#include "screens/main_menu_screen.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <variant>

#include "app/scene_controller.h"
#include "platform/analytics.h"
#include "platform/headless/headless_platform.h"
#include "platform/node.h"
#include "platform/texture.h"
#include "platform/time.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/label.h"
#include "screens/choose_avatar_screen.h"
#include "screens/parental_gate_screen.h"
#include "support/screen_fixture.h"
#include "util/debug_helper.h"

namespace tl {
namespace {

// A screen that only shows and hides.
class PlainScreen : public SceneScreen {
  TL_BEHAVIOUR(PlainScreen)
};
TL_REGISTER_BEHAVIOUR(PlainScreen);

using Type = SceneController::ExerciseType;

// The menu is wired by hand to labels, a field and bare target screens, so a test sees only what
// the menu itself does and where it leads.
class MainMenuTest : public test::ScreenFixture {
 protected:
  void SetUp() override {
    ScreenFixture::SetUp();
    Node* m = scene.CreateRoot("MainMenu", false);
    menu = m->AddBehaviour<MainMenuScreen>();
    counter = m->CreateChild("Points")->AddBehaviour<Label>();
    Node* name = m->CreateChild("Name");
    field = name->AddBehaviour<InputField>();
    avatar = m->CreateChild("Avatar")->AddBehaviour<Image>();
    menu->m_progressionCounter = counter;
    menu->m_inputProfileName = name;
    menu->m_profileImage = avatar;
    auto* avatars = scene.CreateRoot("Avatars", false)->AddBehaviour<ChooseAvatarScreen>();
    // Three separate pictures make the indexes 0 to 2 valid. They are compared by pointer, so
    // being distinct objects is enough to tell one avatar from another.
    for (int i = 0; i < 3; ++i) avatars->m_avatarSprites.push_back(std::make_shared<Picture>());
    menu->m_avatarScreen = avatars;
    gate = scene.CreateRoot("ParentalGate", false)->AddBehaviour<ParentalGateScreen>();
    menu->m_parentalGateScreen = gate;
    menu->m_nextScreen = Plain("Exercise");
    menu->m_customGlyphsetScreen = Plain("Custom");
    menu->m_settingsScreen = Plain("Settings");
    menu->m_parentSettingsScreen = Plain("Parents");
    menu->m_moreGamesScreen = Plain("MoreGames");
    // Comes last: entering the menu fills the counter, the field and the avatar image, so they
    // must be wired by then.
    controller->GoToScreen(menu);
  }
  // The name given here is the one the tests later compare with Current().
  SceneScreen* Plain(const char* name) { return Root<PlainScreen>(name); }
  // Looks only at the newest event, so another event recorded after the expected one fails the
  // name check. The reference points into the platform's recorded list; read it before that list
  // changes.
  const AnalyticsParams& LastEvent(const std::string& name) {
    const auto& events = platform.recordedAnalytics().events;
    EXPECT_FALSE(events.empty());
    EXPECT_EQ(events.back().name, name);
    return events.back().params;
  }

  MainMenuScreen* menu = nullptr;
  Label* counter = nullptr;
  InputField* field = nullptr;
  Image* avatar = nullptr;
  ParentalGateScreen* gate = nullptr;
};

TEST_F(MainMenuTest, EachSetEntrySetsTheExerciseTypeAndOpensItsBoard) {
  // The lambdas capture nothing, which lets them be stored as plain function pointers. A new entry
  // needs only a new row.
  struct Case {
    void (*handler)(MainMenuScreen&);
    Type type;
    const char* screen;
  } cases[] = {
      {[](MainMenuScreen& m) { m.On_abc_Selected(); }, Type::abc, "Exercise"},
      {[](MainMenuScreen& m) { m.On_123_Selected(); }, Type::num, "Exercise"},
      {[](MainMenuScreen& m) { m.On_sign_Selected(); }, Type::sign, "Exercise"},
      {[](MainMenuScreen& m) { m.On_ABC_Selected(); }, Type::ABC, "Exercise"},
      {[](MainMenuScreen& m) { m.On_custom_Selected(); }, Type::custom, "Custom"},
  };
  for (const Case& c : cases) {
    // The previous row left its target in front, so each row starts again from the menu.
    controller->GoToScreen(menu);
    c.handler(*menu);
    // Four of the five rows open the same screen, so for them this check is what tells one entry
    // from another.
    EXPECT_EQ(controller->exerciseType, c.type);
    EXPECT_EQ(Current(), c.screen);
  }
}

TEST_F(MainMenuTest, SettingsOpenDirectlyUnlessLockedWhileParentsAndMoreGamesAlwaysAskTheGate) {
  menu->On_settings_Selected();
  EXPECT_EQ(Current(), "Settings");
  // The target remembers the menu as its previous screen, which is where its own way back leads.
  EXPECT_EQ(menu->m_settingsScreen->m_prevScreen.get(), menu);

  struct Case {
    void (*handler)(MainMenuScreen&);
    const char* next;
    const char* title;
  } gated[] = {
      {[](MainMenuScreen& m) { m.On_settings_Selected(); }, "Settings",
       "TEXT_ID_P4_TITLE_SETTINGS"},
      {[](MainMenuScreen& m) { m.On_parents_Selected(); }, "Parents", "TEXT_ID_PAR_PARENTS"},
      {[](MainMenuScreen& m) { m.On_more_games_Selected(); }, "MoreGames", "TEXT_ID_MORE_GAMES"},
  };
  // With the lock on, settings takes the same path as the two entries that are gated anyway, so
  // one loop covers all three.
  controller->setChildLocked(true);
  for (const Case& c : gated) {
    SCOPED_TRACE(c.title);
    controller->GoToScreen(menu);
    c.handler(*menu);
    EXPECT_EQ(Current(), "ParentalGate");
    EXPECT_EQ(gate->m_titleId, c.title);
    EXPECT_EQ(gate->m_prevScreen.get(), menu);
    ASSERT_TRUE(gate->m_nextScreen);
    EXPECT_EQ(gate->m_nextScreen->node()->name(), c.next);
    // The screen behind the gate points back to the menu, not to the gate, so leaving it does not
    // ask the question again.
    EXPECT_EQ(gate->m_nextScreen->m_prevScreen.get(), menu);
    gate->GoBack();
    EXPECT_EQ(Current(), "MainMenu");
  }
  controller->setChildLocked(false);
  menu->On_parents_Selected();
  EXPECT_EQ(Current(), "ParentalGate") << "the parents' area is behind the gate, locked or not";
  // The question is drawn at random, so the answer is read from the gate and typed from its
  // leading digit: 31 is entered as 3, then 1.
  for (char digit : std::to_string(gate->ExpectedAnswer())) gate->On_digit_Selected(digit - '0');
  gate->On_ok_Selected();
  EXPECT_EQ(Current(), "Parents");
}

TEST_F(MainMenuTest, ShowingTheMenuShowsTheProfileWithoutFiringTheFieldsListeners) {
  int changes = 0;
  field->m_onValueChanged.AddPersistentListener(counter, "SetText", {});
  controller->m_pointsCount = 1234;
  controller->setSelectedProfileImage(2);
  menu->m_letterFixedSize = 0;
  controller->GoToScreen(menu);
  EXPECT_EQ(counter->text(), "1234");
  EXPECT_EQ(field->text(), "Player A") << "the profile's default name";
  EXPECT_EQ(avatar->m_sprite, menu->m_avatarScreen->GetAvatarSprite(2));
  // Writing the name must leave the field's persistent call enabled. If it stayed switched off
  // after the write, later edits by the player would no longer reach the listener.
  EXPECT_EQ(field->m_onValueChanged.persistentCall(0).state, UiEventCallState::RuntimeOnly);
  // Added after the menu is shown, so the count covers only the calls that follow.
  field->m_onValueChanged.AddListener([&](std::string) { ++changes; });

  // A size of 0 gives the bare digits, as above; any use of a fixed width wraps them in a tag
  // carrying the size. The size is read on each update, so no new entry to the screen is needed.
  menu->m_letterFixedSize = 0.6f;
  menu->UpdateProgressionCounter();
  EXPECT_EQ(counter->text(), "<mspace=0.6>1234</mspace>");
  EXPECT_EQ(MainMenuScreen::GetInputValue(counter->node()), "") << "no field there";
  // Both helpers accept a node without an input field: reading gives an empty string and writing
  // does nothing.
  MainMenuScreen::SetInputValue(counter->node(), "x");
  EXPECT_EQ(changes, 0);
}

TEST_F(MainMenuTest, EndingTheNameEditSendsWhetherItChangedAndSavesEitherWay) {
  const std::string save = platform.dataFolder() + "/save.dat";
  // Unchanged: still an event and a save.
  menu->On_ProfileName_EndEdit("");
  // The field still holds the default name that SetUp's entry to the menu put there, so the edit
  // counts as unchanged although the argument is empty.
  EXPECT_EQ(std::get<bool>(LastEvent("profileName").at("changed")), false);
  EXPECT_TRUE(std::filesystem::exists(save));
  EXPECT_EQ(controller->m_profileName, std::string()) << "the default name is stored empty";

  field->setText("Mia");
  // The name is taken from the field, not from the argument: "Mia" is stored and "ignored" is not.
  menu->On_ProfileName_EndEdit("ignored");
  EXPECT_EQ(std::get<bool>(LastEvent("profileName").at("changed")), true);
  EXPECT_EQ(controller->profileName(), "Mia");
  // Stops the test here if the profile was not created, since the next line dereferences it.
  ASSERT_TRUE(controller->saveData.profiles[0]);
  EXPECT_EQ(controller->saveData.profiles[0]->profileName, std::string("Mia"));
  // Nothing of the name itself goes into the event.
  EXPECT_EQ(LastEvent("profileName").size(), 1u);
}

}  // namespace
}  // namespace tl
