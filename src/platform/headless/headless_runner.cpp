/*
 * Steps the engine by a fixed time and ties its hooks to the headless services, mixing audio
 * before each render.
 */
#include "platform/headless/headless_runner.h"

#include "platform/audio.h"
#include "platform/debug_overlay.h"
#include "platform/graphics.h"
#include "platform/headless/headless_platform.h"
#include "platform/headless/scripted_input.h"
#include "platform/touch_feed.h"

namespace tl {

HeadlessRunner::HeadlessRunner(HeadlessPlatform& platform, Scene& scene, float dt)
    : m_platform(platform), m_engine(scene), m_dt(dt) {
  Engine::Hooks hooks;
  // The hooks capture this, so the runner must stay at its address while the engine can call them.
  hooks.pollEvents = [this] { PollInput(); };
  hooks.beginOverlay = [this] { m_platform.overlay->BeginFrame(); };
  hooks.render = [this] {
    if (m_platform.audio) m_platform.audio->Advance(m_dt);
    Graphics::RenderFrame();
  };
  m_engine.SetHooks(std::move(hooks));
}

void HeadlessRunner::PollInput() {
  ScriptedPointerInput& input = m_platform.scriptedInput();
  TouchSample sample;
  if (m_feed && m_feed->NextTouch(sample)) {
    input.Push(sample);
    if (sample.keyUp) input.PushKeyUp(sample.key);
    if (!sample.text.empty()) input.PushText(sample.text);
  }
  // Polling follows the pushes, so a sample from the feed can take effect in the same frame, and
  // runs without one so the last sample expires.
  input.Poll();
}

void HeadlessRunner::Frame() {
  m_engine.Frame(m_dt);
}

void HeadlessRunner::Frames(int count) {
  for (int i = 0; i < count; ++i) Frame();
}

}  // namespace tl
