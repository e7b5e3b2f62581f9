/*
 * Runs one engine frame at a time, choosing its time step, measuring it and then waiting out the
 * rest of its period. The constructor hooks input polling, the overlay and rendering into the
 * engine, which Frame then drives; the destructor undoes the attachment and the redraw setting.
 */
#include "platform/sdl/sdl_runner.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/audio.h"
#include "platform/debug_overlay.h"
#include "platform/device.h"
#include "platform/graphics.h"
#include "platform/sdl/gl_renderer.h"
#include "platform/sdl/sdl_platform.h"
#include "platform/sdl/sdl_pointer_input.h"
#include "platform/time.h"
#include "platform/touch_feed.h"

namespace tl {

namespace {
double Seconds(uint64_t ticks) {
  return double(ticks) / double(SDL_GetPerformanceFrequency());
}
}  // namespace

SdlRunner::SdlRunner(SdlPlatform& platform, Scene& scene) : m_platform(platform), m_engine(scene) {
  Engine::Hooks hooks;
  // The hooks capture this, so the runner must stay at one address while its engine lives.
  hooks.pollEvents = [this] { PollInput(); };
  hooks.beginOverlay = [this] { m_platform.overlay->BeginFrame(); };
  hooks.render = [] { Graphics::RenderFrame(); };
  m_engine.SetHooks(std::move(hooks));
  m_platform.Attach(&m_engine);
  Graphics::SetRedrawOnlyOnChange(true);
}

SdlRunner::~SdlRunner() {
  Graphics::SetRedrawOnlyOnChange(false);
  m_platform.Attach(nullptr);
}

void SdlRunner::PollInput() {
  m_platform.PollEvents();
  TouchSample sample;
  // Takes at most one sample per poll, so a scripted gesture advances one step at a time.
  if (m_feed && m_feed->NextTouch(sample)) m_platform.sdlInput().ApplyTouch(sample);
}

void SdlRunner::Frame() {
  const uint64_t start = SDL_GetPerformanceCounter();
  float dt = fixedDt > 0 ? fixedDt : m_lastStart ? float(Seconds(start - m_lastStart)) : 0.0f;
  // The first real-time frame has no predecessor to measure from and takes a nominal 60th of a
  // second.
  if (!(fixedDt > 0) && m_lastStart == 0) dt = 1.0f / 60.0f;
  // This spans the previous frame, its sleep included, while the other timings describe the
  // current one.
  m_last.total = m_lastStart ? Seconds(start - m_lastStart) : 0;
  m_lastStart = start;

  m_engine.Frame(dt);
  if (AudioSystem* a = m_platform.audio.get()) a->Advance(Time::deltaTime());

  GlRenderer& gl = m_platform.glRenderer();
  const double work = Seconds(SDL_GetPerformanceCounter() - start);
  m_last.gpu = gl.measureGpu ? gl.lastGpuWaitSeconds : 0;
  m_last.swap = gl.lastSwapSeconds;
  // With 10 ms of work, 2 ms of GPU wait and 5 ms of swap, 3 ms remain; the clamp keeps separately
  // measured parts from giving a negative time.
  m_last.cpu = std::max(0.0, work - m_last.gpu - gl.lastSwapSeconds);

  // Frame pacing: the device's target rate when set; otherwise vsync, or 60 frames a second
  // where vsync does not pace (the offscreen driver). Scripted runs go as fast as they can.
  // The browser calls each frame from its own animation frames.
#ifdef __EMSCRIPTEN__
  return;
#endif
  if (fixedDt > 0) return;
  int target = m_platform.device->targetFrameRate();
  if (target <= 0 && m_platform.vsyncPaces() && m_platform.device->vSyncCount() > 0) return;
  if (target <= 0) target = 60;
  const double period = 1.0 / double(target);
  double elapsed = Seconds(SDL_GetPerformanceCounter() - start);
  // At a target of 30 the period is 33.3 ms, so a frame that took 12 ms sleeps about 21.3 ms. A
  // late frame does not sleep, and the next one does not make up for it.
  if (elapsed < period)
    std::this_thread::sleep_for(std::chrono::duration<double>(period - elapsed));
}

}  // namespace tl
