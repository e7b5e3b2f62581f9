#pragma once

#include <vector>

#include "minigames/hit_the_glyph.h"

namespace tl {

// Balloons rise from below the field; pop the ones that show the glyph. Templates are
// BalloonAnimation objects (others appear but do not move).
class BalloonsMiniGame : public HitTheGlyph {
  TL_BEHAVIOUR(BalloonsMiniGame)

 public:
  float m_meanMoveSpeed = 1;
  std::vector<Ref<GlyphObjectAnimation>> m_BalloonTemplates;

  template <class V>
  void VisitFields(V& v) {
    HitTheGlyph::VisitFields(v);
    v.config("m_meanMoveSpeed", m_meanMoveSpeed);
    v.config("m_BalloonTemplates", m_BalloonTemplates);
  }

  std::span<const Ref<GlyphObjectAnimation>> GetObjectTemplates() override {
    return m_BalloonTemplates;
  }
  Vec3 ChooseSpawnPos(Vec3 objExtents) override;
  void OnObjectSpawned(GlyphObjectAnimation* obj) override;
};

}  // namespace tl
