/*
 * Pulls a node's position, rotation and scale towards their targets like damped springs, once per
 * fixed step. The distance to a target becomes a force, the force changes a speed, damping reduces
 * it, and the node moves by the result. The lastSet values tell the animator's own writes from
 * those of other code, whose changes become the new targets. The first reset takes the targets
 * from the node, and must come before a target is set.
 */
#include "motion/transform_animation.h"

#include <algorithm>
#include <cmath>

#include "platform/node.h"
#include "platform/time.h"

namespace tl {

TL_REGISTER_BEHAVIOUR(TransformAnimation);

void TransformAnimation::EnsureReset() {
  // A setter may run before Awake. Resetting here first keeps Awake from overwriting the target
  // just set.
  if (!m_reset) Reset();
}

void TransformAnimation::setPosition(Vec2 p) {
  EnsureReset();
  targetPosition.x = p.x;
  targetPosition.y = p.y;
}

void TransformAnimation::setRotation(float degrees) {
  EnsureReset();
  targetAngle = degrees;
  targetRotation = Quat::AboutZ(degrees);
}

void TransformAnimation::setScale(Vec2 s) {
  EnsureReset();
  targetScale.x = s.x;
  targetScale.y = s.y;
}

void TransformAnimation::Reset() {
  Node* n = node();
  // m_reset stays false without a node, so a later call tries again.
  if (!n) return;
  m_reset = true;
  targetPosition = lastSetPosition = n->localPosition();
  targetRotation = lastSetRotation = n->localRotation();
  targetScale = lastSetScale = n->localScale();
  velocity = Vec3();
  angularSpeed = 0;
  scaleVelocity = Vec3();
  n->setHasChanged(false);
}

void TransformAnimation::Awake() {
  EnsureReset();
}

bool TransformAnimation::isMoving() const {
  // A node racing through its target still counts as moving, although its distance is small at
  // that moment.
  if (velocity.magnitude() > 0.5f) return true;
  return node() && Vec3::Distance(node()->localPosition(), targetPosition) > 0.1f;
}

bool TransformAnimation::isScaling() const {
  if (scaleVelocity.magnitude() > 0.1f) return true;
  return node() && Vec3::Distance(node()->localScale(), targetScale) > 0.1f;
}

bool TransformAnimation::isInTargetRange(float radius) const {
  return node() && (targetPosition - node()->localPosition()).sqrMagnitude() <= radius * radius;
}

Vec3 TransformAnimation::GetForce(Vec3 distance, ForceType type) {
  if (type == ForceType::Linear) return distance;
  // Shapes the length and keeps the direction: with Square, a distance of (3, 4, 0) is 5 long and
  // gives a force of 25, or (15, 20, 0).
  return distance.normalized() * GetForce(distance.magnitude(), type);
}

float TransformAnimation::GetForce(float distance, ForceType type) {
  switch (type) {
    case ForceType::Linear:
      return distance;
    case ForceType::Square:
      return distance * distance;
    case ForceType::SquareRoot:
      return std::sqrt(distance);
    case ForceType::Log:
      return std::log(distance + 1);
    case ForceType::InvDist:
      // This force grows as the target nears; the 0.1 limits it to 10 at distance 0.
      return 1 / (distance + 0.1f);
  }
  return 0;
}

void TransformAnimation::FixedUpdate() {
  Node* n = node();
  if (!n) return;
  const float dt = Time::fixedDeltaTime();

  // Whoever else moved the node decides where it rests now; the speed carries over.
  if (n->hasChanged()) {
    // Each part is compared by itself, so turning the node from outside leaves the targets for
    // position and scale alone.
    if (n->localPosition() != lastSetPosition)
      lastSetPosition = targetPosition = n->localPosition();
    if (n->localRotation() != lastSetRotation)
      lastSetRotation = targetRotation = n->localRotation();
    if (n->localScale() != lastSetScale) lastSetScale = targetScale = n->localScale();
  }

  Vec3 position = n->localPosition();
  velocity += GetForce(targetPosition - position, force) * stiffness * dt;
  // Square drag grows with speed: at speed 10, dt 0.02 and damping 1 it takes off 20%, where the
  // other branch takes 2%. The limit of 1 lets heavy damping stop the node but not reverse it.
  if (dragForce == DragForceType::Square)
    velocity *= 1 - std::min(velocity.magnitude() * dt * damping, 1.0f);
  else
    velocity *= 1 - std::min(dt * damping, 1.0f);
  // Uses the speed just updated, which keeps a spring steadier than stepping with the old one.
  position += velocity * dt;
  n->setLocalPosition(position);
  lastSetPosition = position;

  Quat rotation = n->localRotation();
  float angle = Quat::Angle(rotation, targetRotation);
  angularSpeed += dt * angularStiffness * GetForce(angle, angularForce);
  angularSpeed *= 1 - std::min(dt * angularDamping, 1.0f);
  // angularSpeed carries no direction; that comes from the two rotations.
  rotation = Quat::RotateTowards(rotation, targetRotation, dt * angularSpeed);
  n->setLocalRotation(rotation);
  lastSetRotation = rotation;

  Vec3 scale = n->localScale();
  scaleVelocity += GetForce(targetScale - scale, scaleForce) * scaleStiffness * dt;
  scaleVelocity *= 1 - std::min(dt * scaleDamping, 1.0f);
  scale += scaleVelocity * dt;
  n->setLocalScale(scale);
  lastSetScale = scale;

  // Cleared after the writes above, so that at the next step the flag stands for changes made
  // since.
  n->setHasChanged(false);
}

}  // namespace tl
