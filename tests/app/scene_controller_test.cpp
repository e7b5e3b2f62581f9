/*
 * Runs a SceneController on a headless platform and checks what it does at start-up, on the back
 * key and in its debug overlays. Start() builds the controller on an inactive node and activates
 * it, which reads the tables and starts analytics and crash reporting. The later tests then drive
 * whole frames with HeadlessRunner and look at what the device and the overlay have recorded.
 */
#include <gtest/gtest.h>

#include "app/fps_display.h"
#include "app/scene_controller.h"
#include "platform/analytics.h"
#include "platform/debug_overlay.h"
#include "platform/device.h"
#include "platform/headless/headless_platform.h"
#include "platform/headless/headless_runner.h"
#include "platform/headless/scripted_input.h"
#include "platform/locale.h"
#include "platform/log.h"
#include "platform/node.h"
#include "platform/time.h"
#include "support/paths.h"
#include "util/debug_helper.h"

namespace tl {
namespace {

class SceneControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::Reset();
    platform.Install();
  }
  // Crash reporting is shared by the whole process, so it is stopped after each test, while the
  // fixture's platform still exists.
  void TearDown() override { DebugHelper::StopCrashReports(); }
  // The fields must be set before SetActive(true), because the frame rate and analytics settings
  // are used as the controller starts. The scene owns the node, so the returned pointer is good
  // only as long as the fixture's scene.
  SceneController* Start(bool displayFps = true, int targetFrameRate = -1) {
    Node* n = scene.CreateRoot("SceneController", false);
    auto* c = n->AddBehaviour<SceneController>();
    c->m_displayFps = displayFps;
    c->m_targetFrameRate = targetFrameRate;
    c->m_EnableAnalytics = true;
    n->AddBehaviour<FPSDisplay>();
    n->SetActive(true);
    return c;
  }
  HeadlessPlatform platform{test::TestDataDir() + "/controller"};
  Scene scene;
};

TEST_F(SceneControllerTest, StartUpReadsTheTablesAndStartsTheServicesInOrder) {
  SceneController* c = Start(true, 30);
  EXPECT_EQ(SceneController::instance(), c);
  EXPECT_EQ(platform.recordedAnalytics().resumed, 1);
  EXPECT_EQ(platform.device->vSyncCount(), 0);
  EXPECT_EQ(platform.device->targetFrameRate(), 30);

  EXPECT_EQ(c->text.availableLanguageIds, (std::vector<std::string>{"EN", "FR"}));
  EXPECT_EQ(c->GetText("TEXT_ID_HELLO"), "Hello");
  EXPECT_EQ(c->GetText("TEXT_ID_NOPE"), "!!! TEXT_ID_NOPE !!!");
  // The index counts the available languages, EN and FR, so 1 selects FR.
  c->setSelectedLanguage(1);
  EXPECT_EQ(c->GetSelectedLanguageId(), "FR");
  EXPECT_EQ(c->GetText("TEXT_ID_HELLO"), "") << "an empty cell is an empty text";
  // There are only two languages, and an index outside the list falls back to the first.
  EXPECT_EQ(c->GetLanguageId(7), "EN");
  EXPECT_EQ(c->data.handOptions, (std::vector<std::string>{"RIGHT_HAND", "LEFT_HAND"}));
  ASSERT_NE(c->GetProperty("SUPPORT_MAIL"), nullptr);
  EXPECT_EQ(c->GetProperty("NOPE"), nullptr);

  // Crash reporting is on: an error becomes an "appReport" event.
  Time::PinNow(DateTime(DateTime::kTicksPerDay * 1000));
  // Echo is a global setting, so it is off only around the deliberate error and on again for later
  // tests.
  Log::SetEcho(false);
  Log::Error("boom");
  Log::SetEcho(true);
  EXPECT_EQ(platform.recordedAnalytics().CountOf("appReport"), 1);
}

TEST_F(SceneControllerTest, BackKeySendsTheAppToTheBackground) {
  Start();
  platform.scriptedInput().PushKeyUp(Key::Escape);
  HeadlessRunner runner(platform, scene);
  runner.Frame();
  EXPECT_EQ(platform.headlessDevice().movedToBack, 1);
  // The second frame has no new key event, so the count stays at 1: one release sends the app back
  // once, not on every frame.
  runner.Frame();
  EXPECT_EQ(platform.headlessDevice().movedToBack, 1);
}

TEST_F(SceneControllerTest, OverlaysShowTheFrameRateAndTheLocale) {
  SceneController* c = Start();
  c->m_localeDebugInfo = true;
  platform.fixedLocale().language = "fr";
  platform.fixedLocale().region = "CA";
  HeadlessRunner runner(platform, scene, 1.0f / 60);
  // Thirty frames of 1/60 second make half a second of app time, from which the display arrives at
  // 60 fps.
  runner.Frames(30);

  const auto& overlay = platform.recordedOverlay();
  // The overlay holds the entries of the latest frame only: there are 2 after thirty frames, and
  // none once both flags are off.
  ASSERT_EQ(overlay.count(), 2u);
  const auto& locale = overlay.entry(0);
  EXPECT_EQ(locale.text, "FR_CA");
  EXPECT_EQ(locale.rect, RectF(0, 64, 1080, 64));  // (2 * 1920) / 60
  EXPECT_EQ(locale.color, Rgba::black());
  const auto& fps = overlay.entry(1);
  EXPECT_EQ(fps.text, "60 fps");
  // Both lines are 64 high. This one covers 0 to 64 and the locale starts at 64, so they do not
  // overlap.
  EXPECT_EQ(fps.rect, RectF(30, 0, 1080, 64));  // 1920 / 30
  EXPECT_EQ(fps.fontSize, 64);
  EXPECT_EQ(fps.color, Rgba::white());

  c->m_displayFps = false;
  c->m_localeDebugInfo = false;
  runner.Frame();
  EXPECT_EQ(overlay.count(), 0u);
}

}  // namespace
}  // namespace tl
