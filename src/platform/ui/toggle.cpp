/*
 * Keeps switches and their groups in step. A toggle that goes on tells its group, which switches
 * the others off, and only then calls its own listeners, so those of the toggles going off hear
 * first. The group knows a toggle only while it is enabled.
 */
#include "platform/ui/toggle.h"

#include "platform/node.h"
#include "platform/ui/graphic.h"
#include "platform/ui/label.h"
#include "platform/ui/toggle_group.h"

namespace tl {

TL_REGISTER_BEHAVIOUR(Toggle);
TL_REGISTER_BEHAVIOUR(ToggleGroup);

ToggleGroup* Toggle::group() const {
  return m_group.get();
}

void Toggle::Awake() {
  Selectable::Awake();
  ShowMark();
}

void Toggle::OnEnable() {
  Selectable::OnEnable();
  if (ToggleGroup* g = group()) {
    g->Register(this);
    // A toggle enabled while on takes over from the one that was on.
    if (m_isOn) g->NotifyToggleOn(this);
  }
  ShowMark();
}

void Toggle::OnDisable() {
  if (ToggleGroup* g = group()) g->Unregister(this);
  Selectable::OnDisable();
}

void Toggle::setIsOn(bool on, bool notify) {
  if (on == m_isOn) return;
  ToggleGroup* g = group();
  // The last one on in a group that must keep one stays on.
  if (!on && g && !g->allowSwitchOff() && g->activeToggle() == this) return;
  // Value and mark change before any listener runs, so listeners read the new state.
  m_isOn = on;
  ShowMark();
  if (on && g) g->NotifyToggleOn(this);
  if (notify) m_onValueChanged.Invoke(m_isOn);
}

// Bypasses setIsOn, whose rule of keeping one on would refuse if this toggle came before the new
// one in the list. Listeners are told even when the new one was set quietly.
void Toggle::SwitchOffByGroup() {
  m_isOn = false;
  ShowMark();
  m_onValueChanged.Invoke(false);
}

void Toggle::OnPointerClick(const PointerEventData&) {
  if (!m_interactable || !isActiveAndEnabled()) return;
  setIsOn(!m_isOn);
}

void Toggle::ShowMark() {
  if (Graphic* mark = m_graphic.get()) mark->setEnabled(m_isOn);
}

std::string Toggle::stateText() const {
  return Selectable::stateText() + (m_isOn ? ", on" : ", off");
}

std::string Toggle::displayText() const {
  Label* l = node()->GetBehaviourInChildren<Label>();
  return l ? l->plainText() : std::string();
}

Toggle* ToggleGroup::activeToggle() const {
  for (Toggle* t : m_toggles)
    if (t->isOn()) return t;
  return nullptr;
}

void ToggleGroup::Register(Toggle* t) {
  for (Toggle* x : m_toggles)
    if (x == t) return;
  m_toggles.push_back(t);
}

void ToggleGroup::Unregister(Toggle* t) {
  std::erase(m_toggles, t);
}

void ToggleGroup::NotifyToggleOn(Toggle* on) {
  // By index: a listener may switch other toggles meanwhile.
  for (size_t i = 0; i < m_toggles.size(); ++i) {
    Toggle* t = m_toggles[i];
    if (t != on && t->isOn()) t->SwitchOffByGroup();
  }
}

}  // namespace tl
