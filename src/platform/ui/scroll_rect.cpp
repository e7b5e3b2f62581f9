/*
 * Moves a content rectangle inside a viewport by changing its anchored position. Dragging and the
 * wheel set the position directly; between drags, Update carries it on by spring-back, snapping or
 * inertia. They share ContentBounds, which predicts where the content would lie at a given
 * position, and Offset, which gives the shift that brings it back within the edges. Both start
 * from the last layout pass, so the rectangles must have been laid out for the results to mean
 * anything.
 */
#include "platform/ui/scroll_rect.h"

#include <algorithm>
#include <cmath>

#include "platform/node.h"
#include "platform/time.h"
#include "platform/ui/rect_transform.h"

namespace tl {

TL_REGISTER_BEHAVIOUR(ScrollRect);

namespace {

// The critically damped spring of game engines' smooth damp.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2 / smoothTime;
  const float x = omega * dt;
  const float e = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - target;
  const float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * e;
  float out = target + (change + temp) * e;
  // True when the step reached or passed the target from either side; it then stops there instead
  // of swinging back.
  if ((target - current > 0) == (out > target)) {
    out = target;
    velocity = 0;
  }
  return out;
}

// Past an edge, each further unit of finger moves the content less.
float RubberDelta(float overStretch, float viewSize) {
  if (viewSize <= 0) return 0;
  // The result keeps the sign and stays below viewSize: 100 units of overstretch in a view of 100
  // give about 35.
  return (1 - 1 / (std::fabs(overStretch) * 0.55f / viewSize + 1)) * viewSize *
         (overStretch < 0 ? -1.0f : 1.0f);
}

}  // namespace

RectTransform* ScrollRect::viewport() const {
  if (RectTransform* v = m_viewport.get()) return v;
  return node()->GetBehaviour<RectTransform>();
}

Vec2 ScrollRect::ViewSize() const {
  RectTransform* v = viewport();
  return v ? v->rect().size() : Vec2();
}

Vec2 ScrollRect::ToViewUnits(Vec2 pixels) const {
  RectTransform* v = viewport();
  const Vec2 s = v ? v->pixelScale() : Vec2(1, 1);
  return Vec2(pixels.x / std::max(1e-6f, s.x), pixels.y / std::max(1e-6f, s.y));
}

// The content's rectangle in view units, with the view's lower left corner at the origin, as it
// would be at the given anchored position.
RectF ScrollRect::ContentBounds(Vec2 anchored) const {
  RectTransform* c = m_content.get();
  RectTransform* v = viewport();
  if (!c || !v) return {};
  const RectF cs = c->screenRect(), vs = v->screenRect();
  const Vec2 low = ToViewUnits(Vec2(cs.x - vs.x, cs.y - vs.y));
  const Vec2 size = ToViewUnits(cs.size());
  // The screen rectangles date from the last layout pass, so the movement since then is added by
  // hand.
  const Vec2 moved = anchored - c->laidOutAnchoredPosition();
  RectF b(low.x + moved.x, low.y + moved.y, size.x, size.y);
  // Content smaller than the view counts as view-sized, grown about its pivot.
  const Vec2 view = ViewSize();
  const Vec2 pivot = c->m_pivot;
  if (b.width < view.x) {
    b.x -= (view.x - b.width) * pivot.x;
    b.width = view.x;
  }
  if (b.height < view.y) {
    // With pivot 1 (top), content 60 high resting at y 40 in a view of 100 becomes y 0, height
    // 100, so it counts as in place.
    b.y -= (view.y - b.height) * pivot.y;
    b.height = view.y;
  }
  return b;
}

Vec2 ScrollRect::Offset(Vec2 anchored) const {
  if (m_movementType == MovementType::Unrestricted) return {};
  const RectF b = ContentBounds(anchored);
  const Vec2 view = ViewSize();
  Vec2 o;
  // A low edge above 0 or a high edge short of the view leaves a gap, and the offset closes it: x
  // at 20 gives -20. Bounds are at least view-sized, so moving one edge home does not open the
  // other.
  if (m_horizontal) {
    if (b.x > 0)
      o.x = -b.x;
    else if (b.xMax() < view.x)
      o.x = view.x - b.xMax();
  }
  if (m_vertical) {
    if (b.y > 0)
      o.y = -b.y;
    else if (b.yMax() < view.y)
      o.y = view.y - b.yMax();
  }
  return o;
}

Vec2 ScrollRect::overshoot() const {
  return Offset(contentPosition());
}

Vec2 ScrollRect::contentPosition() const {
  RectTransform* c = m_content.get();
  return c ? c->m_anchoredPosition : Vec2();
}

void ScrollRect::SetContentPosition(Vec2 p) {
  RectTransform* c = m_content.get();
  if (!c) return;
  // An axis that does not scroll keeps its present value, whatever the caller computed.
  if (!m_horizontal) p.x = c->m_anchoredPosition.x;
  if (!m_vertical) p.y = c->m_anchoredPosition.y;
  c->m_anchoredPosition = p;
}

Vec2 ScrollRect::LeadingInset() const {
  RectTransform* c = m_content.get();
  if (!c) return {};
  const RectF ps = c->screenRect();
  Vec2 inset(1e30f, 1e30f);
  Node* n = c->node();
  for (int i = 0; i < n->childCount(); ++i) {
    Node* child = n->child(i);
    auto* rt = child->activeSelf() ? child->GetBehaviour<RectTransform>() : nullptr;
    if (!rt) continue;
    const RectF cs = rt->screenRect();
    // Gaps run from the content's left and top edges; the smallest over the active children is the
    // inset.
    const Vec2 gap = ToViewUnits(Vec2(cs.x - ps.x, ps.yMax() - cs.yMax()));
    inset = Vec2(std::min(inset.x, gap.x), std::min(inset.y, gap.y));
  }
  return inset.x < 1e30f ? Vec2(std::max(0.0f, inset.x), std::max(0.0f, inset.y)) : Vec2();
}

// The anchored position that puts the child nearest the viewport's top (or left) edge there,
// as far from the edge as the first child sits from the content's, kept within the edges.
Vec2 ScrollRect::SnapTarget(Vec2 position) const {
  RectTransform* c = m_content.get();
  if (!c) return position;
  const RectF b = ContentBounds(position);
  const Vec2 view = ViewSize();
  const Vec2 inset = LeadingInset();
  Vec2 best = position;
  float bestDistance = 1e30f;
  Node* n = c->node();
  for (int i = 0; i < n->childCount(); ++i) {
    Node* child = n->child(i);
    auto* rt = child->activeSelf() ? child->GetBehaviour<RectTransform>() : nullptr;
    if (!rt) continue;
    const RectF cs = rt->screenRect(), ps = c->screenRect();
    // Horizontally the child's left edge, vertically its top, both measured from the content's
    // lower left corner.
    const Vec2 rel = ToViewUnits(Vec2(cs.x - ps.x, cs.yMax() - ps.y));
    // Moving the content by d puts this child's top (left) edge at b + rel + d.
    Vec2 d;
    // With a view 300 high, inset 10, content at -200 and a child top at 480, the top shows at 280
    // and d is 10.
    if (m_vertical) d.y = view.y - inset.y - (b.y + rel.y);
    if (m_horizontal) d.x = inset.x - (b.x + rel.x);
    const float distance = std::fabs(d.x) + std::fabs(d.y);
    if (distance < bestDistance) {
      bestDistance = distance;
      best = position + d;
    }
  }
  // Children near the end may not be able to reach the leading edge, so the target is pulled back
  // within the limits.
  return best + Offset(best);
}

void ScrollRect::Update() {
  RectTransform* c = m_content.get();
  if (!c) return;
  const float dt = Time::deltaTime();
  // A frame without time moves nothing, and the drag velocity below divides by dt.
  if (dt <= 0) return;
  Vec2 pos = c->m_anchoredPosition;
  if (!m_dragging) {
    const Vec2 offset = Offset(pos);
    // Snapping starts once the content is slow and inside the edges. It then lasts until a drag or
    // the wheel clears it.
    const bool settle = m_snap && std::fabs(m_velocity.x) + std::fabs(m_velocity.y) < 150 &&
                        offset.x == 0 && offset.y == 0;
    if (settle) m_snapping = true;
    const Vec2 snap = m_snapping ? SnapTarget(pos) : pos;
    float* p[2] = {&pos.x, &pos.y};
    float* v[2] = {&m_velocity.x, &m_velocity.y};
    const float o[2] = {offset.x, offset.y}, target[2] = {snap.x, snap.y};
    const bool axis[2] = {m_horizontal, m_vertical};
    // The first case that fits wins on each axis: spring back from beyond an edge, then snap, then
    // coast. Raising the rate to the power dt makes the slowing independent of the frame rate: at
    // 0.25, half a second halves the velocity.
    for (int k = 0; k < 2; ++k) {
      if (!axis[k]) continue;
      if (m_movementType == MovementType::Elastic && o[k] != 0) {
        if (std::fabs(o[k]) < 0.01f) {
          *p[k] += o[k];
          *v[k] = 0;
        } else {
          *p[k] = SmoothDamp(*p[k], *p[k] + o[k], *v[k], m_elasticity, dt);
        }
      } else if (m_snapping) {
        *p[k] = SmoothDamp(*p[k], target[k], *v[k], 0.12f, dt);
      } else if (m_inertia) {
        *v[k] *= std::pow(m_decelerationRate, dt);
        if (std::fabs(*v[k]) < 1) *v[k] = 0;
        *p[k] += *v[k] * dt;
      } else {
        *v[k] = 0;
      }
    }
    if (m_movementType == MovementType::Clamped) pos += Offset(pos);
    if (pos != c->m_anchoredPosition) c->m_anchoredPosition = pos;
  } else if (m_inertia) {
    const Vec2 moved = (pos - m_prevPosition) / dt;
    // A running average, with weight 0.2 for a frame of 0.02 s, so one jerky frame counts little
    // and a finger held still before release lets the speed fade.
    m_velocity = Vec2::Lerp(m_velocity, moved, std::min(1.0f, dt * 10));
  }
  m_prevPosition = pos;
}

void ScrollRect::OnBeginDrag(const PointerEventData& e) {
  m_dragging = true;
  m_snapping = false;
  m_velocity = {};
  m_pointerStart = ToViewUnits(e.position);
  m_contentStart = contentPosition();
  m_prevPosition = m_contentStart;
}

void ScrollRect::OnDrag(const PointerEventData& e) {
  if (!m_dragging || !m_content) return;
  // Measured from the start of the drag rather than added up per event, so the rubber resistance
  // below does not compound.
  const Vec2 delta = ToViewUnits(e.position) - m_pointerStart;
  Vec2 pos = m_contentStart + delta;
  const Vec2 offset = Offset(pos);
  pos += offset;
  if (m_movementType == MovementType::Elastic) {
    const Vec2 view = ViewSize();
    // Position plus offset lies at the edge; the offset points back inside, so subtracting the
    // reduced amount leaves the content a little beyond it. In a view of 100, a pull of 100 too
    // far shows about 35.
    if (offset.x != 0) pos.x -= RubberDelta(offset.x, view.x);
    if (offset.y != 0) pos.y -= RubberDelta(offset.y, view.y);
  }
  SetContentPosition(pos);
}

void ScrollRect::OnEndDrag(const PointerEventData&) {
  // The velocity gathered while dragging is kept, and Update coasts on it from the next frame.
  m_dragging = false;
}

void ScrollRect::OnScroll(const PointerEventData& e) {
  if (!m_content) return;
  m_snapping = false;
  Vec2 delta = e.scrollDelta * m_scrollSensitivity;
  // The wheel turned away from the user shows what is above: the content moves down.
  delta.y = -delta.y;
  if (m_vertical && !m_horizontal) delta.x = 0;
  Vec2 pos = contentPosition() + delta;
  // The wheel stops at the edges even in elastic mode, without the stretch a drag allows.
  if (m_movementType == MovementType::Clamped || m_movementType == MovementType::Elastic)
    pos += Offset(pos);
  SetContentPosition(pos);
}

}  // namespace tl
