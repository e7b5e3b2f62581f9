#pragma once

#include "platform/behaviour.h"
#include "platform/fields.h"
#include "platform/math.h"
#include "platform/ui/pointer_events.h"

namespace tl {

class RectTransform;

enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };
TL_ENUM_NAMES(MovementType, Unrestricted, Elastic, Clamped)

// A view onto content larger than itself, moved by dragging: released, the content glides on
// and slows down (inertia); pulled past an edge it stretches with growing resistance and
// springs back (elastic); with snap it settles on a child's edge. Units are the viewport's.
class ScrollRect : public Behaviour, public DragHandler, public ScrollHandler {
  TL_BEHAVIOUR(ScrollRect)

 public:
  Ref<RectTransform> m_content;
  // None: this node's own rectangle.
  Ref<RectTransform> m_viewport;
  bool m_horizontal = false;
  bool m_vertical = true;
  MovementType m_movementType = MovementType::Elastic;
  float m_elasticity = 0.1f;  // seconds the spring back takes, roughly
  bool m_inertia = true;
  float m_decelerationRate = 0.135f;  // share of the speed kept after one second
  float m_scrollSensitivity = 40;     // units per wheel step
  // Settle with a child of the content at the viewport's top (or left) edge.
  bool m_snap = false;

  template <class V>
  void VisitFields(V& v) {
    v.config("m_content", m_content);
    v.config("m_viewport", m_viewport);
    v.config("m_horizontal", m_horizontal);
    v.config("m_vertical", m_vertical);
    v.config("m_movementType", m_movementType);
    v.config("m_elasticity", m_elasticity);
    v.config("m_inertia", m_inertia);
    v.config("m_decelerationRate", m_decelerationRate);
    v.config("m_scrollSensitivity", m_scrollSensitivity);
    v.config("m_snap", m_snap);
  }

  Vec2 velocity() const { return m_velocity; }
  bool isDragging() const { return m_dragging; }
  // How far the content lies past the edges it may not leave (0 when within).
  Vec2 overshoot() const;
  Vec2 contentPosition() const;
  void SetContentPosition(Vec2 p);
  void StopMovement() { m_velocity = {}; }

  void Update() override;
  void OnBeginDrag(const PointerEventData& e) override;
  void OnDrag(const PointerEventData& e) override;
  void OnEndDrag(const PointerEventData& e) override;
  void OnScroll(const PointerEventData& e) override;

 private:
  RectTransform* viewport() const;
  // The content's rectangle in viewport units (origin at the viewport's bottom left), grown to
  // at least the viewport's size, at the given anchored position.
  RectF ContentBounds(Vec2 anchored) const;
  Vec2 ViewSize() const;
  // How far the content at this anchored position must move to be back within the edges.
  Vec2 Offset(Vec2 anchored) const;
  Vec2 ToViewUnits(Vec2 pixels) const;
  Vec2 SnapTarget(Vec2 position) const;
  // The gap between the content's top left and its nearest child (the layout's padding), in
  // viewport units: a snapped child keeps that gap to the viewport's edge.
  Vec2 LeadingInset() const;

  bool m_dragging = false;
  Vec2 m_velocity;  // units per second
  Vec2 m_pointerStart, m_contentStart;
  Vec2 m_prevPosition;
  bool m_snapping = false;
};

}  // namespace tl
