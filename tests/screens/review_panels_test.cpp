// The review request in the app's own scene, answered by tapping its panels: liking leads to
// the rating, disliking to the support mail and never to the rating; every panel covers the
// whole screen and takes its touches.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/scene_controller.h"
#include "app/scene_screen.h"
#include "platform/device.h"
#include "platform/headless/headless_platform.h"
#include "platform/headless/headless_runner.h"
#include "platform/headless/scripted_input.h"
#include "platform/node.h"
#include "platform/scene_loader.h"
#include "platform/time.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"
#include "util/debug_helper.h"

namespace tl {
namespace {

// A phone installed from Google Play, so the app has a rating link.
class PlayStorePhone : public HeadlessDevice {
 public:
  std::string platformName() const override { return "Android"; }
  std::string installerName() const override { return "com.android.vending"; }
};

const char* kPanels = "/ReviewPanels/Canvas/";

class ReviewPanelsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::Reset();
    DateTime now;
    DateTime::FromCivil(2026, 3, 1, 12, 0, 0, DateTimeKind::Local, &now);
    Time::PinNow(now);
    EventSystem::Reset();
    platform.device = std::make_unique<PlayStorePhone>();
    // A notch at the top and a bar at the bottom.
    platform.device->SetSafeAreaInsets(RectF(0, 60, 0, 120));
    platform.Install();
    scene.MakeActive();
    std::string error;
    ASSERT_TRUE(SceneLoader::LoadResource(scene, "Scenes/Main", &error)) << error;
    c = SceneController::instance();
    ASSERT_NE(c, nullptr);
    runner.Frames(2);
  }
  void TearDown() override {
    Time::UnpinNow();
    EventSystem::Reset();
    DebugHelper::StopCrashReports();
  }

  // Asks as the parents' area does, past the cooldown.
  void Ask() {
    c->TryToGetFeedback(
        "P7", [this] { ++finished; }, true, false);
  }
  // The panels shown, by name.
  std::string Shown() const {
    std::string s;
    for (const char* name : {"Like", "Feedback", "Rate"})
      if (scene.Find(std::string(kPanels) + name)->activeInHierarchy()) s += name;
    return s;
  }
  RectF Rect(const std::string& path) {
    Canvas::ForceUpdateCanvases();
    Node* n = scene.Find(path);
    EXPECT_NE(n, nullptr) << path;
    return n ? n->GetBehaviour<RectTransform>()->screenRect() : RectF();
  }
  void TapAt(Vec2 p) {
    platform.scriptedInput().Push(ScriptedPointerInput::Phase::Began, p);
    platform.scriptedInput().Push(ScriptedPointerInput::Phase::Ended, p);
    runner.Frames(2);
  }
  // Taps the answer on the card of the panel.
  void Answer(const std::string& panel, const std::string& button) {
    TapAt(Rect(kPanels + panel + "/SafeArea/Card/" + button).center());
  }
  const std::vector<std::string>& opened() { return platform.headlessDevice().openedUrls; }

  HeadlessPlatform platform;
  Scene scene;
  HeadlessRunner runner{platform, scene};
  SceneController* c = nullptr;
  int finished = 0;
};

TEST_F(ReviewPanelsTest, APanelDimsTheWholeScreenKeepsItsCardSafeAndTakesEveryTouch) {
  Ask();
  runner.Frame();
  ASSERT_EQ(Shown(), "Like");
  const RectF dim = Rect(std::string(kPanels) + "Like");
  EXPECT_EQ(dim, RectF(0, 0, 1080, 1920)) << "the system bars and the notch are dimmed too";
  const RectF card = Rect(std::string(kPanels) + "Like/SafeArea/Card");
  EXPECT_GE(card.yMin(), 60);
  EXPECT_LE(card.yMax(), 1920 - 120);
  EXPECT_NEAR(card.center().x, 540, 1);
  const Label& question =
      *scene.Find(std::string(kPanels) + "Like/SafeArea/Card/Question")->GetBehaviour<Label>();
  EXPECT_EQ(question.text(), c->GetText("TEXT_ID_LIKE_QUESTION"));

  // The card of capitals lies under the dim: a tap there reaches no card.
  TapAt(Rect("/MainMenu/Canvas/SafeArea/Sets/ABC").center());
  EXPECT_EQ(c->currentScreen()->node()->name(), "MainMenu");
  EXPECT_EQ(Shown(), "Like");
  EXPECT_EQ(finished, 0);
}

TEST_F(ReviewPanelsTest, DislikingLeadsToTheSupportMailAndNeverToTheRating) {
  Ask();
  Answer("Like", "No");
  EXPECT_EQ(Shown(), "Feedback");
  EXPECT_EQ(c->lastReviewRequest(), DateTime::MaxValue()) << "never asked again";
  EXPECT_EQ(finished, 0);
  Answer("Feedback", "Yes");
  EXPECT_EQ(Shown(), "");
  EXPECT_EQ(finished, 1);
  ASSERT_EQ(opened().size(), 1u);
  EXPECT_EQ(opened()[0].rfind("mailto:support@traceling.example?subject=", 0), 0u) << opened()[0];
  EXPECT_EQ(c->currentScreen()->node()->name(), "MainMenu");
}

TEST_F(ReviewPanelsTest, EveryAnswerOfTheRatingEndsTheRequestAndOnlyRatingOpensTheStore) {
  struct Case {
    const char* button;
    bool opensStore;
    bool askedAgainLater;
  } cases[] = {{"RateNow", true, false}, {"Later", false, true}, {"Never", false, false}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.button);
    c->setLastReviewRequest(DateTime());
    platform.headlessDevice().openedUrls.clear();
    finished = 0;
    Ask();
    Answer("Like", "Yes");
    ASSERT_EQ(Shown(), "Rate");
    Answer("Rate", k.button);
    EXPECT_EQ(Shown(), "");
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(opened().size(), k.opensStore ? 1u : 0u);
    if (k.opensStore) {
      EXPECT_EQ(opened()[0], "market://details?id=org.traceling.tutor");
    }
    EXPECT_EQ(c->lastReviewRequest(), k.askedAgainLater ? Time::Now() : DateTime::MaxValue());
  }
}

}  // namespace
}  // namespace tl
