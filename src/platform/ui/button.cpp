/*
 * Counts a click before running the listeners, so they see it in clickCount(); a disabled or
 * non-interactable button ignores clicks.
 */
#include "platform/ui/button.h"

#include "platform/node.h"
#include "platform/ui/label.h"

namespace tl {

TL_REGISTER_BEHAVIOUR(Button);

void Button::OnPointerClick(const PointerEventData&) {
  if (!m_interactable || !isActiveAndEnabled()) return;
  ++m_clicks;
  m_onClick.Invoke();
}

std::string Button::displayText() const {
  Label* l = node()->GetBehaviourInChildren<Label>();
  return l ? l->plainText() : std::string();
}

}  // namespace tl
