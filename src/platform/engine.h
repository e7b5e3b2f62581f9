#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace tl {

class Behaviour;
class Scene;

// The frame loop. One Frame: poll platform events, the fixed physics steps that are due,
// Update of every active behaviour in tree order (behaviours switched on meanwhile start and
// update in the same frame, in a few bounded rounds), the debug overlay pass, render, then the end
// of the frame (deferred destruction, frame count).
class Engine {
 public:
  struct Hooks {
    std::function<void()> pollEvents;
    std::function<void()> beginOverlay;
    std::function<void()> render;
  };

  explicit Engine(Scene& scene);
  Engine(Scene& scene, Hooks hooks);

  // dt is the real time since the last frame; it is capped so that a resumed app does not add
  // minutes to a child's drawing time.
  void Frame(float dt);
  void SetHooks(Hooks hooks) { m_hooks = std::move(hooks); }
  // Sends focus changes to every active behaviour.
  void ApplicationFocus(bool focus);
  // Sends a screen-size change to every active behaviour.
  void ScreenResized();

  Scene& scene() { return m_scene; }
  int fixedStepsLastFrame() const { return m_fixedSteps; }

  // Rounds of catching up on behaviours switched on during Update; a chain longer than this
  // (each newcomer switching on another) goes on next frame.
  static constexpr int kCatchUpRounds = 4;

 private:
  void StartNewcomers();
  void RunFixedSteps(float dt);
  void UpdateAll(uint64_t frame);
  void CatchUpNewcomers(uint64_t frame, uint64_t enables);

  // Frames run by every engine of the process; never reset, so a behaviour's Update stamp
  // cannot match a frame it did not run in.
  static inline uint64_t s_framesRun = 0;
  Scene& m_scene;
  Hooks m_hooks;
  std::vector<Behaviour*> m_snapshot;
  double m_accumulator = 0;
  int m_fixedSteps = 0;
};

}  // namespace tl
