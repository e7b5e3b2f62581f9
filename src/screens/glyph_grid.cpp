/*
 * Finds a grid that holds a number of glyphs in a rectangle and tells where each cell lies. Fit
 * starts from the full cell size, shrinks it until there are enough cells, then removes spare rows
 * and columns without enlarging the cells again. The other steps work on the fractional and whole
 * counts that Shrink leaves, so their order matters.
 */
#include "screens/glyph_grid.h"

#include <algorithm>
#include <cmath>

namespace tl {

namespace {
// Shrinking gains a row or a column each time; a degenerate area must still end.
constexpr int kMaxShrinkSteps = 4096;
}  // namespace

GlyphGrid GlyphGrid::Fit(int count, const RectF& area, float screenAspect,
                         const Settings& settings) {
  GlyphGrid g;
  // Written as "not greater than zero" so that NaN sizes are refused too.
  if (count <= 0 || !(area.width > 0) || !(area.height > 0) || !(settings.glyphSize.x > 0) ||
      !(settings.glyphSize.y > 0))
    return g;
  g.m_count = count;
  g.m_centre = area.center();
  g.m_areaSize = {area.width, area.height};
  g.m_interleaved = settings.interleavedColumns;
  // A portrait screen counts as 1, so only landscape enlarges the cells.
  const float aspect = std::max(screenAspect, 1.0f);
  g.m_cell = settings.glyphSize * aspect;
  g.m_scale = aspect;
  g.m_fitColumns = area.width / g.m_cell.x;
  g.m_fitRows = area.height / g.m_cell.y;
  g.m_columns = int(g.m_fitColumns);
  g.m_rows = int(g.m_fitRows);
  g.Shrink();
  // The step limit can end the shrinking early; too small a grid is given up as empty.
  if (g.m_rows * g.m_columns < count) return GlyphGrid();
  if (settings.favorFullMatrices && g.ChooseFullGrid()) return g;
  g.TrimSpareCells();
  g.DropEmptyColumnsOrRows();
  return g;
}

void GlyphGrid::Shrink() {
  for (int step = 0; m_rows * m_columns < m_count && step < kMaxShrinkSteps; ++step) {
    // The mildest factor that lets one more row or column in. For 13 unit cells in a 4 by 3 area,
    // 3/4 and 4/5 compete; 0.8 wins and gives 5 columns by 3 rows.
    const float k = std::max(m_fitRows / std::trunc(m_fitRows + 1),
                             m_fitColumns / std::trunc(m_fitColumns + 1));
    m_scale *= k;
    m_cell = m_cell * k;
    m_fitColumns = m_areaSize.x / m_cell.x - (m_interleaved ? 0.5f : 0.0f);
    m_fitRows = m_areaSize.y / m_cell.y;
    m_columns = int(m_fitColumns);
    m_rows = int(m_fitRows);
  }
}

float GlyphGrid::ShapeError(int columns, int rows) const {
  return std::fabs(m_cell.x * float(columns) -
                   (m_areaSize.x / m_areaSize.y) * m_cell.y * float(rows));
}

bool GlyphGrid::ChooseFullGrid() {
  const int root = int(std::sqrt(float(m_count)));
  // Starts at the squarest divisor. 12 tries 3 by 4 first, then 2 by 6; a prime has no full grid,
  // as a single row or column is not considered.
  for (int d = root; d >= 2; --d) {
    if (m_count % d != 0) continue;
    const int q = m_count / d;
    const bool wide = m_fitRows >= float(d) && m_fitColumns >= float(q);
    const bool tall = m_fitColumns >= float(d) && m_fitRows >= float(q);
    if (wide && !(tall && ShapeError(d, q) < ShapeError(q, d))) {
      m_columns = q;
      m_rows = d;
      return true;
    }
    if (tall) {
      m_columns = d;
      m_rows = q;
      return true;
    }
  }
  return false;
}

void GlyphGrid::TrimSpareCells() {
  while (m_rows * m_columns > m_count) {
    if ((m_columns - 1) * m_rows < m_count) {
      if ((m_rows - 1) * m_columns >= m_count) --m_rows;
      return;
    }
    if ((m_rows - 1) * m_columns < m_count) {
      --m_columns;
      return;
    }
    if (ShapeError(m_columns, m_rows - 1) < ShapeError(m_columns - 1, m_rows))
      --m_rows;
    else
      --m_columns;
  }
}

void GlyphGrid::DropEmptyColumnsOrRows() {
  const int surplus = m_rows * m_columns - m_count;
  if (surplus <= 0) return;
  if (m_columns > m_rows) {
    // 12 glyphs in 2 columns and 9 rows leave 6 spare cells, or 3 whole rows, so 6 rows remain.
    if (surplus % m_rows == 0 && m_columns - surplus / m_rows >= 2) m_columns -= surplus / m_rows;
  } else if (surplus % m_columns == 0 && m_rows - surplus / m_columns >= 2) {
    m_rows -= surplus / m_columns;
  }
}

float GlyphGrid::RowOffset(int row, int used) const {
  // Centring 3 glyphs under 4 columns needs half a cell, which whole columns cannot give; 2 under
  // 4 need none, as ColumnOf already skips one column.
  const float o = (used % 2) != (m_columns % 2) ? 0.5f : 0.0f;
  if (!m_interleaved) return o;
  return row % 2 == 0 ? 2 * o - 0.25f : 2 * o + 0.25f;
}

int GlyphGrid::ColumnOf(int k) const {
  if (empty()) return 0;
  const int row = k / m_columns;
  const int used = std::min(m_count - row * m_columns, m_columns);
  return (m_columns - used) / 2 + k % m_columns;
}

Vec2 GlyphGrid::CellCentre(int k) const {
  if (empty()) return m_centre;
  const int row = k / m_columns;
  const int used = std::min(m_count - row * m_columns, m_columns);
  const float o = RowOffset(row, used);
  const float column = float(ColumnOf(k));
  return {m_centre.x + m_cell.x * (column - float(m_columns) / 2 + 0.5f + o),
          m_centre.y + m_cell.y * (float(m_rows) / 2 - float(row) - 0.5f)};
}

}  // namespace tl
