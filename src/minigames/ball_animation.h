#pragma once

#include <vector>

#include "minigames/glyph_object_animation.h"

namespace tl {

// A ball that flies, rolls, bounces off the head-up line and the sides (a limited number of
// times when asked) and, when it knows the other balls in play, collides with them.
class BallAnimation : public GlyphObjectAnimation {
  TL_BEHAVIOUR(BallAnimation)

 public:
  // World units per second before the play area's scale.
  Vec3 m_velocity{0, 1, 0};
  // Degrees per second about z.
  float m_rollSpeed = 0;
  // Negative: no limit. A corner bounce counts twice.
  int m_maxBoundsCollisions = -1;
  // The game's objects in play, or none for no collisions. Set at spawn by the game, which
  // outlives every object it spawns (it gives them all back before it is stopped).
  const std::vector<Ref<GlyphObjectAnimation>>* m_spawnedBalls = nullptr;

  template <class V>
  void VisitFields(V& v) {
    GlyphObjectAnimation::VisitFields(v);
    v.config("m_velocity", m_velocity);
    v.config("m_rollSpeed", m_rollSpeed);
    v.config("m_maxBoundsCollisions", m_maxBoundsCollisions);
    v.state("m_radius", m_radius);
    v.state("m_rotating", m_rotating);
    v.state("m_boundsCollisions", m_boundsCollisions);
  }

  void OnActivated() override;
  void UpdateScale(RectF camRect) override;
  void OnStep(float dt) override;
  void CheckBounds(RectF objRect, RectF camRect, float hudY) override;

  float radius() const { return m_radius; }
  int boundsCollisions() const { return m_boundsCollisions; }

 private:
  void Collide();
  void CollideWith(BallAnimation& other);

  float m_radius = 0;          // the smaller half size, refreshed with the size
  Ref<Node> m_rotating;        // the "Rotating" child, else the ball's own node
  int m_boundsCollisions = 0;  // bounces since activation
};

}  // namespace tl
