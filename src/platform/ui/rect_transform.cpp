/*
 * Computes a node's rectangles from its parent's, so parents must be laid out before their
 * children. One Layout overload works out the plain geometry used for touches and reports size
 * changes. The other calls it first and then replaces the drawing values with ones that carry the
 * press bounce down from the ancestors.
 */
#include "platform/ui/rect_transform.h"

#include "platform/fields.h"
#include "platform/node.h"

namespace tl {

TL_REGISTER_BEHAVIOUR(RectTransform);

// Only the extents are scaled, since the pivot is already in the parent's units: at scale 2, an x
// of -50 lands 100 units left of the pivot.
RectF RectTransform::rectInParent() const {
  const Vec3 s = node() ? node()->localScale() : Vec3(1, 1, 1);
  return RectF(m_pivotInParent.x + m_rect.x * s.x, m_pivotInParent.y + m_rect.y * s.y,
               m_rect.width * s.x, m_rect.height * s.y);
}

RectTransform* RectTransform::parentRect() const {
  Node* n = node();
  return n && n->parent() ? n->parent()->GetBehaviour<RectTransform>() : nullptr;
}

void RectTransform::Stretch() {
  m_anchorMin = {0, 0};
  m_anchorMax = {1, 1};
  m_sizeDelta = {0, 0};
  m_anchoredPosition = {0, 0};
}

void RectTransform::Layout(const RectTransform& parent) {
  // Must come first: it sets m_rect and m_pivotInParent, which are used below, and resets the
  // drawing values that are then overwritten.
  Layout(parent.rect(), parent.pivotPixel(), parent.pixelScale());
  const Vec2 pivotInParent = m_pivotInParent;
  const Vec3 s = node()->localScale();
  const Vec2 ps = parent.drawPixelScale();
  m_drawPixelScale = Vec2(ps.x * s.x * m_drawScale, ps.y * s.y * m_drawScale);
  // The pivot moves with the parent's drawing scale, not this node's own, so a node's bounce
  // leaves its own pivot in place.
  m_drawPivotPixel = Vec2(parent.drawPivotPixel().x + pivotInParent.x * ps.x,
                          parent.drawPivotPixel().y + pivotInParent.y * ps.y);
  m_drawRect = RectF(m_drawPivotPixel.x + m_rect.x * m_drawPixelScale.x,
                     m_drawPivotPixel.y + m_rect.y * m_drawPixelScale.y,
                     m_rect.width * m_drawPixelScale.x, m_rect.height * m_drawPixelScale.y);
}

void RectTransform::Layout(const RectF& parent, Vec2 parentPivotPixel, Vec2 parentPixelScale) {
  const Vec2 anchorLow(parent.x + parent.width * m_anchorMin.x,
                       parent.y + parent.height * m_anchorMin.y);
  const Vec2 anchorHigh(parent.x + parent.width * m_anchorMax.x,
                        parent.y + parent.height * m_anchorMax.y);
  // With anchors 0 and 1 in a parent 200 wide, a size delta of -20 gives 180; with equal anchors
  // the delta is the whole size.
  const Vec2 size = (anchorHigh - anchorLow) + m_sizeDelta;
  const Vec2 pivotInParent(Lerp(anchorLow.x, anchorHigh.x, m_pivot.x) + m_anchoredPosition.x,
                           Lerp(anchorLow.y, anchorHigh.y, m_pivot.y) + m_anchoredPosition.y);
  // The pivot is the origin, so a width of 100 with pivot 0.5 runs from -50 to 50.
  m_rect = RectF(-m_pivot.x * size.x, -m_pivot.y * size.y, size.x, size.y);
  m_pivotInParent = pivotInParent;
  m_laidOutAnchored = m_anchoredPosition;

  const Vec3 s = node()->localScale();
  m_pixelScale = Vec2(parentPixelScale.x * s.x, parentPixelScale.y * s.y);
  m_pivotPixel = Vec2(parentPivotPixel.x + pivotInParent.x * parentPixelScale.x,
                      parentPivotPixel.y + pivotInParent.y * parentPixelScale.y);
  m_screenRect =
      RectF(m_pivotPixel.x + m_rect.x * m_pixelScale.x, m_pivotPixel.y + m_rect.y * m_pixelScale.y,
            size.x * m_pixelScale.x, size.y * m_pixelScale.y);

  // Without a parent transform the node is drawn exactly where it is touched.
  m_drawRect = m_screenRect;
  m_drawPixelScale = m_pixelScale;
  m_drawPivotPixel = m_pivotPixel;
  if (size == m_lastSize) return;
  // Stored before the behaviours are told, so the same size is not reported again on the next
  // pass.
  m_lastSize = size;
  Node* n = node();
  for (int i = 0; i < n->behaviourCount(); ++i) {
    Behaviour* b = n->behaviour(i);
    if (b->isActiveAndEnabled()) b->OnRectTransformDimensionsChange();
  }
}

}  // namespace tl
