#pragma once

#include "platform/math.h"

namespace tl {

// The board's grid: how many columns and rows, how large a cell and how large a glyph, so that
// every glyph of a set fits a screen area. Cell k belongs to glyph k of the set, row by row from
// the top; a last row that is not full is centred. Pure arithmetic, recomputed every frame.
class GlyphGrid {
 public:
  struct Settings {
    // Size of one cell in world units before scaling.
    Vec2 glyphSize{1, 1};
    // Alternate rows are offset by a quarter cell each way (a brick pattern).
    bool interleavedColumns = false;
    // A grid that the glyphs fill completely wins when it fits.
    bool favorFullMatrices = false;
  };

  // Lays out `count` glyphs in the world rectangle `area` (centre and size) of a screen whose
  // pixel width over height is `screenAspect`. An empty area or no glyph leaves no grid.
  static GlyphGrid Fit(int count, const RectF& area, float screenAspect, const Settings& settings);

  bool empty() const { return m_columns <= 0 || m_rows <= 0; }
  int columns() const { return m_columns; }
  int rows() const { return m_rows; }
  // The glyphs' scale factor and the cell's size, both after shrinking.
  float scale() const { return m_scale; }
  Vec2 cellSize() const { return m_cell; }
  // Centre of cell k in world units; k from 0 to the count less 1.
  Vec2 CellCentre(int k) const;
  // The column cell k lands in, counting from the left of a full row.
  int ColumnOf(int k) const;

 private:
  // How far a grid's proportions are from the area's.
  float ShapeError(int columns, int rows) const;
  void Shrink();
  // A grid the glyphs fill completely; false when none fits.
  bool ChooseFullGrid();
  void TrimSpareCells();
  void DropEmptyColumnsOrRows();
  float RowOffset(int row, int used) const;

  int m_count = 0;
  Vec2 m_centre, m_areaSize;
  bool m_interleaved = false;
  // Fractional columns and rows that fit the area with the current cell.
  float m_fitColumns = 0, m_fitRows = 0;
  int m_columns = 0, m_rows = 0;
  float m_scale = 1;
  Vec2 m_cell;
};

}  // namespace tl
