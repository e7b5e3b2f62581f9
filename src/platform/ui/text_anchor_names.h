/*
 * Lists the nine names of TextAnchor, upper row first, left to right.
 */
#pragma once

#include "platform/debug_overlay.h"
#include "platform/fields.h"

namespace tl {

TL_ENUM_NAMES(TextAnchor, UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight,
              LowerLeft, LowerCenter, LowerRight)

}  // namespace tl
