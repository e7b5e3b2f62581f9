#pragma once

#include "platform/touch_sample.h"

namespace tl {

// A finger that comes from outside the platform's own events (a script). A runner asks it for
// one sample a frame, right after the platform's events, and gives it to the frame's input.
class TouchFeed {
 public:
  virtual ~TouchFeed() = default;
  // The coming frame's sample; false when the feed has none for it.
  virtual bool NextTouch(TouchSample& sample) = 0;
};

}  // namespace tl
