#pragma once

#include "platform/behaviour.h"
#include "platform/fields.h"

namespace tl {

class Toggle;

// Shows the toggle's own background (its target graphic) only while the toggle is off, so an
// on toggle shows its mark alone.
class ToggleGraphicSwap : public Behaviour {
  TL_BEHAVIOUR(ToggleGraphicSwap)

 public:
  template <class V>
  void VisitFields(V&) {}

  void Awake() override;
  void OnEnable() override;

 private:
  Toggle* toggle();
  void Swap();

  Ref<Toggle> m_toggle;  // the toggle of the same node, looked up on first use
  bool m_subscribed = false;
};

}  // namespace tl
