#include "platform/engine.h"

#include <algorithm>

#include "platform/node.h"
#include "platform/time.h"

namespace tl {

Engine::Engine(Scene& scene) : m_scene(scene) {
  m_snapshot.reserve(1024);
}
Engine::Engine(Scene& scene, Hooks hooks) : m_scene(scene), m_hooks(std::move(hooks)) {
  m_snapshot.reserve(1024);
}

void Engine::Frame(float dt) {
  m_scene.MakeActive();
  if (m_hooks.pollEvents) m_hooks.pollEvents();
  dt = std::clamp(dt, 0.0f, Time::kMaxDeltaTime);
  Time::Advance(dt);

  // Objects destroyed or deactivated during the walk are skipped; the memory of destroyed ones
  // lives until the end of the frame, so the snapshot's pointers stay valid.
  const uint64_t frame = ++s_framesRun;
  uint64_t enables = m_scene.enableCount();
  m_scene.CollectActiveBehaviours(m_snapshot);
  StartNewcomers();
  RunFixedSteps(dt);
  UpdateAll(frame);
  CatchUpNewcomers(frame, enables);

  if (m_hooks.beginOverlay) m_hooks.beginOverlay();
  for (Behaviour* b : m_snapshot)
    if (b->isActiveAndEnabled()) b->OnGUI();

  if (m_hooks.render) m_hooks.render();

  m_snapshot.clear();
  m_scene.ReleaseDestroyed();
  Time::EndFrame();
}

void Engine::StartNewcomers() {
  for (Behaviour* b : m_snapshot) {
    if (!b->m_started && b->isActiveAndEnabled()) {
      b->m_started = true;
      b->Start();
    }
  }
}

void Engine::RunFixedSteps(float dt) {
  const double fixed = Time::fixedDeltaTime();
  m_accumulator = std::min(m_accumulator + dt, double(Time::kMaxDeltaTime));
  m_fixedSteps = 0;
  while (fixed > 0 && m_accumulator + 1e-7 >= fixed) {
    m_accumulator -= fixed;
    ++m_fixedSteps;
    for (Behaviour* b : m_snapshot)
      if (b->m_started && b->isActiveAndEnabled()) b->FixedUpdate();
  }
}

void Engine::UpdateAll(uint64_t frame) {
  for (Behaviour* b : m_snapshot) {
    if (b->m_started && b->isActiveAndEnabled() && b->m_updatedInFrame != frame) {
      b->m_updatedInFrame = frame;
      b->Update();
    }
  }
}

// A behaviour switched on during this frame (a screen shown by a tap, a glyph set up by its
// screen's Start) starts and updates now, so the frame drawn already shows it. Steady frames
// enable nothing and never get here, so they collect nothing again.
void Engine::CatchUpNewcomers(uint64_t frame, uint64_t enables) {
  for (int round = 0; round < kCatchUpRounds && m_scene.enableCount() != enables; ++round) {
    enables = m_scene.enableCount();
    m_scene.CollectActiveBehaviours(m_snapshot);
    StartNewcomers();
    UpdateAll(frame);
  }
}

// Shares m_snapshot with Frame and clears it, so it may be called from pollEvents, before Frame
// collects, but not from inside a behaviour pass.
void Engine::ApplicationFocus(bool focus) {
  m_scene.CollectActiveBehaviours(m_snapshot);
  for (Behaviour* b : m_snapshot)
    if (b->isActiveAndEnabled()) b->OnApplicationFocus(focus);
  m_snapshot.clear();
}

void Engine::ScreenResized() {
  m_scene.CollectActiveBehaviours(m_snapshot);
  for (Behaviour* b : m_snapshot)
    if (b->isActiveAndEnabled()) b->OnRectTransformDimensionsChange();
  m_snapshot.clear();
}

}  // namespace tl
