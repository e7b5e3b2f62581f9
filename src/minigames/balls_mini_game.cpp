#include "minigames/balls_mini_game.h"

#include "minigames/ball_animation.h"
#include "platform/platform.h"
#include "platform/random.h"

namespace tl {

TL_REGISTER_BEHAVIOUR(BallsMiniGame);

Vec3 BallsMiniGame::ChooseSpawnPos(Vec3 e) {
  Random& rng = *Platform::Get().random;
  const float x = rng.Range(m_camRect.xMin() + e.x, m_camRect.xMax() - e.x);
  return {x, m_camRect.yMin() - e.y, rng.Range(-5.0f, 0.0f)};
}

void BallsMiniGame::OnObjectSpawned(GlyphObjectAnimation* obj) {
  auto* ball = dynamic_cast<BallAnimation*>(obj);
  if (!ball) return;
  Random& rng = *Platform::Get().random;
  ball->m_velocity.x = rng.Range(-0.85f, 0.85f) * m_meanMoveSpeed;
  ball->m_velocity.y = (1 + rng.Range(-0.1f, 0.1f)) * m_meanMoveSpeed;
  ball->m_rollSpeed = rng.Range(-1.0f, 1.0f) * m_maxRollSpeed;
  ball->m_spawnedBalls = m_enableCollisions ? &m_spawnedGlyphs : nullptr;
  ball->m_maxBoundsCollisions = m_maxBoundsCollisions;
}

}  // namespace tl
