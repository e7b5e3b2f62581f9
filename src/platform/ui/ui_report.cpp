/*
 * Flattens the live UI into a list of controls for reports and names the screen in front. Canvases
 * are ordered by m_sortingOrder, then each canvas's node tree is walked depth first, so a parent's
 * controls precede those of its children.
 */
#include "platform/ui/ui_report.h"

#include <algorithm>

#include "platform/node.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"

namespace tl {

namespace {

std::vector<Canvas*> CanvasesBackToFront() {
  std::vector<Canvas*> canvases = Canvas::all();
  // A stable sort keeps canvases of equal order in the sequence Canvas::all() gave; FrontScreen
  // picks the last of such a tie.
  std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
    return a->m_sortingOrder < b->m_sortingOrder;
  });
  return canvases;
}

void Collect(Node* n, std::vector<UiControlInfo>& out) {
  // An inactive node ends the walk for its whole subtree.
  if (!n->activeInHierarchy()) return;
  std::vector<Selectable*> controls;
  n->GetBehaviours(controls);
  for (Selectable* s : controls) {
    if (!s->isActiveAndEnabled()) continue;
    auto* rt = n->GetBehaviour<RectTransform>();
    UiControlInfo info;
    info.path = n->path();
    info.kind = s->kind();
    info.text = s->displayText();
    info.state = s->stateText();
    if (rt) info.screenRect = rt->screenRect();
    info.tappable = EventSystem::WhyNotTappable(n).empty();
    out.push_back(std::move(info));
  }
  for (int i = 0; i < n->childCount(); ++i) Collect(n->child(i), out);
}

}  // namespace

std::vector<UiControlInfo> UiReport::VisibleControls() {
  // Comes before the walk, so pending canvas updates are done when rectangles are read.
  Canvas::ForceUpdateCanvases();
  std::vector<UiControlInfo> out;
  for (Canvas* c : CanvasesBackToFront()) Collect(c->node(), out);
  return out;
}

std::string UiReport::FrontScreen() {
  std::vector<Canvas*> canvases = CanvasesBackToFront();
  if (canvases.empty()) return {};
  Node* n = canvases.back()->node();
  while (n->parent()) n = n->parent();
  return n->name();
}

}  // namespace tl
