#pragma once

#include "platform/engine.h"

namespace tl {

class HeadlessPlatform;
class Scene;

// Drives the frame loop on the headless platform with a clock that steps by a fixed dt, so a
// scripted run gives the same result on any machine.
class HeadlessRunner {
 public:
  HeadlessRunner(HeadlessPlatform& platform, Scene& scene, float dt = 1.0f / 60.0f);
  void Frame();
  void Frames(int count);
  Engine& engine() { return m_engine; }
  float dt() const { return m_dt; }

 private:
  HeadlessPlatform& m_platform;
  Engine m_engine;
  float m_dt;
};

}  // namespace tl
