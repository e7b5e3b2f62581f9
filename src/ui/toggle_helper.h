#pragma once

namespace tl {

class Toggle;

// Sets a toggle without it being taken as the user's choice: the handlers the scene bound to
// the toggle do not run, while listeners added by code still hear of the change.
class ToggleHelper {
 public:
  static void SetIsOn(Toggle* toggle, bool on);
};

}  // namespace tl
