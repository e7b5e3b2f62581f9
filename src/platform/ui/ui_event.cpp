/*
 * Checks and runs listeners that scenes bind by handler name, looking the name up on the target
 * and keeping the result.
 */
#include "platform/ui/ui_event.h"

namespace tl {

std::string PersistentCall::CheckLoaded() const {
  Behaviour* b = target.get();
  if (!b) return "a \"target\" behaviour reference \"@/path#Type\"";
  if (handler.empty()) return "a \"handler\" name";
  if (!b->FindHandler(handler))
    return std::string("a handler that ") + b->typeInfo().name() + " declares (\"" + handler +
           "\" is not one)";
  return {};
}

void PersistentCall::Invoke() {
  if (state == UiEventCallState::Off) return;
  Behaviour* b = target.get();
  if (!b) return;
  // A failed lookup is not kept: it is tried again at the next call.
  if (m_boundTo != b || !m_bound) {
    m_bound = b->FindHandler(handler);
    m_boundTo = b;
  }
  if (m_bound) m_bound(arg);
}

}  // namespace tl
