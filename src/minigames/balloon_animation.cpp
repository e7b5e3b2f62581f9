/*
 * Lifts a balloon every frame, turns it back at the side edges and finishes it once it is wholly
 * above the field.
 */
#include "minigames/balloon_animation.h"

#include "platform/platform.h"
#include "platform/random.h"

namespace tl {

TL_REGISTER_BEHAVIOUR(BalloonAnimation);

void BalloonAnimation::OnStep(float dt) {
  GlyphObjectAnimation::OnStep(dt);
  if (GameFinished()) {
    // A long remaining lifetime is cut to a random second at most; a balloon without one speeds up
    // towards the top edge.
    if (m_timeToUnspawn > 1)
      m_timeToUnspawn = Platform::Get().random->Range(0.0f, 1.0f);
    else if (m_timeToUnspawn < 0)
      m_velocity += Vec3{0, 9.8f, 0} * dt;
  }
  // A popped balloon keeps rising while its effect plays: the pop follows the string.
  node()->setLocalPosition(node()->localPosition() + m_velocity * (dt * m_scale));
}

void BalloonAnimation::CheckBounds(RectF objRect, RectF camRect, float /*hudY*/) {
  if (objRect.yMin() > camRect.yMax()) {
    if (m_onFinished) Finish();
  } else if (objRect.xMin() < camRect.xMin()) {
    if (m_velocity.x < 0) m_velocity.x = -m_velocity.x;
  } else if (objRect.xMax() > camRect.xMax()) {
    if (m_velocity.x > 0) m_velocity.x = -m_velocity.x;
  }
}

}  // namespace tl
