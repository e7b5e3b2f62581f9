#pragma once

#include "platform/behaviour.h"
#include "platform/fields.h"
#include "platform/math.h"

namespace tl {

// Moves its node at constant speed, in x and y only, towards a point in its parent's space,
// once per fixed physics step. Callers write m_target directly; writing m_origin into it sends
// the node back to where it started.
class TargetAnimation : public Behaviour {
  TL_BEHAVIOUR(TargetAnimation)
 public:
  // Units per second.
  float m_speed = 1;
  // The node's local position when the animator was created.
  Vec3 m_origin;
  Vec3 m_target;

  template <class V>
  void VisitFields(V& v) {
    v.config("m_speed", m_speed);
    v.state("m_origin", m_origin);
    v.state("m_target", m_target);
  }

  bool isMoving() const;

  void Awake() override;
  void FixedUpdate() override;
};

}  // namespace tl
