/*
 * Switches the scene-bound handlers off with a scoped guard that outlasts the setIsOn call.
 */
#include "ui/toggle_helper.h"

#include "platform/ui/toggle.h"
#include "ui/quiet_persistent_calls.h"

namespace tl {

void ToggleHelper::SetIsOn(Toggle* toggle, bool on) {
  if (!toggle) return;
  QuietPersistentCalls quiet(toggle->onValueChanged());
  toggle->setIsOn(on);
}

}  // namespace tl
