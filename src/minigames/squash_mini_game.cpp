/*
 * Places new objects above the field and throws those that are balls.
 */
#include "minigames/squash_mini_game.h"

#include "minigames/ball_animation.h"
#include "platform/platform.h"
#include "platform/random.h"

namespace tl {

TL_REGISTER_BEHAVIOUR(SquashMiniGame);

Vec3 SquashMiniGame::ChooseSpawnPos(Vec3 e) {
  // Half the object's height above the top edge, so it starts just outside.
  return {0, m_camRect.yMax() + e.y, Platform::Get().random->Range(-5.0f, 0.0f)};
}

void SquashMiniGame::OnObjectSpawned(GlyphObjectAnimation* obj) {
  if (auto* ball = dynamic_cast<BallAnimation*>(obj)) Throw(*ball, -1);
}

}  // namespace tl
