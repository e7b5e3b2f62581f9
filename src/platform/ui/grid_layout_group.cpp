/*
 * Computes a grid from the number of active children and writes the result into their rectangles.
 * PrepareLayout can first set the node's own height from the row count; ArrangeChildren then reads
 * the node's rectangle and places the cells in it. Both use ActiveChildren and Grid, so they agree
 * on the rows.
 */
#include "platform/ui/grid_layout_group.h"

#include <algorithm>
#include <cmath>

#include "platform/node.h"
#include "platform/ui/rect_transform.h"

namespace tl {

TL_REGISTER_BEHAVIOUR(GridLayoutGroup);

int GridLayoutGroup::ActiveChildren() const {
  int n = 0;
  for (int i = 0; i < node()->childCount(); ++i) {
    Node* c = node()->child(i);
    n += c->activeSelf() && c->GetBehaviour<RectTransform>();
  }
  return n;
}

void GridLayoutGroup::Grid(int count, float width, int* columns, int* rows) const {
  const int k = std::max(1, m_constraintCount);
  if (m_constraint == GridConstraint::FixedColumnCount) {
    *columns = k;
  } else if (m_constraint == GridConstraint::FixedRowCount) {
    *columns = std::max(1, (count + k - 1) / k);
  } else {
    // One spacing is added because n cells have n - 1 gaps: a width of 340 with cells of 100 and
    // gaps of 20 gives 360 / 120 = 3 columns. The row count below rounds up, so 7 children then
    // need 3 rows.
    const float inner = width - m_padding.m_left - m_padding.m_right;
    *columns = std::max(
        1, int(std::floor((inner + m_spacing.x) / std::max(1e-3f, m_cellSize.x + m_spacing.x))));
  }
  *rows = std::max(0, (count + *columns - 1) / *columns);
}

void GridLayoutGroup::PrepareLayout(RectTransform& self) {
  if (!m_fitHeight) return;
  int columns, rows;
  Grid(ActiveChildren(), self.rect().width, &columns, &rows);
  const float height = m_padding.m_top + m_padding.m_bottom + float(rows) * m_cellSize.y +
                       float(std::max(0, rows - 1)) * m_spacing.y;
  // With both vertical anchors equal, the size delta is the height itself rather than a difference
  // from the parent's.
  self.m_anchorMax.y = self.m_anchorMin.y;
  self.m_sizeDelta.y = height;
}

void GridLayoutGroup::ArrangeChildren(RectTransform& self) {
  const int count = ActiveChildren();
  const RectF r = self.rect();
  int columns, rows;
  Grid(count, r.width, &columns, &rows);
  const int usedColumns = std::min(columns, count);
  const float blockW =
      float(usedColumns) * m_cellSize.x + float(std::max(0, usedColumns - 1)) * m_spacing.x;
  const float blockH = float(rows) * m_cellSize.y + float(std::max(0, rows - 1)) * m_spacing.y;
  const float freeW = r.width - m_padding.m_left - m_padding.m_right - blockW;
  const float freeH = r.height - m_padding.m_top - m_padding.m_bottom - blockH;
  // The alignment number holds the column in its remainder and the row in its quotient: 5 gives
  // column 2 and row 1, so all the free width goes to the left and half the free height above.
  const int column = int(m_childAlignment) % 3, row = int(m_childAlignment) / 3;
  const float left = m_padding.m_left + freeW * float(column) / 2;
  const float top = m_padding.m_top + freeH * float(row) / 2;
  int i = 0;
  for (int c = 0; c < node()->childCount(); ++c) {
    Node* child = node()->child(c);
    auto* rt = child->activeSelf() ? child->GetBehaviour<RectTransform>() : nullptr;
    if (!rt) continue;
    const int col = i % columns, rw = i / columns;
    ++i;
    rt->m_anchorMin = rt->m_anchorMax = Vec2(0, 1);
    rt->m_sizeDelta = m_cellSize;
    // Positions run from the parent's top left corner, with y negative downwards, and name the
    // child's pivot. With cells of 100, gaps of 20 and a centred pivot, the second column is at
    // left + 170.
    rt->m_anchoredPosition = Vec2(
        left + float(col) * (m_cellSize.x + m_spacing.x) + rt->m_pivot.x * m_cellSize.x,
        -(top + float(rw) * (m_cellSize.y + m_spacing.y)) - (1 - rt->m_pivot.y) * m_cellSize.y);
  }
}

}  // namespace tl
