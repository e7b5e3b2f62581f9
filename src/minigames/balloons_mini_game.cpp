/*
 * Places each balloon just below the field and gives it a mostly upward velocity that varies
 * around the mean speed.
 */
#include "minigames/balloons_mini_game.h"

#include "minigames/balloon_animation.h"
#include "platform/platform.h"
#include "platform/random.h"

namespace tl {

TL_REGISTER_BEHAVIOUR(BalloonsMiniGame);

Vec3 BalloonsMiniGame::ChooseSpawnPos(Vec3 e) {
  Random& rng = *Platform::Get().random;
  const float x = rng.Range(m_camRect.xMin() + e.x, m_camRect.xMax() - e.x);
  // The top of the balloon touches the field's lower edge: with yMin -5 and a half height of 0.5
  // it starts at -5.5.
  return {x, m_camRect.yMin() - e.y, rng.Range(-5.0f, 0.0f)};
}

void BalloonsMiniGame::OnObjectSpawned(GlyphObjectAnimation* obj) {
  auto* balloon = dynamic_cast<BalloonAnimation*>(obj);
  if (!balloon) return;
  Random& rng = *Platform::Get().random;
  balloon->m_velocity.x = rng.Range(-0.1f, 0.1f) * m_meanMoveSpeed;
  balloon->m_velocity.y = (1 + rng.Range(-0.1f, 0.1f)) * m_meanMoveSpeed;
}

}  // namespace tl
