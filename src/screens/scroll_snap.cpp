#include "screens/scroll_snap.h"

#include <algorithm>

#include "platform/node.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"

namespace tl {

void ScrollSnap::SnapTo(Node* screen, const Node* target) {
  if (!screen || !target) return;
  Canvas::ForceUpdateCanvases();
  ScrollRect* scroll = screen->GetBehaviourInChildren<ScrollRect>(true);
  RectTransform* content = scroll ? scroll->m_content.get() : nullptr;
  RectTransform* view = scroll ? scroll->node()->GetBehaviour<RectTransform>() : nullptr;
  if (scroll && scroll->m_viewport) view = scroll->m_viewport.get();
  const RectTransform* aim = target->GetBehaviour<RectTransform>();
  if (!content || !view || !aim) return;
  const float scale = std::max(1e-6f, view->pixelScale().y);
  const RectF v = view->screenRect(), c = content->screenRect(), t = aim->screenRect();
  // In view units, upwards positive: how far the target's top lies below the view's top, and
  // how far the content's top and bottom stand out of the view.
  const float below = (v.yMax() - t.yMax()) / scale;
  const float aboveTop = (c.yMax() - v.yMax()) / scale;
  const float belowBottom = (v.y - c.y) / scale;
  const float shift = std::clamp(below, -aboveTop, std::max(-aboveTop, belowBottom));
  Vec2 p = content->m_anchoredPosition;
  p.y += shift;
  scroll->StopMovement();
  scroll->SetContentPosition(p);
}

}  // namespace tl
