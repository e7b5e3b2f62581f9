#include "launch/windowed_loop.h"

#include <chrono>
#include <cstdio>
#include <thread>

#include "launch/app_options.h"
#include "launch/run_stats.h"
#include "launch/scripted_run.h"
#include "platform/sdl/gl_renderer.h"
#include "platform/sdl/sdl_device.h"
#include "platform/sdl/sdl_platform.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>

#include "web/page_bridge.h"
#endif

namespace tl {

SdlOptions WindowedLoop::WindowOptions(const AppOptions& options, const char* argv0) {
  SdlOptions o;
  o.width = options.width;
  o.height = options.height;
  o.fullscreen = options.fullscreen;
  o.offscreen = options.offscreen;
  o.msaa = options.msaa;
  o.copyBackdrop = options.copyBackdrop;
  // A stepped clock runs unpaced, so a device would play its queue out in real time and clips
  // would end after a number of frames that depends on the machine's load. The clips then
  // follow the frame clock instead (mixed and dropped), and a seeded run repeats exactly.
  o.audio = options.fixedDt <= 0;
  o.argv0 = argv0;
  return o;
}

WindowedLoop::WindowedLoop(SdlPlatform& platform, Scene& scene, const AppOptions& options,
                           ScriptedRun& run, RunStats& stats)
    : m_platform(platform),
      m_run(run),
      m_stats(stats),
      m_runner(platform, scene),
      m_screenshot(options.screenshot),
      m_fixedDt(run.ClockStep(options.fixedDt)),
      m_frames(run.FrameCount(options.frames, options.offscreen ? 1 : -1)),
      // Frames asked for beyond the script run in real time, as the app would go on, unless
      // --fixed-dt holds the clock for the whole run.
      m_realTimeAfterScript(run.hasScript() && options.fixedDt <= 0) {
  m_platform.glRenderer().measureGpu = options.stats;
  m_runner.fixedDt = m_fixedDt;
  m_runner.SetTouchFeed(&m_run);
}

bool WindowedLoop::Run(std::string* error) {
#ifdef __EMSCRIPTEN__
  // The browser runs the frames, one per animation frame. This never returns, and what main
  // made stays alive for as long as the page is open.
  auto browserFrame = [](void* self) {
    auto* loop = static_cast<WindowedLoop*>(self);
    loop->BeforeFrame();
    loop->Frame();
    web::PublishFrameWork(loop->m_runner.lastFrame().cpu);
  };
  emscripten_set_main_loop_arg(browserFrame, this, 0, true);
#endif
  while (Running()) {
    BeforeFrame();
    Frame();
  }
  // Quitting before the last frame (closing the window) still leaves a picture. Unchanged
  // frames are not drawn again, so draw this one for the picture.
  if (!m_screenshot.empty() && m_shot.width() == 0) {
    m_platform.glRenderer().captureNextFrame = &m_shot;
    m_runner.Frame();
  }
  m_runner.SetTouchFeed(nullptr);
  return WriteScreenshot(error);
}

bool WindowedLoop::Running() const {
  return !m_platform.quitRequested() && (m_frames < 0 || m_done < m_frames);
}

void WindowedLoop::BeforeFrame() {
  if (m_realTimeAfterScript && m_run.scriptFinished()) {
    m_realTimeAfterScript = false;
    m_runner.fixedDt = 0;
    m_stats.ScriptEnded();
  }
  if (!m_screenshot.empty() && m_done + 1 == m_frames)
    m_platform.glRenderer().captureNextFrame = &m_shot;
  // In the background the app keeps running, slowly.
  if (m_platform.sdlDevice().minimised && m_fixedDt <= 0)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
}

void WindowedLoop::Frame() {
  m_runner.Frame();
  ++m_done;
  m_stats.FrameDone(m_runner.lastFrame());
}

bool WindowedLoop::WriteScreenshot(std::string* error) {
  if (m_screenshot.empty()) return true;
  if (!m_shot.WritePng(m_screenshot)) {
    *error = "cannot write " + m_screenshot;
    return false;
  }
  std::printf("Wrote %s (%dx%d)\n", m_screenshot.c_str(), m_shot.width(), m_shot.height());
  return true;
}

}  // namespace tl
