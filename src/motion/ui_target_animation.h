#pragma once

#include "platform/behaviour.h"
#include "platform/fields.h"
#include "platform/math.h"

namespace tl {

class RectTransform;

// Moves its node towards the world point under the centre of a UI rectangle, at constant speed
// in x and y (as TargetAnimation does) or, with a negative speed, onto it at once, once per
// fixed physics step. It works alone: nothing else sets its goal.
class UITargetAnimation : public Behaviour {
  TL_BEHAVIOUR(UITargetAnimation)

 public:
  // Units per second; negative: jump onto the goal, z included.
  float m_speed = -1;
  // The goal's rectangle; none: the world origin.
  Ref<RectTransform> m_Target;

  template <class V>
  void VisitFields(V& v) {
    v.config("m_speed", m_speed);
    v.config("m_Target", m_Target);
  }

  // The centre of the target's rectangle on the screen as a point of the main view's world;
  // the zero vector without a target or a main view.
  Vec3 GetTargetPosition() const;
  bool isMoving() const;

  void Awake() override;
  void FixedUpdate() override;
};

}  // namespace tl
