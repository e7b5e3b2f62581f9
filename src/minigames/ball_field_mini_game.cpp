/*
 * Gives a ball its random velocity and roll around the game's configured speeds.
 */
#include "minigames/ball_field_mini_game.h"

#include "minigames/ball_animation.h"
#include "platform/platform.h"
#include "platform/random.h"

namespace tl {

void BallFieldMiniGame::Throw(BallAnimation& ball, float verticalSign) {
  Random& rng = *Platform::Get().random;
  ball.m_velocity.x = rng.Range(-0.85f, 0.85f) * m_meanMoveSpeed;
  // A mean speed of 2 gives between 1.8 and 2.2, so the sign holds.
  ball.m_velocity.y = verticalSign * (1 + rng.Range(-0.1f, 0.1f)) * m_meanMoveSpeed;
  ball.m_rollSpeed = rng.Range(-1.0f, 1.0f) * m_maxRollSpeed;
  ball.m_spawnedBalls = m_enableCollisions ? &m_spawnedGlyphs : nullptr;
}

}  // namespace tl
