#pragma once

#include "minigames/glyph_object_animation.h"

namespace tl {

// A balloon that rises, drifts sideways off the side edges and leaves through the top.
class BalloonAnimation : public GlyphObjectAnimation {
  TL_BEHAVIOUR(BalloonAnimation)

 public:
  // World units per second before the play area's scale.
  Vec3 m_velocity{0, 1, 0};

  template <class V>
  void VisitFields(V& v) {
    GlyphObjectAnimation::VisitFields(v);
    v.config("m_velocity", m_velocity);
  }

  void OnStep(float dt) override;
  void CheckBounds(RectF objRect, RectF camRect, float hudY) override;
};

}  // namespace tl
