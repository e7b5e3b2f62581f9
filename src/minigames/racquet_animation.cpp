/*
 * Registers RacquetAnimation, which adds no logic of its own.
 */
#include "minigames/racquet_animation.h"

namespace tl {

TL_REGISTER_BEHAVIOUR(RacquetAnimation);

}  // namespace tl
