/*
 * Rests at first, because the target starts as the node's own position, then steps towards
 * whatever m_target holds on each fixed update.
 */
#include "motion/target_animation.h"

#include "motion/step_towards.h"
#include "platform/node.h"
#include "platform/time.h"

namespace tl {

TL_REGISTER_BEHAVIOUR(TargetAnimation);

void TargetAnimation::Awake() {
  m_origin = m_target = node()->localPosition();
}

bool TargetAnimation::isMoving() const {
  return node() && !StepTowards::Arrived(node()->localPosition(), m_target);
}

void TargetAnimation::FixedUpdate() {
  Node* n = node();
  const Vec3 p = n->localPosition();
  // Skips the write once within the arrival distance, so a resting node is left untouched.
  if (StepTowards::Arrived(p, m_target)) return;
  n->setLocalPosition(StepTowards::Move(p, m_target, m_speed * Time::fixedDeltaTime()));
}

}  // namespace tl
