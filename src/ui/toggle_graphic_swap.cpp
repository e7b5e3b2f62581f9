#include "ui/toggle_graphic_swap.h"

#include "platform/node.h"
#include "platform/ui/graphic.h"
#include "platform/ui/toggle.h"

namespace tl {

TL_REGISTER_BEHAVIOUR(ToggleGraphicSwap);

Toggle* ToggleGraphicSwap::toggle() {
  if (!m_toggle) m_toggle = node()->GetBehaviour<Toggle>();
  return m_toggle.get();
}

void ToggleGraphicSwap::Awake() {
  Toggle* t = toggle();
  if (!t || m_subscribed) return;
  m_subscribed = true;
  // The toggle may outlive this behaviour: the listener holds a reference, not a pointer.
  Ref<ToggleGraphicSwap> self(this);
  t->onValueChanged().AddListener([self](bool) {
    if (ToggleGraphicSwap* s = self.get()) s->Swap();
  });
}

void ToggleGraphicSwap::OnEnable() {
  Swap();
}

void ToggleGraphicSwap::Swap() {
  Toggle* t = toggle();
  if (!t) return;
  if (Graphic* background = t->m_targetGraphic.get()) background->setEnabled(!t->isOn());
}

}  // namespace tl
