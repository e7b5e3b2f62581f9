#include "motion/target_animation.h"

#include <algorithm>
#include <cmath>

#include "platform/node.h"
#include "platform/time.h"

namespace tl {

TL_REGISTER_BEHAVIOUR(TargetAnimation);

namespace {
// Closer than this in x and y counts as arrived (0.001 units).
constexpr float kArrivedSqr = 0.000001f;
}  // namespace

void TargetAnimation::Awake() {
  m_origin = m_target = node()->localPosition();
}

bool TargetAnimation::isMoving() const {
  return node() && (m_target.xy() - node()->localPosition().xy()).sqrMagnitude() > kArrivedSqr;
}

void TargetAnimation::FixedUpdate() {
  Node* n = node();
  Vec3 p = n->localPosition();
  Vec2 v = m_target.xy() - p.xy();
  float sqr = v.sqrMagnitude();
  if (sqr <= kArrivedSqr) return;
  // A negative speed would push the node away for ever; it stands still instead.
  float step = std::max(m_speed * Time::fixedDeltaTime(), 0.0f);
  float distance = std::sqrt(sqr);
  if (distance <= step) {
    p.x = m_target.x;
    p.y = m_target.y;
  } else {
    p.x += v.x / distance * step;
    p.y += v.y / distance * step;
  }
  n->setLocalPosition(p);
}

}  // namespace tl
