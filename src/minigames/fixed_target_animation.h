#pragma once

#include "minigames/glyph_object_animation.h"

namespace tl {

// A target that stays where it appeared until it is hit or its lifetime runs out.
class FixedTargetAnimation : public GlyphObjectAnimation {
  TL_BEHAVIOUR(FixedTargetAnimation)

 public:
  template <class V>
  void VisitFields(V& v) {
    GlyphObjectAnimation::VisitFields(v);
  }

  void OnStep(float dt) override;
};

}  // namespace tl
