#pragma once

#include <vector>

#include "platform/behaviour.h"

namespace tl {

class Toggle;

// At most one of its toggles is on; with switch-off allowed, none may be.
class ToggleGroup : public Behaviour {
  TL_BEHAVIOUR(ToggleGroup)

 public:
  bool m_allowSwitchOff = false;

  template <class V>
  void VisitFields(V& v) {
    v.config("m_allowSwitchOff", m_allowSwitchOff);
  }

  // The toggle switched on, or none.
  Toggle* activeToggle() const;
  void Register(Toggle* t);
  void Unregister(Toggle* t);
  // A member switched on: every other member goes off (and says so).
  void NotifyToggleOn(Toggle* t);
  bool allowSwitchOff() const { return m_allowSwitchOff; }

 private:
  std::vector<Toggle*> m_toggles;  // enabled members; each removes itself when disabled
};

}  // namespace tl
