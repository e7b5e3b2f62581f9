/*
 * Flies a ball, rolls its picture and turns its velocity at other balls, the head-up line and the
 * side edges. The base class's Update calls OnStep, which moves the ball and settles its
 * collisions, and then CheckBounds, so bounces work on the velocity the collisions left. Both
 * treat the ball as a circle of m_radius, which must therefore follow the node's scale.
 */
#include "minigames/ball_animation.h"

#include <cfloat>

#include "platform/platform.h"
#include "platform/random.h"

namespace tl {

TL_REGISTER_BEHAVIOUR(BallAnimation);

namespace {
constexpr Vec3 kGravity{0, -9.8f, 0};
}

void BallAnimation::OnActivated() {
  GlyphObjectAnimation::OnActivated();
  const Vec3 e = GetExtents();
  m_radius = std::min(e.x, e.y);
  Node* rolling = nullptr;
  for (int i = 0; i < node()->childCount() && !rolling; ++i)
    if (node()->child(i)->name() == "Rotating") rolling = node()->child(i);
  m_rotating = rolling ? rolling : node();
  m_boundsCollisions = 0;
}

void BallAnimation::UpdateScale(RectF camRect) {
  GlyphObjectAnimation::UpdateScale(camRect);
  const Vec3 e = GetExtents();
  m_radius = std::min(e.x, e.y);
}

void BallAnimation::OnStep(float dt) {
  GlyphObjectAnimation::OnStep(dt);
  if (!isActiveAndVisible()) return;  // a touched ball waits, hidden, for its effect
  // After the game a ball with more than a second left draws a time of at most one, so it draws
  // only once; a ball without a lifetime falls instead.
  if (GameFinished()) {
    if (m_timeToUnspawn > 1)
      m_timeToUnspawn = Platform::Get().random->Range(0.0f, 1.0f);
    else if (m_timeToUnspawn < 0)
      m_velocity += kGravity * dt;
  }
  node()->setLocalPosition(node()->localPosition() + m_velocity * (dt * m_scale));
  if (m_rollSpeed != 0)
    if (Node* r = m_rotating.get()) r->setLocalAngleZ(r->localAngleZ() + m_rollSpeed * dt);
  Collide();
}

void BallAnimation::Collide() {
  if (!m_spawnedBalls) return;
  const auto& balls = *m_spawnedBalls;
  int i = -1;
  for (int k = 0; k < int(balls.size()) && i < 0; ++k)
    if (balls[size_t(k)].get() == this) i = k;
  // Each pair meets once a frame: only the later ball of the list looks at the earlier ones.
  for (int j = i; j >= 0; --j) {
    // The walk starts at the ball itself, which CollideWith turns away because the distance is
    // zero.
    auto* other = dynamic_cast<BallAnimation*>(balls[size_t(j)].get());
    if (other && other->isActiveAndVisible()) CollideWith(*other);
  }
}

void BallAnimation::CollideWith(BallAnimation& other) {
  const Vec3 a = node()->localPosition(), b = other.node()->localPosition();
  const Vec2 d{b.x - a.x, b.y - a.y};
  const float s = d.x * d.x + d.y * d.y;
  const float reach = m_radius + other.m_radius;
  if (s >= reach * reach || s <= FLT_MIN) return;
  const float p1 = m_velocity.x * d.x + m_velocity.y * d.y;
  const float p2 = other.m_velocity.x * d.x + other.m_velocity.y * d.y;
  if (p1 <= 0 && p2 >= 0) return;  // moving apart: no deflection even while overlapping
  const float m1 = m_radius * m_radius, m2 = other.m_radius * other.m_radius;
  // p1 and p2 still carry the length of d, so dividing by its square settles both factors. Equal
  // balls swap speeds along d: with d (0.5, 0) and speeds 2 and 0, k1 is -1, k2 is 1 and n is (2,
  // 0), which leaves 0 and 2.
  const Vec2 n{d.x / s, d.y / s};
  const float k1 = (p1 * (m1 - m2) + 2 * m2 * p2) / (m1 + m2) - p1;
  const float k2 = (2 * m1 * p1 + p2 * (m2 - m1)) / (m1 + m2) - p2;
  m_velocity += Vec3{n.x * k1, n.y * k1, 0};
  other.m_velocity += Vec3{n.x * k2, n.y * k2, 0};
}

void BallAnimation::CheckBounds(RectF objRect, RectF camRect, float hudY) {
  const Vec3 v = m_velocity;
  // The velocity tests spare a ball that starts just outside an edge and is heading in.
  const bool leaving = (objRect.yMax() < camRect.yMin() && v.y < 0) ||
                       (objRect.yMin() > camRect.yMax() && v.y > 0) ||
                       (objRect.xMax() < camRect.xMin() && v.x < 0) ||
                       (objRect.xMin() > camRect.xMax() && v.x > 0);
  if (leaving) {
    if (m_onFinished) Finish();
    return;
  }
  // A corner can take the count one past the limit, hence >=. From then on the ball flies out
  // through the edges.
  if (m_maxBoundsCollisions >= 0 && m_boundsCollisions >= m_maxBoundsCollisions) return;
  const Vec3 p = node()->localPosition();
  const float r = m_radius;
  // The roll turns with the bounce so the ball keeps rolling along the wall it meets.
  if (p.y + r > hudY && m_velocity.y > 0) {
    if (m_velocity.y * m_rollSpeed * m_velocity.x < 0) m_rollSpeed = -m_rollSpeed;
    // Only the velocity turns; the sign test keeps a ball that still overlaps the line next frame
    // from turning back.
    m_velocity.y = -m_velocity.y;
    ++m_boundsCollisions;
  }
  if ((p.x - r < camRect.xMin() && m_velocity.x < 0) ||
      (p.x + r > camRect.xMax() && m_velocity.x > 0)) {
    if (m_rollSpeed * m_velocity.x * m_velocity.y > 0) m_rollSpeed = -m_rollSpeed;
    m_velocity.x = -m_velocity.x;
    ++m_boundsCollisions;
  }
}

}  // namespace tl
