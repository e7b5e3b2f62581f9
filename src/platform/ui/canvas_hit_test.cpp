/*
 * Combines two sources of controls: registered rectangles first, then the event system's raycast.
 */
#include "platform/ui/canvas_hit_test.h"

#include "platform/ui/event_system.h"

namespace tl {

bool CanvasHitTest::IsPointOverUI(Vec2 p) const {
  return RectUiHitTest::IsPointOverUI(p) || EventSystem::IsPointerOverUI(p);
}

}  // namespace tl
