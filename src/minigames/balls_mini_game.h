#pragma once

#include "minigames/ball_field_mini_game.h"

namespace tl {

// Balls thrown up from below the field bounce off the head-up line and the sides, and with
// collisions on, off each other. Templates are BallAnimation objects.
class BallsMiniGame : public BallFieldMiniGame {
  TL_BEHAVIOUR(BallsMiniGame)

 public:
  BallsMiniGame() : BallFieldMiniGame(false) {}

  // Handed to every ball at its spawn; negative: no limit.
  int m_maxBoundsCollisions = -1;

  template <class V>
  void VisitFields(V& v) {
    BallFieldMiniGame::VisitFields(v);
    v.config("m_maxBoundsCollisions", m_maxBoundsCollisions);
  }

  Vec3 ChooseSpawnPos(Vec3 objExtents) override;
  void OnObjectSpawned(GlyphObjectAnimation* obj) override;
};

}  // namespace tl
