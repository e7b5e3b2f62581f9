#pragma once

#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

namespace tl {

class ToggleGroup;

// A switch that flips when tapped and shows its mark while on. In a group, switching one on
// switches the group's other one off; both report their new value.
class Toggle : public Selectable, public PointerClickHandler {
  TL_BEHAVIOUR(Toggle)

 public:
  bool m_isOn = false;
  // Shown while on (a tick, a filled dot).
  Ref<Graphic> m_graphic;
  Ref<ToggleGroup> m_group;
  UiEvent<bool> m_onValueChanged;

  template <class V>
  void VisitFields(V& v) {
    Selectable::VisitFields(v);
    v.config("m_isOn", m_isOn);
    v.config("m_graphic", m_graphic);
    v.config("m_group", m_group);
    v.config("m_onValueChanged", m_onValueChanged);
  }

  bool isOn() const { return m_isOn; }
  // Sets the value; listeners hear of a change unless told to stay quiet.
  void setIsOn(bool on, bool notify = true);
  UiEvent<bool>& onValueChanged() { return m_onValueChanged; }
  ToggleGroup* group() const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnPointerClick(const PointerEventData& e) override;
  std::string stateText() const override;
  std::string displayText() const override;

 private:
  friend class ToggleGroup;
  void ShowMark();
  // Another member of the group went on.
  void SwitchOffByGroup();
};

}  // namespace tl
