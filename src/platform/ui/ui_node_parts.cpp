/*
 * Sorts a node's behaviours into layout controllers, graphics and a mask, casting again only when
 * a snapshot of the list differs.
 */
#include "platform/ui/ui_node_parts.h"

#include "platform/node.h"
#include "platform/ui/graphic.h"
#include "platform/ui/layout_controller.h"
#include "platform/ui/rect_mask.h"

namespace tl {

UiNodeParts::Seen UiNodeParts::Look(const Behaviour* b) {
  // The destroyed flag is part of the snapshot, so a behaviour destroyed while still listed
  // triggers a new search.
  return {b, &b->typeInfo(), b->isDestroyed()};
}

bool UiNodeParts::Unchanged(const Node& node) const {
  if (size_t(node.behaviourCount()) != m_seen.size()) return false;
  for (int i = 0; i < node.behaviourCount(); ++i)
    if (!(Look(node.behaviour(i)) == m_seen[size_t(i)])) return false;
  return true;
}

void UiNodeParts::Refresh(const Node& node) {
  if (Unchanged(node)) return;
  m_seen.clear();
  m_layout.clear();
  m_graphics.clear();
  m_mask = nullptr;
  for (int i = 0; i < node.behaviourCount(); ++i) {
    Behaviour* b = node.behaviour(i);
    m_seen.push_back(Look(b));
    // Recorded above even so, to keep m_seen matching the node's list index by index.
    if (b->isDestroyed()) continue;
    if (auto* lc = dynamic_cast<LayoutController*>(b)) m_layout.push_back({lc, b});
    if (auto* g = dynamic_cast<Graphic*>(b)) m_graphics.push_back(g);
    if (auto* m = dynamic_cast<RectMask*>(b); m && !m_mask) m_mask = m;
  }
}

}  // namespace tl
