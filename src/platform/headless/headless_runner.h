#pragma once

#include "platform/engine.h"

namespace tl {

class HeadlessPlatform;
class Scene;
class TouchFeed;

// Drives the frame loop on the headless platform with a clock that steps by a fixed dt, so a
// scripted run gives the same result on any machine.
class HeadlessRunner {
 public:
  HeadlessRunner(HeadlessPlatform& platform, Scene& scene, float dt = 1.0f / 60.0f);
  void Frame();
  void Frames(int count);
  // Each frame's finger comes from the feed (none: only what tests push); the feed outlives
  // the runner or is unset first.
  void SetTouchFeed(TouchFeed* feed) { m_feed = feed; }
  Engine& engine() { return m_engine; }
  float dt() const { return m_dt; }

 private:
  void PollInput();

  HeadlessPlatform& m_platform;
  Engine m_engine;
  float m_dt;
  TouchFeed* m_feed = nullptr;
};

}  // namespace tl
