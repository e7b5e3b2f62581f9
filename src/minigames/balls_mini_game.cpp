/*
 * Starts balls just below the field, throws them upwards and hands them the bounce limit.
 */
#include "minigames/balls_mini_game.h"

#include "minigames/ball_animation.h"
#include "platform/platform.h"
#include "platform/random.h"

namespace tl {

TL_REGISTER_BEHAVIOUR(BallsMiniGame);

Vec3 BallsMiniGame::ChooseSpawnPos(Vec3 e) {
  Random& rng = *Platform::Get().random;
  // Keeping half a width from both sides stops a new ball from overlapping a side edge at once.
  const float x = rng.Range(m_camRect.xMin() + e.x, m_camRect.xMax() - e.x);
  return {x, m_camRect.yMin() - e.y, rng.Range(-5.0f, 0.0f)};
}

void BallsMiniGame::OnObjectSpawned(GlyphObjectAnimation* obj) {
  auto* ball = dynamic_cast<BallAnimation*>(obj);
  if (!ball) return;
  Throw(*ball, 1);
  ball->m_maxBoundsCollisions = m_maxBoundsCollisions;
}

}  // namespace tl
