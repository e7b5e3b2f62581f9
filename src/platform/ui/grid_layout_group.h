#pragma once

#include "platform/behaviour.h"
#include "platform/debug_overlay.h"
#include "platform/fields.h"
#include "platform/math.h"
#include "platform/ui/layout_controller.h"
#include "platform/ui/text_anchor_names.h"

namespace tl {

// Space kept free inside a layout's rectangle, in units.
struct RectOffset {
  float m_left = 0, m_right = 0, m_top = 0, m_bottom = 0;

  template <class V>
  void VisitFields(V& v) {
    v.config("m_left", m_left);
    v.config("m_right", m_right);
    v.config("m_top", m_top);
    v.config("m_bottom", m_bottom);
  }
};

enum class GridConstraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };
TL_ENUM_NAMES(GridConstraint, Flexible, FixedColumnCount, FixedRowCount)

// Places the node's active children in cells of one size, row by row from the top left, as
// many columns as fit (or a fixed count of columns or rows). With m_fitHeight the node's height
// follows its rows, for the content of a scroll view.
class GridLayoutGroup : public Behaviour, public LayoutController {
  TL_BEHAVIOUR(GridLayoutGroup)

 public:
  Vec2 m_cellSize{100, 100};
  Vec2 m_spacing;
  RectOffset m_padding;
  GridConstraint m_constraint = GridConstraint::Flexible;
  int m_constraintCount = 2;
  // Where the block of cells sits when it does not fill the rectangle.
  TextAnchor m_childAlignment = TextAnchor::UpperLeft;
  bool m_fitHeight = false;

  template <class V>
  void VisitFields(V& v) {
    v.config("m_cellSize", m_cellSize);
    v.config("m_spacing", m_spacing);
    v.config("m_padding", m_padding);
    v.config("m_constraint", m_constraint);
    v.config("m_constraintCount", m_constraintCount);
    v.config("m_childAlignment", m_childAlignment);
    v.config("m_fitHeight", m_fitHeight);
  }

  void PrepareLayout(RectTransform& self) override;
  void ArrangeChildren(RectTransform& self) override;

 private:
  int ActiveChildren() const;
  // Columns and rows for the count of cells in the given width.
  void Grid(int count, float width, int* columns, int* rows) const;
};

}  // namespace tl
