#pragma once

#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

namespace tl {

// A control that runs its listeners when tapped: pressed and released over it.
class Button : public Selectable, public PointerClickHandler {
  TL_BEHAVIOUR(Button)

 public:
  UiEvent<> m_onClick;

  template <class V>
  void VisitFields(V& v) {
    Selectable::VisitFields(v);
    v.config("m_onClick", m_onClick);
  }

  UiEvent<>& onClick() { return m_onClick; }
  void OnPointerClick(const PointerEventData& e) override;
  std::string displayText() const override;
  // Clicks so far.
  int clickCount() const { return m_clicks; }

 private:
  int m_clicks = 0;
};

}  // namespace tl
