#pragma once

#include "platform/input.h"

namespace tl {

// "Is this screen point over a control", answered from the canvases' raycast targets (and
// from any rectangle a test registers), so a touch that starts on a control is never taken
// as tracing.
class CanvasHitTest : public RectUiHitTest {
 public:
  bool IsPointOverUI(Vec2 screenPixel) const override;
};

}  // namespace tl
