#pragma once

#include <span>
#include <vector>

#include "minigames/hit_the_glyph.h"

namespace tl {

class BallAnimation;

// What the two ball games share: balls thrown at a mean speed, rolling, optionally colliding,
// from the game's BallAnimation templates. The games differ in where a ball starts, which way
// it is thrown and whether it takes the game's bounce limit.
class BallFieldMiniGame : public HitTheGlyph {
 public:
  float m_meanMoveSpeed = 1;
  float m_maxRollSpeed = 90;  // degrees per second
  bool m_enableCollisions;
  std::vector<Ref<GlyphObjectAnimation>> m_BallTemplates;

  template <class V>
  void VisitFields(V& v) {
    HitTheGlyph::VisitFields(v);
    v.config("m_meanMoveSpeed", m_meanMoveSpeed);
    v.config("m_maxRollSpeed", m_maxRollSpeed);
    v.config("m_enableCollisions", m_enableCollisions);
    v.config("m_BallTemplates", m_BallTemplates);
  }

  std::span<const Ref<GlyphObjectAnimation>> GetObjectTemplates() override {
    return m_BallTemplates;
  }

 protected:
  // The games differ in their default: balls fly free, squash balls bump into each other.
  explicit BallFieldMiniGame(bool enableCollisions) : m_enableCollisions(enableCollisions) {}

  // Sideways speed, then up (verticalSign 1) or down (-1) speed, then roll, in that order of
  // random draws; and the balls it collides with.
  void Throw(BallAnimation& ball, float verticalSign);
};

}  // namespace tl
