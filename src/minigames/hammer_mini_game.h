#pragma once

#include <vector>

#include "minigames/hit_the_glyph.h"

namespace tl {

// Targets pop up at random places of the field and wait there for their lifetime. Templates
// are FixedTargetAnimation objects.
class HammerMiniGame : public HitTheGlyph {
  TL_BEHAVIOUR(HammerMiniGame)

 public:
  // Kept clear at the field's sides (x) and at its bottom and under the head-up panel (y).
  Vec2 m_safeMargin;
  std::vector<Ref<GlyphObjectAnimation>> m_TargetTemplates;

  template <class V>
  void VisitFields(V& v) {
    HitTheGlyph::VisitFields(v);
    v.config("m_safeMargin", m_safeMargin);
    v.config("m_TargetTemplates", m_TargetTemplates);
  }

  std::span<const Ref<GlyphObjectAnimation>> GetObjectTemplates() override {
    return m_TargetTemplates;
  }
  Vec3 ChooseSpawnPos(Vec3 objExtents) override;
  void OnObjectSpawned(GlyphObjectAnimation* obj) override;
};

}  // namespace tl
