/*
 * Tests how touches find their control and what a click then runs. A JSON scene is loaded into the
 * headless UiScreen, touches are queued, and frames are run to deliver them. The Play button is
 * bound by path to a UiRecorder, which stores a string for each call, so the order and arguments
 * of a click can be compared as one list. The last test loads malformed bindings and looks for the
 * JSON path in the error.
 */
#include <vector>

#include "platform/fields.h"
#include "platform/input.h"
#include "platform/platform.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "ui_fixture.h"

namespace tl {

// Handlers a scene can bind controls to; it records what it heard.
class UiRecorder : public Behaviour {
  TL_BEHAVIOUR(UiRecorder)
 public:
  template <class V>
  void VisitFields(V&) {}
  template <class V>
  void VisitHandlers(V& v) {
    // The strings are the names a scene binding gives as "handler", so they must match the JSON,
    // not the C++ names. The method's signature decides what it gets from "arg": On_Pick receives
    // 3 as an int, On_Name receives "play" as a string, and On_Tap needs none.
    v.handler("On_Tap", &UiRecorder::OnTap);
    v.handler("On_Pick", &UiRecorder::OnPick);
    v.handler("On_Name", &UiRecorder::OnName);
  }
  void OnTap() { heard.push_back("tap"); }
  void OnPick(int i) { heard.push_back("pick " + std::to_string(i)); }
  void OnName(const std::string& s) { heard.push_back("name " + s); }
  std::vector<std::string> heard;
};
TL_REGISTER_BEHAVIOUR(UiRecorder);

namespace {

using test::UiScreen;
using Phase = ScriptedPointerInput::Phase;

// A panel that takes touches with a button on it; a picture over the button that lets touches
// through; a second button half under a cover that takes them.
const char* kScreen = R"({"roots": [
 {"name": "Handlers", "components": [{"type": "UiRecorder"}]},
 {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
  {"name": "Panel", "rect": {"m_sizeDelta": [800, 800]},
   "components": [{"type": "Image"}], "children": [
    {"name": "Play", "rect": {"m_anchoredPosition": [0, 200], "m_sizeDelta": [400, 150]},
     "components": [{"type": "Image"},
                    {"type": "Button", "m_onClick": [
                      {"target": "@/Handlers#UiRecorder", "handler": "On_Tap"},
                      {"target": "@/Handlers#UiRecorder", "handler": "On_Pick", "arg": 3},
                      {"target": "@/Handlers#UiRecorder", "handler": "On_Name", "arg": "play"}]}],
     "children": [{"name": "Label", "rect": {"m_anchorMin": [0, 0], "m_anchorMax": [1, 1],
                                             "m_sizeDelta": [0, 0]},
                   "components": [{"type": "Label", "m_text": "Play"}]}]},
    {"name": "Sparkle", "rect": {"m_anchoredPosition": [0, 200], "m_sizeDelta": [500, 200]},
     "components": [{"type": "Image", "m_raycastTarget": false}]},
    {"name": "Other", "rect": {"m_anchoredPosition": [0, -200], "m_sizeDelta": [400, 150]},
     "components": [{"type": "Image"}, {"type": "Button"}]},
    {"name": "Cover", "rect": {"m_anchoredPosition": [100, -200], "m_sizeDelta": [200, 150]},
     "components": [{"type": "Image"}]}]}]}]})";

// Loads the scene afresh for each test. `rec` and `play` point at behaviours on nodes of ui.scene,
// so they are usable only while `ui` and those nodes live.
struct EventsTest : ::testing::Test {
  UiScreen ui;
  UiRecorder* rec = nullptr;
  Button* play = nullptr;
  void SetUp() override {
    ui.Load(kScreen);
    ui.Frame();
    rec = ui.N("/Handlers")->GetBehaviour<UiRecorder>();
    play = ui.N("/Canvas/Panel/Play")->GetBehaviour<Button>();
  }
};

TEST_F(EventsTest, TouchesGoToTheTopmostRaycastTarget) {
  // On the 1080 wide screen Other spans x 340 to 740, and Cover, shifted right by 100, spans 540
  // to 740. So x = 360 reaches Other while x = 720 lands on Cover, although both points are inside
  // Other. The panel's centre, y = 960, falls in the gap between Other (top 835) and Play (bottom
  // 1085).
  const RectF other = ui.Screen("/Canvas/Panel/Other");
  struct Case {
    const char* where;
    Vec2 at;
    const char* hit;  // empty: no control
  } cases[] = {
      {"button under a picture that lets touches through", ui.Centre("/Canvas/Panel/Play"),
       "/Canvas/Panel/Play"},
      {"button's own label", ui.Centre("/Canvas/Panel/Play/Label"), "/Canvas/Panel/Play"},
      {"uncovered half of the second button", Vec2(other.x + 20, other.center().y),
       "/Canvas/Panel/Other"},
      {"covered half", Vec2(other.xMax() - 20, other.center().y), "/Canvas/Panel/Cover"},
      {"panel", ui.Screen("/Canvas/Panel").center(), "/Canvas/Panel"},
      {"outside everything", Vec2(10, 10), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    Node* hit = EventSystem::NodeAt(c.at);
    // A miss gives a null node; turning it into a string lets hits and misses share one
    // comparison.
    EXPECT_EQ(hit ? hit->path() : std::string(), c.hit);
    // The tracing's question: a touch here starts on a control.
    EXPECT_EQ(Platform::Get().uiHitTest->IsPointOverUI(c.at), *c.hit != 0);
  }
  EXPECT_EQ(EventSystem::WhyNotTappable(ui.N("/Canvas/Panel/Cover")), "");
  // Centred on Other, Cover now spans x 440 to 640 and hides Other's middle, although Other's left
  // and right ends can still be touched.
  ui.R("/Canvas/Panel/Cover").m_anchoredPosition = {0, -200};
  EXPECT_EQ(EventSystem::WhyNotTappable(ui.N("/Canvas/Panel/Other")),
            "covered by /Canvas/Panel/Cover");
  // Cover still lies over Other here, so this also fixes the order of the reasons: inactive is
  // reported ahead of covered.
  ui.N("/Canvas/Panel/Other")->SetActive(false);
  EXPECT_EQ(EventSystem::WhyNotTappable(ui.N("/Canvas/Panel/Other")), "hidden (inactive)");
}

TEST_F(EventsTest, TapRunsSceneBoundHandlersThenCodeListeners) {
  // The lambda writes into the same list as the scene's handlers, which is what makes the order
  // between the two kinds of listener visible.
  play->onClick().AddListener([this] { rec->heard.push_back("code"); });
  ui.Tap("/Canvas/Panel/Play");
  EXPECT_EQ(rec->heard, (std::vector<std::string>{"tap", "pick 3", "name play", "code"}));
}

TEST_F(EventsTest, PressThatSlidesOffIsNoClickAndShowsNormalAgain) {
  const Vec2 on = ui.Centre("/Canvas/Panel/Play");
  const Vec2 off = ui.Centre("/Canvas/Panel/Other");
  ui.Touch(Phase::Began, on);
  // One queued touch is delivered per frame, so running a frame after each push lets the state be
  // read between the steps.
  ui.Frame();
  EXPECT_EQ(play->currentState(), SelectionState::Pressed);
  ui.Touch(Phase::Moved, off);
  ui.Frame();
  EXPECT_EQ(play->currentState(), SelectionState::Normal) << "the finger left the button";
  ui.Touch(Phase::Ended, off);
  ui.Frame();
  EXPECT_TRUE(rec->heard.empty());
  EXPECT_EQ(ui.N("/Canvas/Panel/Other")->GetBehaviour<Button>()->clickCount(), 0)
      << "releasing over another button does not click it either";

  // Sliding back on before the release still clicks.
  ui.Touch(Phase::Began, on);
  // Four touches are queued, so four frames are needed to reach the release.
  ui.Touch(Phase::Moved, off);
  ui.Touch(Phase::Moved, on);
  ui.Touch(Phase::Ended, on);
  ui.Frame(4);
  EXPECT_EQ(play->clickCount(), 1);
}

TEST_F(EventsTest, PersistentListenersSwitchOffAndBackOn) {
  int code = 0;
  play->onClick().AddListener([&] { ++code; });
  // The index is the binding's place in m_onClick: 0 is On_Tap, 1 is On_Pick and 2 is On_Name.
  // Switching off 0 and 2 leaves "pick 3" alone.
  play->onClick().SetPersistentListenerState(0, UiEventCallState::Off);
  play->onClick().SetPersistentListenerState(2, UiEventCallState::Off);
  ui.Tap("/Canvas/Panel/Play");
  EXPECT_EQ(rec->heard, (std::vector<std::string>{"pick 3"}));
  EXPECT_EQ(code, 1) << "listeners added by code are not affected";
  play->onClick().SetPersistentListenerState(0, UiEventCallState::RuntimeOnly);
  play->onClick().SetPersistentListenerState(2, UiEventCallState::RuntimeOnly);
  // Without this the "pick 3" of the first tap would still head the list.
  rec->heard.clear();
  ui.Tap("/Canvas/Panel/Play");
  EXPECT_EQ(rec->heard, (std::vector<std::string>{"tap", "pick 3", "name play"}));
}

TEST_F(EventsTest, DisabledButtonShowsItAndIgnoresTaps) {
  play->setInteractable(false);
  ui.Frame();
  EXPECT_EQ(play->currentState(), SelectionState::Disabled);
  ui.Tap("/Canvas/Panel/Play");
  EXPECT_TRUE(rec->heard.empty());
}

TEST_F(EventsTest, PressSqueezesTheButtonAndClicksOnceAndReleaseSpringsBack) {
  int clicks = 0;
  // The player is a static setting shared by all selectables, and this lambda refers to the local
  // `clicks`. It has to be taken out again before the test returns, or a later press would call it
  // with a dead reference.
  Selectable::SetClickPlayer([&](const AudioClipPtr&) { ++clicks; });
  ui.Touch(Phase::Began, ui.Centre("/Canvas/Panel/Play"));
  ui.Touch(Phase::Moved, ui.Centre("/Canvas/Panel/Play"));
  ui.Frame(2);
  auto& rt = ui.R("/Canvas/Panel/Play");
  // The squeeze changes only the scale used for drawing. The rectangle that touches are tested
  // against stays 400 wide, so a finger near the edge does not fall off as the button shrinks.
  EXPECT_LT(rt.drawScale(), 0.97f);
  EXPECT_EQ(rt.screenRect().width, 400) << "touches keep the full rectangle";
  // The finger is still down, so the sound belongs to the press; the same count after the release
  // shows that letting go adds no second one.
  EXPECT_EQ(clicks, 1);
  ui.Touch(Phase::Ended, ui.Centre("/Canvas/Panel/Play"));
  // One frame delivers the release and the rest give the spring time to settle at exactly 1.
  ui.Frame(40);
  EXPECT_FLOAT_EQ(rt.drawScale(), 1);
  EXPECT_EQ(clicks, 1);
  Selectable::SetClickPlayer(nullptr);
}

// One malformed entry for m_onClick. `message` need only be a part of the error, so a case can
// leave out the file name or the start of the path.
struct BadBinding {
  const char* what;
  const char* binding;
  const char* message;
};

TEST(EventBindings, ABadBindingFailsTheLoadNamingFileAndPath) {
  const BadBinding cases[] = {
      {"handler nobody declares", R"({"target": "@/H#UiRecorder", "handler": "On_Nope"})",
       "test.json: $.roots[1].children[0].components[0].m_onClick[0]: expected a handler that "
       "UiRecorder declares (\"On_Nope\" is not one)"},
      {"no target", R"({"handler": "On_Tap"})",
       "$.roots[1].children[0].components[0].m_onClick[0]: expected a \"target\""},
      {"argument of a wrong type",
       R"({"target": "@/H#UiRecorder", "handler": "On_Tap", "arg": 1.5})",
       "$.roots[1].children[0].components[0].m_onClick[0].arg: expected an integer"},
      {"unknown key", R"({"target": "@/H#UiRecorder", "handler": "On_Tap", "args": 1})",
       "m_onClick[0].args: expected a known field"},
  };
  for (const BadBinding& c : cases) {
    SCOPED_TRACE(c.what);
    UiScreen ui;
    // The button is the first component of the first child of the second root, hence
    // $.roots[1].children[0].components[0] in the expected messages.
    std::string json =
        std::string(R"({"roots": [{"name": "H", "components": [{"type": "UiRecorder"}]},
      {"name": "C", "components": [{"type": "Canvas"}], "children": [{"name": "B", "rect": {},
       "components": [{"type": "Button", "m_onClick": [)") +
        c.binding + "]}]}]}]}";
    std::string error;
    // Passing `error` tells the fixture that a failure is expected, so it is returned without
    // failing the test.
    EXPECT_FALSE(ui.Load(json, &error));
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
    // Root "H" is valid and comes before the bad binding, yet it must be gone too.
    EXPECT_EQ(ui.scene.rootCount(), 0) << "nothing of the file stays";
  }
}

}  // namespace
}  // namespace tl
