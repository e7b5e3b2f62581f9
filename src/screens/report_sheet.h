#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/math.h"
#include "screens/report_sheet_input.h"

namespace tl {

class VectorCanvas;

// The parents' report as printable pages: one A4 page per glyph set (more when a set has more
// glyphs than a page holds) with the child's name and the date, how many glyphs are at each
// level, a bar per week of the last weeks' traces, and per glyph its best trace in ink over the
// faint model in its level's colour, its stars and the day it was last practised. Pages are in
// points, y downwards; the same layout draws the PDF, the picture and the screen.
class ReportSheet {
 public:
  static constexpr float kPageWidth = 595, kPageHeight = 842;  // A4
  static constexpr float kMargin = 36;
  static constexpr int kColumns = 6;
  static constexpr float kCellHeight = 112;
  static constexpr float kGridTop = 150;

  struct Cell {
    size_t set = 0, glyph = 0;  // indexes into the input
    RectF rect;                 // on its page
  };
  struct Page {
    size_t set = 0;
    bool continued = false;  // a later page of the same set
    std::vector<Cell> cells;
  };

  explicit ReportSheet(ReportSheetInput input);

  const ReportSheetInput& input() const { return m_input; }
  const std::vector<Page>& pages() const { return m_pages; }
  // The cell under a point of the page; none between cells or outside the page list.
  const Cell* CellAt(size_t page, Vec2 point) const;
  // The glyph's box inside its cell, where the model and the trace are drawn.
  static RectF GlyphBox(const Cell& cell);

  void Paint(size_t page, VectorCanvas& canvas) const;
  // Draws the glyph's model faint and, when it has one, its best trace in ink up to `time`
  // seconds of its drawing (a negative time: all of it), fitted to box.
  void PaintGlyph(const ReportSheetInput::Glyph& g, size_t set, RectF box, float time,
                  VectorCanvas& canvas) const;
  // The demonstration beside a replay: the model faint, then written over in its level's
  // colour stroke after stroke at kDemoSpeed, as far as `time` seconds reach.
  void PaintDemonstration(const ReportSheetInput::Glyph& g, size_t set, RectF box, float time,
                          VectorCanvas& canvas) const;
  static constexpr float kDemoSpeed = 6;  // glyph units a second
  // Seconds the demonstration of g takes, and the trace's own drawing time (0 without one).
  static float DemoDuration(const ReportSheetInput::Glyph& g);
  static float TraceDuration(const ReportSheetInput::Glyph& g);

 private:
  void PaintHeader(const Page& page, VectorCanvas& canvas) const;
  void PaintLevels(const ReportSheetInput::Set& set, VectorCanvas& canvas) const;
  void PaintWeeks(const ReportSheetInput::Set& set, VectorCanvas& canvas) const;
  void PaintCell(const Cell& cell, VectorCanvas& canvas) const;
  static void PaintStars(Vec2 centre, int stars, int maxStars, VectorCanvas& canvas);
  // Glyph-local units to points in box, with the set's common scale and vertical span.
  Vec2 Place(Vec2 p, const ReportSheetInput::Glyph& g, size_t set, RectF box) const;

  ReportSheetInput m_input;
  std::vector<Page> m_pages;
  // Per set: the largest glyph extent and the common vertical span of its glyphs.
  struct SetFrame {
    float extent = 1, low = 0, high = 1;
  };
  std::vector<SetFrame> m_frames;
  // Scratch for the lines being drawn, so that replaying a glyph every frame allocates
  // nothing once it has grown.
  mutable std::vector<Vec2> m_line;
};

}  // namespace tl
