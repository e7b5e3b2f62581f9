#pragma once

#include "platform/behaviour.h"
#include "platform/math.h"
#include "platform/ui/ui_node_parts.h"

namespace tl {

class Canvas;

// Where a UI node sits in its parent's rectangle. The anchors (min, max) are shares of the
// parent's rectangle; the pivot is a share of this node's own rectangle; the anchored position
// moves the pivot from the point the anchors give it, and the size delta is what the node adds
// to the size the anchors give it. Units are the canvas's reference units; the canvas's layout
// pass turns them into screen pixels. The node's local scale scales the rectangle (and its
// children) about the pivot; its position and rotation play no part in UI layout.
class RectTransform : public Behaviour {
  TL_BEHAVIOUR(RectTransform)

 public:
  Vec2 m_anchorMin{0.5f, 0.5f};
  Vec2 m_anchorMax{0.5f, 0.5f};
  Vec2 m_pivot{0.5f, 0.5f};
  Vec2 m_anchoredPosition;
  Vec2 m_sizeDelta{100, 100};

  template <class V>
  void VisitFields(V& v) {
    v.config("m_anchorMin", m_anchorMin);
    v.config("m_anchorMax", m_anchorMax);
    v.config("m_pivot", m_pivot);
    v.config("m_anchoredPosition", m_anchoredPosition);
    v.config("m_sizeDelta", m_sizeDelta);
  }

  // The rectangle in this node's own units, with the pivot at the origin (as of the last
  // layout pass).
  const RectF& rect() const { return m_rect; }
  // The rectangle in the parent's units, pivot of the parent at the origin.
  RectF rectInParent() const;
  // The rectangle in screen pixels (origin bottom left), scale of the ancestors included.
  const RectF& screenRect() const { return m_screenRect; }
  // Screen pixels per own unit (the canvas's scale times the scales of the node and its
  // ancestors).
  Vec2 pixelScale() const { return m_pixelScale; }
  // Where the node is drawn: the screen rectangle with the press bounces of the node and its
  // ancestors applied about their pivots. Touches go by screenRect, so a squeezed button
  // keeps its finger.
  const RectF& drawRect() const { return m_drawRect; }
  Vec2 drawPixelScale() const { return m_drawPixelScale; }
  Vec2 drawPivotPixel() const { return m_drawPivotPixel; }
  float drawScale() const { return m_drawScale; }
  void setDrawScale(float s) { m_drawScale = s; }

  // The parent's rectangle transform, or none at a canvas root.
  RectTransform* parentRect() const;

  // Convenience setters for code that builds UI (dropdown lists, tests).
  void SetAnchors(Vec2 min, Vec2 max) {
    m_anchorMin = min;
    m_anchorMax = max;
  }
  // Fills the parent: anchors at the corners, no size delta, no offset.
  void Stretch();

  // Layout-pass step: computes the rectangles from the parent's (pixel origin of the parent's
  // pivot and pixels per parent unit) and tells every behaviour of the node when the size
  // changed (the first pass counts as a change). Children are laid out by the canvas after.
  void Layout(const RectF& parentRect, Vec2 parentPivotPixel, Vec2 parentPixelScale);
  void Layout(const RectTransform& parent);
  // The anchored position the last layout pass used (a scroll view moves content between
  // passes).
  Vec2 laidOutAnchoredPosition() const { return m_laidOutAnchored; }
  // The pivot in screen pixels.
  Vec2 pivotPixel() const { return m_pivotPixel; }
  // The node's layout controllers, graphics and mask, for the canvas's pass.
  UiNodeParts& parts() { return m_parts; }

 private:
  // Results of the last layout pass; zero before the first.
  RectF m_rect;
  Vec2 m_pivotInParent;
  Vec2 m_laidOutAnchored;
  RectF m_screenRect;
  Vec2 m_pixelScale{1, 1};
  Vec2 m_pivotPixel;
  // The size the behaviours last heard of; negative before the first pass.
  Vec2 m_lastSize{-1, -1};
  RectF m_drawRect;
  Vec2 m_drawPixelScale{1, 1};
  Vec2 m_drawPivotPixel;
  float m_drawScale = 1;  // run time only: the press bounce
  UiNodeParts m_parts;    // run time only: found again when the node's behaviours change
};

}  // namespace tl
