#pragma once

#include "minigames/glyph_object_animation.h"

namespace tl {

// The squash game's racquet: an object of the game that behaves as any other.
class RacquetAnimation : public GlyphObjectAnimation {
  TL_BEHAVIOUR(RacquetAnimation)

 public:
  template <class V>
  void VisitFields(V& v) {
    GlyphObjectAnimation::VisitFields(v);
  }
};

}  // namespace tl
