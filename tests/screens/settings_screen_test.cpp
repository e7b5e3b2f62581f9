// The settings screen: controls filled on entry without counting as choices, the difficulty
// controls by lock type, the reset lock armed on every entry, the glyph-sound switches, a
// language change refilled at once, and the report of what changed.
#include "screens/settings_screen.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/node.h"
#include "platform/ui/button.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/label.h"
#include "platform/ui/toggle.h"
#include "screens/choose_avatar_screen.h"
#include "support/screen_fixture.h"

namespace tl {
namespace {

// A screen with nothing of its own, which stands for the menu the settings are opened from.
class SettingsOpener : public SceneScreen {
  TL_BEHAVIOUR(SettingsOpener)
};
TL_REGISTER_BEHAVIOUR(SettingsOpener);

using Lock = SceneController::DifficultyLockType;
using Track = SceneController::GlyphsAudioTrackState;
// The capitals' and small letters' sets as plain numbers, to index the controller's arrays of
// sets.
constexpr size_t kUpper = size_t(SceneController::ExerciseType::ABC);
constexpr size_t kLower = size_t(SceneController::ExerciseType::abc);

// Builds by hand the nodes and bindings that SettingsScreen otherwise gets from the scene. A new
// field that the screen needs must be filled in SetUp too.
class SettingsScreenTest : public test::ScreenFixture {
 protected:
  void SetUp() override {
    ScreenFixture::SetUp();
    menu = Root<SettingsOpener>("MainMenu");
    avatars = Root<ChooseAvatarScreen>("Avatars");
    settings = Root<SettingsScreen>("Settings");
    settings->m_prevScreen = menu;
    settings->m_avatarScreen = avatars;
    Node* s = settings->node();
    settings->m_profileName = Child<Label>(s, "Name");
    settings->m_languagesDropdown = List("Language", "On_Language_Selected");
    settings->m_handDropdown = List("Hand", "On_Hand_Selected");
    settings->m_difficultyLevelsDropdown = List("Level", "On_DifficultyLevel_Selected");
    settings->m_difficultyPresetsDropdown = List("Preset", "On_DifficultyPreset_Selected");
    // Made here but not yet given to the screen, because the lock type test decides in each case
    // whether the screen has this button.
    levelButton = s->CreateChild("LevelButton");
    Child<Label>(levelButton, "Text");
    // Handlers are bound by name, so a renamed method of SettingsScreen needs its string changed
    // here as well.
    settings->m_childLock = Switch("ChildLock", "On_ChildLock_Selected");
    settings->m_resetLock = Switch("ResetLock", "On_ResetLock_Selected");
    // The index is the audio track: 0 is the letter's name, 1 its sound.
    settings->m_glyphSoundToggles[0] = Switch("Name", "On_letter_name_Selected");
    settings->m_glyphSoundToggles[1] = Switch("Sound", "On_letter_sound_Selected");
    settings->m_resetButton = Child<Button>(s, "Reset");
    settings->m_resetProgressPanel = s->CreateChild("Panel");
    settings->m_popupProfileName = Child<Label>(settings->m_resetProgressPanel.get(), "Name");
    // Starts every test on the menu, so that the first Enter is a real change of screen.
    controller->GoToScreen(menu);
  }
  // A list bound to the handler, as the scene binds it.
  Node* List(const char* name, const char* handler) {
    auto* list = Child<Dropdown>(settings->node(), name);
    list->m_onValueChanged.AddPersistentListener(settings, handler);
    return list->node();
  }
  Toggle* Switch(const char* name, const char* handler) {
    auto* toggle = Child<Toggle>(settings->node(), name);
    toggle->m_onValueChanged.AddPersistentListener(settings, handler);
    return toggle;
  }
  static Dropdown& D(const Ref<Node>& node) { return *node->GetBehaviour<Dropdown>(); }
  void Enter() { controller->GoToScreen(settings); }
  // Ends the visit and hands back the latest gameSettings event, whose flags tell what the visit
  // changed.
  AnalyticsParams Leave() {
    settings->GoBack();
    return Last("gameSettings");
  }

  SceneScreen* menu = nullptr;
  ChooseAvatarScreen* avatars = nullptr;
  SettingsScreen* settings = nullptr;
  Node* levelButton = nullptr;
};

// A fixed level shows the button, while a maximum level on a screen without the button shows the
// list. A preset shows its own list with or without the button, and no lock hides all three.
TEST_F(SettingsScreenTest, TheLockTypeSaysWhichDifficultyControlIsShown) {
  struct Case {
    Lock lock;
    bool withButton;
    bool preset, button, levelList;
  } cases[] = {
      {Lock::None, true, false, false, false},      {Lock::None, false, false, false, false},
      {Lock::FixedLevel, true, false, true, false}, {Lock::MaxLevel, false, false, false, true},
      {Lock::Preset, true, true, false, false},     {Lock::Preset, false, true, false, false},
  };
  for (const Case& c : cases) {
    // The tens give the lock type and the last digit tells whether there is a button, so type 2
    // with a button reads 21.
    SCOPED_TRACE(int(c.lock) * 10 + c.withButton);
    controller->m_difficultyLockType = c.lock;
    settings->m_difficultyLevelsButton = c.withButton ? levelButton : nullptr;
    // Hidden beforehand, so a button found active was shown by this entry and not left over from
    // the case before.
    levelButton->SetActive(false);
    Enter();
    EXPECT_EQ(settings->m_difficultyPresetsDropdown->activeSelf(), c.preset);
    EXPECT_EQ(settings->m_difficultyLevelsDropdown->activeSelf(), c.levelList);
    // Without the button the screen does not know this node, so its state would say nothing.
    if (c.withButton) {
      EXPECT_EQ(levelButton->activeSelf(), c.button);
    }
    controller->GoToScreen(menu);
  }
}

TEST_F(SettingsScreenTest, FillingIsNoChoiceWhileAUserChangeIsAppliedSavedAndReported) {
  // With hand 1 stored, filling has to set the list to 1. If that went through On_Hand_Selected as
  // a choice, the report below would no longer say "nothing".
  controller->setSelectedHand(1);
  Enter();
  EXPECT_EQ(D(settings->m_handDropdown).value(), 1);
  EXPECT_EQ(D(settings->m_handDropdown).m_options.size(), 2u);
  EXPECT_EQ(D(settings->m_languagesDropdown).m_options.size(), 2u);
  EXPECT_TRUE(Flag(Leave(), "nothing")) << "entering and leaving changes nothing";

  Enter();
  // Setting the value runs the bound handler as a user's pick would, so the checks below cover the
  // controller, the saved profile and the report in turn.
  D(settings->m_handDropdown).setValue(0);
  EXPECT_EQ(controller->selectedHand(), 0);
  EXPECT_EQ(controller->saveData.profiles[0]->selectedHandOption, std::string("RIGHT_HAND"));
  const AnalyticsParams e = Leave();
  EXPECT_TRUE(Flag(e, "hand"));
  EXPECT_FALSE(Flag(e, "language"));
  EXPECT_FALSE(Flag(e, "nothing"));

  // The avatar screen opened and left unchanged still counts.
  Enter();
  settings->On_avatar_Selected();
  EXPECT_EQ(Current(), "Avatars");
  // The return to the settings belongs to the same visit: the note that the avatars were opened
  // must outlast it until Leave.
  avatars->GoBack();
  EXPECT_EQ(Current(), "Settings");
  EXPECT_FALSE(Flag(Leave(), "nothing"));
}

TEST_F(SettingsScreenTest, TheResetLockIsArmedOnEveryEntry) {
  controller->AddProgression("A_41", 30);
  // The first round leaves the lock off, so only the second shows that entering turns it on again.
  for (int entry = 0; entry < 2; ++entry) {
    SCOPED_TRACE(entry);
    Enter();
    EXPECT_TRUE(settings->m_resetLock->isOn());
    EXPECT_FALSE(settings->m_resetButton->interactable());
    EXPECT_FALSE(settings->m_resetProgressPanel->activeSelf());
    // Turning the lock off is what frees the reset button, and the button still only opens a panel
    // that asks.
    settings->m_resetLock->setIsOn(false);
    EXPECT_TRUE(settings->m_resetButton->interactable());
    settings->On_ResetProgress_Selected();
    EXPECT_TRUE(settings->m_resetProgressPanel->activeSelf());
    EXPECT_EQ(settings->m_popupProfileName->text(), "Player A");
    settings->OnNo();
    EXPECT_FALSE(settings->m_resetProgressPanel->activeSelf());
    EXPECT_EQ(controller->GetProgression("A_41"), 30) << "no is no";
    // The visit is reported as a reset even though the answer was no, so the flag does not prove
    // that progress was lost.
    EXPECT_TRUE(Flag(Leave(), "reset"));
  }
  Enter();
  settings->m_resetLock->setIsOn(false);
  settings->On_ResetProgress_Selected();
  settings->OnYes();
  // Yes clears the glyph's 30 points, and the total falls to 0 with them.
  EXPECT_EQ(controller->GetProgression("A_41"), 0);
  EXPECT_EQ(controller->GetPointsCount(), 0);
}

TEST_F(SettingsScreenTest, GlyphSoundSwitchesFollowTheCapitalsAndApplyToBothCases) {
  // Both cases start with the name track on and no sound track, so one switch can be seen to act
  // on both.
  controller->glyphSetssAudioTracks[kUpper] = {Track::On, Track::NA};
  controller->glyphSetssAudioTracks[kLower] = {Track::On, Track::NA};
  Enter();
  Toggle* name = settings->m_glyphSoundToggles[0].get();
  Toggle* sound = settings->m_glyphSoundToggles[1].get();
  EXPECT_TRUE(name->node()->activeSelf());
  EXPECT_TRUE(name->isOn());
  EXPECT_FALSE(sound->node()->activeSelf()) << "a track the capitals do not have is hidden";
  // The switch is filled from the capitals, yet turning it off must silence the name track of the
  // small letters too.
  name->setIsOn(false);
  EXPECT_FALSE(controller->IsGlyphsAudioTrackActive(0, int(kUpper)));
  EXPECT_FALSE(controller->IsGlyphsAudioTrackActive(0, int(kLower)));
}

TEST_F(SettingsScreenTest, ALanguageChangeRefillsTheScreenInTheNewLanguageAtOnce) {
  Enter();
  EXPECT_EQ(settings->m_profileName->text(), "Player A");
  // The handler runs inside this call, so the checks that follow need no frame in between. The
  // default player name is translated with the rest.
  D(settings->m_languagesDropdown).setValue(1);
  EXPECT_EQ(controller->selectedLanguage(), 1);
  EXPECT_EQ(settings->m_profileName->text(), "Joueur A");
  EXPECT_EQ(Current(), "Settings");
  // Refilling sets the language list again and must leave it on the new choice.
  EXPECT_EQ(D(settings->m_languagesDropdown).value(), 1);
  EXPECT_TRUE(Flag(Leave(), "language"));
}

}  // namespace
}  // namespace tl
