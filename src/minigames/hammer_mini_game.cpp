/*
 * Picks a random place inside the safe margins for each new target and does nothing further on
 * spawning.
 */
#include "minigames/hammer_mini_game.h"

#include "platform/platform.h"
#include "platform/random.h"

namespace tl {

TL_REGISTER_BEHAVIOUR(HammerMiniGame);

Vec3 HammerMiniGame::ChooseSpawnPos(Vec3 /*objExtents*/) {
  Random& rng = *Platform::Get().random;
  // The object's extents are ignored, so the margin has to cover half its size.
  const Vec2 m = m_safeMargin;
  const float x = rng.Range(m_camRect.xMin() + m.x, m_camRect.xMax() - m.x);
  const float y = rng.Range(m_camRect.yMin() + m.y, m_hudY - m.y);
  return {x, y, rng.Range(-5.0f, 0.0f)};
}

void HammerMiniGame::OnObjectSpawned(GlyphObjectAnimation* /*obj*/) {}

}  // namespace tl
