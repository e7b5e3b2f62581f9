#include "screens/report_page_view.h"

#include "platform/node.h"
#include "platform/ui/rect_transform.h"
#include "screens/parents_report_screen.h"
#include "screens/report_sheet.h"

namespace tl {

TL_REGISTER_BEHAVIOUR(ReportPageView);

void ReportPageView::OnPointerClick(const PointerEventData& e) {
  const RectTransform* rect = node()->GetBehaviour<RectTransform>();
  ParentsReportScreen* screen = m_screen.get();
  if (!rect || !screen) return;
  const RectF r = rect->screenRect();
  if (r.width <= 0 || r.height <= 0) return;
  // Screen pixels go upwards from the bottom; the page's points downwards from its top.
  const Vec2 point{(e.position.x - r.x) / r.width * ReportSheet::kPageWidth,
                   (r.y + r.height - e.position.y) / r.height * ReportSheet::kPageHeight};
  screen->OnPageTapped(m_page, point);
}

}  // namespace tl
