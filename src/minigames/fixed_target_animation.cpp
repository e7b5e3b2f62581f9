#include "minigames/fixed_target_animation.h"

#include "platform/platform.h"
#include "platform/random.h"

namespace tl {

TL_REGISTER_BEHAVIOUR(FixedTargetAnimation);

namespace {
// Every target leaves within this many seconds of the end of the game.
constexpr float kEndLifetime = 0.25f;
}  // namespace

void FixedTargetAnimation::OnStep(float dt) {
  GlyphObjectAnimation::OnStep(dt);
  if (GameFinished() && (m_timeToUnspawn < 0 || m_timeToUnspawn > kEndLifetime))
    m_timeToUnspawn = Platform::Get().random->Range(0.0f, kEndLifetime);
}

}  // namespace tl
