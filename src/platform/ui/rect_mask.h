#pragma once

#include "platform/behaviour.h"

namespace tl {

// Clips the node's descendants to its rectangle, for drawing and for touches (a scroll view's
// viewport, a dropdown's list).
class RectMask : public Behaviour {
  TL_BEHAVIOUR(RectMask)

 public:
  template <class V>
  void VisitFields(V&) {}
};

}  // namespace tl
