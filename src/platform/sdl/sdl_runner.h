#pragma once

#include <cstdint>

#include "platform/engine.h"

namespace tl {

class Scene;
class SdlPlatform;
class TouchFeed;

// Drives the frame loop on the SDL platform with the real time between frames, or a fixed dt
// for scripted runs, and keeps frame statistics.
class SdlRunner {
 public:
  struct FrameTiming {
    double cpu = 0;    // frame work on this thread, without the GPU wait and the swap
    double gpu = 0;    // waiting for the GPU to finish (when measured)
    double swap = 0;   // showing the frame
    double total = 0;  // start to start of the next frame
  };

  // The platform and scene outlive the runner.
  SdlRunner(SdlPlatform& platform, Scene& scene);
  ~SdlRunner();
  void Frame();

  // When > 0 the clock steps by this instead of the real time, and frames are not paced.
  float fixedDt = 0;
  const FrameTiming& lastFrame() const { return m_last; }
  // Each frame's finger also comes from the feed, after the window's own events; the feed
  // outlives the runner or is unset first.
  void SetTouchFeed(TouchFeed* feed) { m_feed = feed; }
  Engine& engine() { return m_engine; }

 private:
  void PollInput();

  SdlPlatform& m_platform;
  TouchFeed* m_feed = nullptr;
  Engine m_engine;
  uint64_t m_lastStart = 0;
  FrameTiming m_last;
};

}  // namespace tl
