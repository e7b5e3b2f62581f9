/*
 * Runs the SDL platform layer for real: window size and orientation, frame pacing, system
 * language, device description, link refusal and the sound queue. Most tests share a fixture whose
 * scene has one main camera with a blue background, and they drive it through an SdlRunner or ask
 * the platform directly. The window, device settings and environment variables outlive a test, so
 * what a test changes is put back. The sound test needs no window and stands outside the fixture.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/camera.h"
#include "platform/device.h"
#include "platform/fields.h"
#include "platform/locale.h"
#include "platform/log.h"
#include "platform/node.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_locale.h"
#include "platform/sdl/sdl_runner.h"
#include "platform/time.h"
#include "sdl/gl_fixture.h"

namespace tl::test {
namespace {

class ResizeCounter : public Behaviour {
  TL_BEHAVIOUR(ResizeCounter)
 public:
  template <class V>
  void VisitFields(V&) {}
  // Counts calls, not sizes, so a resize announced twice shows up as 2.
  void OnRectTransformDimensionsChange() override { ++resizes; }
  int resizes = 0;
};
TL_REGISTER_BEHAVIOUR(ResizeCounter);

class SdlPlatformTest : public GlTest {
 protected:
  void SetUp() override {
    GlTest::SetUp();
    scene.MakeActive();
    Node* n = scene.CreateRoot("MainCamera");
    n->setLocalPosition({0, 0, -10});
    Camera* cam = n->AddBehaviour<Camera>();
    cam->m_isMain = true;
    cam->m_backgroundColor = Rgba(0, 0, 1, 1);
    counter = n->AddBehaviour<ResizeCounter>();
  }
  // Later tests use the same platform, so the rotated window and the 25 fps target must not leak
  // into them; -1 clears the target.
  void TearDown() override {
    platform().ResizeWindow(kScreenW, kScreenH);
    platform().device->SetTargetFrameRate(-1);
  }
  Scene scene;
  ResizeCounter* counter = nullptr;
};

TEST_F(SdlPlatformTest, ResizeIsARotationThatTheSceneHearsAndFramesFollow) {
  SdlRunner runner(platform(), scene);
  runner.fixedDt = 1.0f / 60;
  runner.Frame();
  platform().ResizeWindow(kScreenH, kScreenW);  // portrait becomes landscape
  runner.Frame();
  // Exactly 1 also means that the frame before the resize announced nothing.
  EXPECT_EQ(counter->resizes, 1);
  EXPECT_EQ(platform().device->screenWidth(), kScreenH);
  EXPECT_EQ(platform().device->screenHeight(), kScreenW);
  EXPECT_EQ(platform().device->orientation(),
            kScreenH > kScreenW ? ScreenOrientation::LandscapeLeft : ScreenOrientation::Portrait);
  Texture shot;
  // Set before the frame that is to fill it; the picture is taken while that frame runs.
  gl().captureNextFrame = &shot;
  runner.Frame();
  ASSERT_EQ(shot.width(), kScreenH);
  ASSERT_EQ(shot.height(), kScreenW);
  // The whole new screen is drawn, the far corner too.
  EXPECT_EQ(PixelAt(shot, kScreenH - 1, kScreenW - 1), (Px{0, 0, 255, 255}));
}

TEST_F(SdlPlatformTest, TargetFrameRatePacesRealTimeFrames) {
  SdlRunner runner(platform(), scene);
  platform().device->SetTargetFrameRate(25);
  // Runs before the clock starts, so the cost of a first frame is not measured.
  runner.Frame();
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 5; ++i) runner.Frame();
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // At 25 fps a frame lasts 40 ms, so five take 200 ms, less 2 ms of tolerance. There is no upper
  // bound, so a slow machine does not fail here.
  EXPECT_GE(seconds, 5 * 0.040 - 0.002);
  // The clock advances by the real time between frames.
  EXPECT_NEAR(Time::deltaTime(), 0.040f, 0.030f);
}

TEST_F(SdlPlatformTest, LocaleComesFromTheSystemsLanguageSettings) {
  struct Case {
    const char* language;
    const char* code;
    const char* region;
  };
  // The encoding after the dot is dropped, and a language without a country gives an empty region.
  const Case cases[] = {{"fr_CA.UTF-8", "fr", "CA"}, {"de", "de", ""}, {"pt_BR", "pt", "BR"}};
  for (const Case& k : cases) {
    setenv("LANGUAGE", k.language, 1);
    EXPECT_EQ(platform().locale->LanguageCode(), k.code) << k.language;
    EXPECT_EQ(platform().locale->RegionCode(), k.region) << k.language;
  }
  unsetenv("LANGUAGE");
}

TEST_F(SdlPlatformTest, AHeldLocaleAnswersWhatItReadUntilReleased) {
  // A separate object, so holding it leaves the platform's own locale alone.
  SdlLocale locale;
  setenv("LANGUAGE", "fr_CA", 1);
  locale.Hold();
  setenv("LANGUAGE", "pt_BR", 1);
  EXPECT_EQ(locale.LanguageCode(), "fr");
  EXPECT_EQ(locale.RegionCode(), "CA");
  locale.Release();
  EXPECT_EQ(locale.LanguageCode(), "pt");
  EXPECT_EQ(locale.RegionCode(), "BR");
  unsetenv("LANGUAGE");
}

TEST_F(SdlPlatformTest, DeviceDescribesTheDesktop) {
  Device& d = *platform().device;
  EXPECT_EQ(d.platformName(), "LinuxPlayer");
  // rfind from position 0 can match only at the start, which makes this a prefix test.
  EXPECT_EQ(d.operatingSystem().rfind("Linux ", 0), 0u) << d.operatingSystem();
  EXPECT_EQ(d.deviceModel().rfind("Desktop", 0), 0u) << d.deviceModel();
  EXPECT_EQ(d.appVersion(), TRACELING_VERSION);
}

TEST_F(SdlPlatformTest, AnAddressThatIsNoPageMailOrStoreIsNotOpened) {
  LogCapture log;
  platform().device->OpenURL("file:///etc/passwd");
  EXPECT_TRUE(log.Contains("Not opening file:///etc/passwd")) << "refused before SDL is asked";
}

TEST(SdlAudioTest, QueueStaysFortyToEightyMillisecondsAhead) {
  // Must come before Open, which picks the driver; no sound hardware is needed then.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  std::string error;
  std::unique_ptr<SdlAudio> audio = SdlAudio::Open(&error);
  ASSERT_NE(audio, nullptr) << error;
  const int low = int(AudioSystem::kQueueLowSeconds * float(audio->sampleRate()));
  const int high = int(AudioSystem::kQueueHighSeconds * float(audio->sampleRate()));
  // Frames of 10 to 30 ms while the device plays in real time.
  for (int ms : {16, 10, 30, 16, 16, 25}) {
    // The bounds are checked right after the refill, before the sleep lets the device drain the
    // queue.
    audio->Advance(float(ms) / 1000);
    EXPECT_GE(audio->queuedFrames(), low) << ms;
    EXPECT_LE(audio->queuedFrames(), high) << ms;
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  }
  // This is the running total, unlike queuedFrames: passing the upper bound proves that the queue
  // was refilled, not just filled once.
  EXPECT_GT(audio->framesQueued(), high);
}

}  // namespace
}  // namespace tl::test
