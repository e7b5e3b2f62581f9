#pragma once

#include "minigames/ball_field_mini_game.h"

namespace tl {

// Balls dropped from above the middle of the field bounce off the sides and each other. A
// ball's bounce limit is its template's (pooled balls keep it). Templates are BallAnimation
// objects.
class SquashMiniGame : public BallFieldMiniGame {
  TL_BEHAVIOUR(SquashMiniGame)

 public:
  SquashMiniGame() : BallFieldMiniGame(true) {}

  Vec3 ChooseSpawnPos(Vec3 objExtents) override;
  void OnObjectSpawned(GlyphObjectAnimation* obj) override;
};

}  // namespace tl
