#pragma once

#include "platform/behaviour.h"
#include "platform/fields.h"
#include "platform/math.h"

namespace tl {

// How a spring's pull grows with the remaining distance d.
enum class ForceType : int { Linear = 0, Square = 1, SquareRoot = 2, Log = 3, InvDist = 4 };
TL_ENUM_NAMES(ForceType, Linear, Square, SquareRoot, Log, InvDist)

// How the position drag grows with the speed.
enum class DragForceType : int { Linear = 0, Square = 1 };
TL_ENUM_NAMES(DragForceType, Linear, Square)

// Moves its node's local position, rotation and scale towards targets by springs with drag,
// once per fixed physics step, so the motion does not depend on the frame rate. Callers set a
// target and poll isMoving(); anyone else who writes the node's transform moves the target
// there too, so the spring never drags the node back to where it was before.
class TransformAnimation : public Behaviour {
  TL_BEHAVIOUR(TransformAnimation)
 public:
  ForceType force = ForceType::Linear;
  float stiffness = 5;
  DragForceType dragForce = DragForceType::Linear;
  float damping = 5;
  ForceType angularForce = ForceType::Linear;
  float angularStiffness = 5;
  float angularDamping = 5;
  ForceType scaleForce = ForceType::Linear;
  float scaleStiffness = 5;
  float scaleDamping = 5;

  // Units per second.
  Vec3 velocity;
  // Degrees per second.
  float angularSpeed = 0;
  Vec3 scaleVelocity;

  template <class V>
  void VisitFields(V& v) {
    v.config("force", force);
    v.config("stiffness", stiffness);
    v.config("dragForce", dragForce);
    v.config("damping", damping);
    v.config("angularForce", angularForce);
    v.config("angularStiffness", angularStiffness);
    v.config("angularDamping", angularDamping);
    v.config("scaleForce", scaleForce);
    v.config("scaleStiffness", scaleStiffness);
    v.config("scaleDamping", scaleDamping);
    v.state("targetPosition", targetPosition);
    v.state("velocity", velocity);
    v.state("targetAngle", targetAngle);
    v.state("targetRotation", targetRotation);
    v.state("angularSpeed", angularSpeed);
    v.state("targetScale", targetScale);
    v.state("scaleVelocity", scaleVelocity);
    v.state("lastSetPosition", lastSetPosition);
    v.state("lastSetRotation", lastSetRotation);
    v.state("lastSetScale", lastSetScale);
  }

  // Target position in x and y; writing it keeps the target's z.
  Vec2 position() const { return targetPosition.xy(); }
  void setPosition(Vec2 p);
  // Target angle in degrees about the z axis.
  float rotation() const { return targetAngle; }
  void setRotation(float degrees);
  // Target scale in x and y; writing it keeps the target's z.
  Vec2 scale() const { return targetScale.xy(); }
  void setScale(Vec2 s);

  // Stops the node where it stands: the targets become its current transform and every speed
  // zero.
  void Reset();

  bool isMoving() const;
  // Rotation is never reported as motion: callers wait for the position only.
  bool isRotating() const { return false; }
  bool isScaling() const;
  bool isInTargetRange(float radius) const;

  // The pull of a spring for a distance vector: the vector itself for Linear, otherwise its
  // direction (zero for a vanishing distance) times the scalar law.
  static Vec3 GetForce(Vec3 distance, ForceType type);
  static float GetForce(float distance, ForceType type);

  void Awake() override;
  void FixedUpdate() override;

 private:
  // Until the first Reset the targets do not describe the node; a target set on a copy before
  // it is first activated must survive that activation.
  void EnsureReset();

  Vec3 targetPosition;
  float targetAngle = 0;
  Quat targetRotation;
  Vec3 targetScale{1, 1, 1};
  Vec3 lastSetPosition;
  Quat lastSetRotation;
  Vec3 lastSetScale{1, 1, 1};
  bool m_reset = false;
};

}  // namespace tl
