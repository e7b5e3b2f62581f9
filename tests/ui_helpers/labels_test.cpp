// Labels and lists in the selected language, blinking labels, and controls set by code
// without that being taken as the user's choice.
#include <string>
#include <vector>

#include "platform/fields.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/toggle.h"
#include "support/helper_screen.h"
#include "ui/blinking_text_id.h"
#include "ui/dropdown_helper.h"
#include "ui/list_ids.h"
#include "ui/text_helper.h"
#include "ui/text_id.h"
#include "ui/toggle_graphic_swap.h"
#include "ui/toggle_helper.h"

namespace tl {

// Handlers the scene binds the settings' controls to, as a settings screen would: a choice
// changes the controller's setting.
class SettingsProbe : public Behaviour {
  // Together with the registration below, this lets the scene text create the class by its type
  // name.
  TL_BEHAVIOUR(SettingsProbe)
 public:
  // Filled from the scene's "m_hand" path, as m_lock is from its own; the handlers below use both
  // without a null check, so the scene must set them.
  Ref<Dropdown> m_hand;
  Ref<Toggle> m_lock;
  template <class V>
  void VisitFields(V& v) {
    v.config("m_hand", m_hand);
    v.config("m_lock", m_lock);
  }
  // The names given here are the ones the scene's "handler" entries use, so a name changed on one
  // side must be changed on the other.
  template <class V>
  void VisitHandlers(V& v) {
    v.handler("On_Hand_Selected", &SettingsProbe::OnHand);
    v.handler("On_Lock_Selected", &SettingsProbe::OnLock);
  }
  // Takes no argument and reads the control, so the dropdown must already hold its new value when
  // it calls its handlers.
  void OnHand() { SceneController::instance()->setSelectedHand(m_hand->value()); }
  void OnLock() { SceneController::instance()->setChildLocked(m_lock->isOn()); }
};
TL_REGISTER_BEHAVIOUR(SettingsProbe);

namespace {

using test::HelperScreen;

// One screen shared by the tests below. "Missing" has a key without a text on purpose, to show the
// fallback. The dropdown and the toggle are bound to the probe in the scene itself, which is what
// separates these calls from listeners added by code. The two blink colours last half a second
// each, so a full cycle takes one second.
const char* kSettings = R"({"roots": [
 {"name": "SceneController", "components": [{"type": "SceneController"}]},
 {"name": "Probe", "components": [{"type": "SettingsProbe", "m_hand": "@/Canvas/Hand#Dropdown",
                                    "m_lock": "@/Canvas/Lock#Toggle"}]},
 {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
  {"name": "Title", "rect": {"m_anchoredPosition": [0, 800], "m_sizeDelta": [900, 100]},
   "components": [{"type": "Label", "m_text": "not yet"},
                  {"type": "TextId", "textId": "TEXT_ID_PROFILE_A"}]},
  {"name": "Missing", "rect": {"m_anchoredPosition": [0, 650], "m_sizeDelta": [900, 100]},
   "components": [{"type": "Label"}, {"type": "TextId", "textId": "TEXT_ID_NOPE"}]},
  {"name": "Blink", "rect": {"m_anchoredPosition": [0, 500], "m_sizeDelta": [900, 100]},
   "components": [{"type": "Label"},
                  {"type": "BlinkingTextId", "textId": "TEXT_ID_PROFILE_B",
                   "colors": [{"color": [1, 0, 0, 1], "time": 0.5},
                              {"color": [0, 0, 1, 1], "time": 0.5}]}]},
  {"name": "Hand", "rect": {"m_anchoredPosition": [0, 200], "m_sizeDelta": [600, 100]},
   "components": [{"type": "Image"},
     {"type": "Dropdown", "m_captionText": "@/Canvas/Hand/Caption#Label", "m_itemHeight": 100,
      "m_onValueChanged": [{"target": "@/Probe#SettingsProbe", "handler": "On_Hand_Selected"}]},
     {"type": "ListIds", "textIds": ["TEXT_ID_PROFILE_A", "TEXT_ID_PROFILE_B", "TEXT_ID_PROFILE_C"]}],
   "children": [{"name": "Caption", "rect": {"m_anchorMin": [0, 0], "m_anchorMax": [1, 1],
                 "m_sizeDelta": [0, 0]}, "components": [{"type": "Label"}]}]},
  {"name": "Lock", "rect": {"m_anchoredPosition": [0, -300], "m_sizeDelta": [200, 200]},
   "components": [{"type": "Image"},
     {"type": "Toggle", "m_graphic": "@/Canvas/Lock/Mark#Image",
      "m_targetGraphic": "@/Canvas/Lock#Image",
      "m_onValueChanged": [{"target": "@/Probe#SettingsProbe", "handler": "On_Lock_Selected"}]},
     {"type": "ToggleGraphicSwap"}],
   "children": [{"name": "Mark", "rect": {"m_sizeDelta": [100, 100]},
                 "components": [{"type": "Image"}]}]}]}]})";

std::vector<std::string> OptionTexts(const Dropdown& d) {
  std::vector<std::string> texts;
  for (const DropdownOption& o : d.m_options) texts.push_back(o.m_text);
  return texts;
}

// Follows one screen from the first language to the second and then through a text written by
// code. The dropdown is moved to its last entry before the switch, so that a rebuilt list that
// lost the choice would show.
TEST(LocalizedLabelsTest, ALanguageSwitchUpdatesEveryLabelAndListWithinOneFrame) {
  HelperScreen ui;
  ui.Load(kSettings);
  ui.Frame();
  auto& hand = ui.B<Dropdown>("/Canvas/Hand");
  EXPECT_EQ(TextHelper::GetTextValue(ui.N("/Canvas/Title")), "Player A");
  // An unknown key is shown between exclamation marks, so a missing text stands out on the screen.
  EXPECT_EQ(TextHelper::GetTextValue(ui.N("/Canvas/Missing")), "!!! TEXT_ID_NOPE !!!");
  EXPECT_EQ(OptionTexts(hand), (std::vector<std::string>{"Player A", "Player B", "Player C"}));
  DropdownHelper::SetValue(&hand, 2);
  // The caption follows the value at once, with no frame in between.
  EXPECT_EQ(TextHelper::GetTextValue(ui.N("/Canvas/Hand/Caption")), "Player C");

  ui.controller().setSelectedLanguage(1);
  ui.Frame();
  EXPECT_EQ(TextHelper::GetTextValue(ui.N("/Canvas/Title")), "Joueur A");
  EXPECT_EQ(TextHelper::GetTextValue(ui.N("/Canvas/Blink")), "<color=#FF0000FF>Joueur B</color>");
  EXPECT_EQ(OptionTexts(hand), (std::vector<std::string>{"Joueur A", "Joueur B", "Joueur C"}));
  EXPECT_EQ(hand.value(), 2) << "the chosen entry stays chosen";
  EXPECT_EQ(TextHelper::GetTextValue(ui.N("/Canvas/Hand/Caption")), "Joueur C");
  // The dropdown stands at 2 while the setting is still 0: neither the helper's write nor the
  // rebuilt options reached the probe's handler.
  EXPECT_EQ(ui.controller().selectedHand(), 0) << "a refresh is not a choice";

  // A label someone wrote over is left alone until the language or the key changes.
  TextHelper::SetTextValue(ui.N("/Canvas/Title"), "written by code");
  ui.Frame();
  EXPECT_EQ(TextHelper::GetTextValue(ui.N("/Canvas/Title")), "written by code");
  // ToTextId puts the "TEXT_ID_" prefix on the short name. The new key replaces the text written
  // by code on the next frame.
  TextId::SetTextValueById(ui.N("/Canvas/Title"), TextId::ToTextId("PROFILE_C"));
  ui.Frame();
  EXPECT_EQ(TextHelper::GetTextValue(ui.N("/Canvas/Title")), "Joueur C");
}

TEST(LocalizedLabelsTest, NewKeysAndPicturesReplaceTheOptionsAndKeepTheChoiceInRange) {
  HelperScreen ui;
  ui.Load(kSettings);
  ui.Frame();
  auto& hand = ui.B<Dropdown>("/Canvas/Hand");
  DropdownHelper::SetValue(ui.N("/Canvas/Hand"), 1);
  auto star = std::make_shared<Picture>(), moon = std::make_shared<Picture>();
  // Pictures pair with keys by position: the third key gets the second star, and the fourth
  // picture has no key and is dropped. The choice of 1 fits three options and stays.
  ui.B<ListIds>("/Canvas/Hand")
      .SetTextIds(ListIds::ToTextIds({"PROFILE_C", "HELLO", "NOPE"}), {star, moon, star, moon});
  ui.Frame();
  EXPECT_EQ(OptionTexts(hand),
            (std::vector<std::string>{"Player C", "Hello", "!!! TEXT_ID_NOPE !!!"}));
  ASSERT_EQ(hand.m_options.size(), 3u) << "pictures beyond the keys are not options";
  EXPECT_EQ(hand.m_options[0].m_image, star);
  EXPECT_EQ(hand.m_options[2].m_image, star);
  EXPECT_EQ(hand.value(), 1);

  // With a single option left, the old choice of 1 falls to 0. The empty picture list must also
  // clear the star that the first option had before.
  ui.B<ListIds>("/Canvas/Hand").SetTextIds({"TEXT_ID_PROFILE_A"}, {});
  ui.Frame();
  EXPECT_EQ(OptionTexts(hand), std::vector<std::string>{"Player A"});
  EXPECT_EQ(hand.m_options[0].m_image, nullptr);
  EXPECT_EQ(hand.value(), 0) << "a choice beyond the new options falls to the last";
}

// Tells two kinds of listeners apart. Calls bound in the scene carry the user's choice to the
// settings and must stay silent when a helper sets the control, while listeners added by code hear
// both.
TEST(ControlHelpersTest, SettingByHelperIsNotAChoiceWhileTheUsersChoiceIs) {
  HelperScreen ui;
  ui.Load(kSettings);
  ui.Frame();
  auto& hand = ui.B<Dropdown>("/Canvas/Hand");
  auto& lock = ui.B<Toggle>("/Canvas/Lock");
  std::vector<int> heardByCode;
  hand.onValueChanged().AddListener([&](int v) { heardByCode.push_back(v); });

  DropdownHelper::SetValue(ui.N("/Canvas/Hand"), 1);
  ToggleHelper::SetIsOn(&lock, true);
  EXPECT_EQ(hand.value(), 1);
  EXPECT_TRUE(lock.isOn());
  EXPECT_EQ(ui.controller().selectedHand(), 0) << "the setting did not change";
  EXPECT_FALSE(ui.controller().childLocked());
  EXPECT_EQ(heardByCode, std::vector<int>{1}) << "listeners added by code still hear it";
  // After the helper's write the calls bound in the scene must be in their normal state, as one
  // left switched off would keep the taps below from reaching the settings.
  for (int i = 0; i < hand.onValueChanged().persistentCount(); ++i)
    EXPECT_EQ(hand.onValueChanged().persistentCall(i).state, UiEventCallState::RuntimeOnly);

  // The user's choices go to the settings.
  ui.Tap("/Canvas/Hand");
  ASSERT_TRUE(hand.isExpanded());
  // The open list hangs under the canvas, not under the dropdown. Items count from zero, so Item2
  // is the third option and gives the value 2.
  ui.Tap("/Canvas/Dropdown List/List/Viewport/Content/Item2");
  EXPECT_EQ(hand.value(), 2);
  EXPECT_EQ(ui.controller().selectedHand(), 2);
  // The helper left the toggle on, so this tap turns it off. The setting was false all along, so
  // it takes the second tap to show that a choice arrives there.
  ui.Tap("/Canvas/Lock");
  EXPECT_FALSE(lock.isOn());
  ui.Tap("/Canvas/Lock");
  EXPECT_TRUE(ui.controller().childLocked());
  EXPECT_EQ(heardByCode, (std::vector<int>{1, 2}));
}

TEST(ControlHelpersTest, ToggleShowsItsBackgroundOnlyWhileOff) {
  HelperScreen ui;
  ui.Load(kSettings);
  ui.Frame();
  auto& background = ui.B<Image>("/Canvas/Lock");
  auto& lock = ui.B<Toggle>("/Canvas/Lock");
  EXPECT_TRUE(background.enabled());
  ToggleHelper::SetIsOn(&lock, true);
  EXPECT_FALSE(background.enabled()) << "code listeners run, so the swap follows";
  ui.Tap("/Canvas/Lock");
  EXPECT_TRUE(background.enabled());
  // Becoming enabled puts right what others changed meanwhile.
  auto& swap = ui.B<ToggleGraphicSwap>("/Canvas/Lock");
  // While the swap is disabled the toggle goes on and the background is shown by hand, which
  // leaves the two in conflict. Enabling the swap is then the one step that can hide the
  // background.
  swap.setEnabled(false);
  lock.setIsOn(true);
  background.setEnabled(true);
  swap.setEnabled(true);
  EXPECT_FALSE(background.enabled());
}

TEST(ControlHelpersTest, NodesWithoutTheControlReadAsEmptyAndIgnoreWrites) {
  HelperScreen ui;
  ui.Load(kSettings);
  ui.Frame();
  Node* plain = ui.N("/Probe");
  // The cast gives both entries the same type, without which the list's type could not be deduced.
  // The plain node exists but has neither a label nor a dropdown, so both ways of lacking the
  // control are covered.
  for (Node* n : {static_cast<Node*>(nullptr), plain}) {
    EXPECT_EQ(TextHelper::GetTextValue(n), "");
    EXPECT_EQ(TextHelper::GetTextColor(n), Rgba::white());
    EXPECT_EQ(DropdownHelper::GetValue(n), 0);
    TextHelper::SetTextValue(n, "x");
    TextHelper::SetTextColor(n, Rgba(1, 0, 0, 1));
    DropdownHelper::SetValue(n, 3);
    TextId::SetTextValueById(n, "TEXT_ID_TITLE");
  }
  ToggleHelper::SetIsOn(nullptr, true);
  // The same call on a node with a label does change the colour, so the quiet results above do not
  // come from a helper that does nothing.
  TextHelper::SetTextColor(ui.N("/Canvas/Title"), Rgba(0, 1, 0, 1));
  EXPECT_EQ(TextHelper::GetTextColor(ui.N("/Canvas/Title")), Rgba(0, 1, 0, 1));
}

// A blinking label stepped by hand: each frame's time comes from the test.
struct Blinker {
  // Each frame lasts a twentieth of a second, so a half-second key takes about ten frames.
  HelperScreen ui{0.05f};
  BlinkingTextId* blink = nullptr;
  Blinker() {
    ui.Load(kSettings);
    // The label gets its first text during a frame, so one has to run before text() is read.
    ui.Frame();
    blink = &ui.B<BlinkingTextId>("/Canvas/Blink");
  }
  std::string text() const { return TextHelper::GetTextValue(blink->node()); }
};

TEST(BlinkingLabelTest, HalfSecondKeysAlternateTwiceASecond) {
  Blinker b;
  const std::string red = "<color=#FF0000FF>Player B</color>";
  const std::string blue = "<color=#0000FFFF>Player B</color>";
  EXPECT_EQ(b.text(), red);
  std::vector<std::string> shown{b.text()};
  for (int frame = 0; frame < 40; ++frame) {  // two seconds
    b.ui.Frame();
    // Records a text when it differs from the last one, so the list holds the changes and not the
    // frames. Forty frames are two seconds, enough for four changes and so five entries.
    if (b.text() != shown.back()) shown.push_back(b.text());
  }
  EXPECT_EQ(shown, (std::vector<std::string>{red, blue, red, blue, red}));
}

TEST(BlinkingLabelTest, ALongFrameAdvancesOneKeyAndClampsTheTimeAtZero) {
  Blinker b;
  const int start = b.blink->key();
  // 1.2 seconds would cover two half-second keys, yet one call moves on by a single key, and the
  // time left stops at zero instead of going negative.
  b.blink->Blink(1.2f);
  EXPECT_EQ(b.blink->key(), (start + 1) % 2);
  EXPECT_EQ(b.blink->timeLeft(), 0.0f);
  b.blink->Blink(0.01f);
  EXPECT_EQ(b.blink->key(), start) << "the clamped key gives way on the next frame";
  // The new key starts with its full 0.5 seconds and loses the 0.01 of this call.
  EXPECT_NEAR(b.blink->timeLeft(), 0.49f, 1e-5f);
  // Channels are written as truncated bytes; a cycle without keys shows the text in white.
  b.blink->colors = {ColorKey{Rgba(0.5f, 0.25f, 1, 0.999f), 1}};
  // With a single key the next one is the same key again, so the index has to wrap to 0.
  b.blink->Blink(1);
  // Scaled by 255 and cut: 0.5 gives 127.5 and 7F, 0.25 gives 63.75 and 3F, and 0.999 gives 254.7
  // and FE, where rounding would give FF.
  EXPECT_EQ(b.text(), "<color=#7F3FFFFE>Player B</color>");
  b.blink->colors.clear();
  // There is no key to advance to, so the step must neither index the empty list nor divide by its
  // size.
  b.blink->Blink(5);
  EXPECT_EQ(b.blink->GetText(), "<color=#FFFFFFFF>Player B</color>");
}

}  // namespace
}  // namespace tl
