#pragma once

#include <vector>

#include "minigames/hit_the_glyph.h"

namespace tl {

// Balls thrown up from below the field bounce off the head-up line and the sides, and with
// collisions on, off each other. Templates are BallAnimation objects.
class BallsMiniGame : public HitTheGlyph {
  TL_BEHAVIOUR(BallsMiniGame)

 public:
  int m_maxBoundsCollisions = -1;
  float m_meanMoveSpeed = 1;
  float m_maxRollSpeed = 90;  // degrees per second
  bool m_enableCollisions = false;
  std::vector<Ref<GlyphObjectAnimation>> m_BallTemplates;

  template <class V>
  void VisitFields(V& v) {
    HitTheGlyph::VisitFields(v);
    v.config("m_maxBoundsCollisions", m_maxBoundsCollisions);
    v.config("m_meanMoveSpeed", m_meanMoveSpeed);
    v.config("m_maxRollSpeed", m_maxRollSpeed);
    v.config("m_enableCollisions", m_enableCollisions);
    v.config("m_BallTemplates", m_BallTemplates);
  }

  std::span<const Ref<GlyphObjectAnimation>> GetObjectTemplates() override {
    return m_BallTemplates;
  }
  Vec3 ChooseSpawnPos(Vec3 objExtents) override;
  void OnObjectSpawned(GlyphObjectAnimation* obj) override;
};

}  // namespace tl
