#pragma once

#include <cstddef>

#include "platform/behaviour.h"
#include "platform/fields.h"
#include "platform/object.h"
#include "platform/ui/pointer_events.h"

namespace tl {

class ParentsReportScreen;

// One page of the report on screen: a tap on it tells the report screen where on the page,
// in the page's points, the finger landed.
class ReportPageView : public Behaviour, public PointerClickHandler {
  TL_BEHAVIOUR(ReportPageView)

 public:
  Ref<ParentsReportScreen> m_screen;
  size_t m_page = 0;  // index into the screen's sheet

  template <class V>
  void VisitFields(V& v) {
    v.config("m_screen", m_screen);
  }

  void OnPointerClick(const PointerEventData& e) override;
};

}  // namespace tl
