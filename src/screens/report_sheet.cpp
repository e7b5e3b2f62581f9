/*
 * Lays out the report once, in the constructor, and then paints it as often as asked on whatever
 * canvas is given. The constructor derives a common frame per set and splits the set's glyphs into
 * pages of cells; Paint walks those cells, and a replay calls PaintGlyph and PaintDemonstration
 * directly with a box and a time. Place is the shared step from glyph units to page points, so
 * model, ink and demonstration line up. The painting methods share the scratch line m_line
 * although they are const, so two paints of one sheet must not overlap in time.
 */
#include "screens/report_sheet.h"

#include <algorithm>
#include <cmath>

#include "platform/vector_canvas.h"

namespace tl {

namespace {

const Rgba kInk(0.10f, 0.15f, 0.38f, 1);
const Rgba kText(0.15f, 0.15f, 0.18f, 1);
const Rgba kMuted(0.50f, 0.50f, 0.54f, 1);
const Rgba kCellBack(0.97f, 0.97f, 0.96f, 1);
const Rgba kUnpractised(0.86f, 0.86f, 0.87f, 1);
const Rgba kStarOn(0.96f, 0.70f, 0.08f, 1);
const Rgba kStarOff(0.84f, 0.84f, 0.86f, 1);
const Rgba kBar(0.36f, 0.55f, 0.80f, 1);

constexpr float kCellGap = 4;
// Line widths in glyph units: the model as broad as the app's outline, the ink a pen's.
constexpr float kModelWeight = 0.6f, kInkWeight = 0.17f;
constexpr float kGlyphBoxHeight = 64;
// The cast drops the partial row: (842 - 36 - 150) / 112 = 5.86 gives 5 rows, so 30 cells with six
// columns.
constexpr int kRowsPerPage =
    int((ReportSheet::kPageHeight - ReportSheet::kMargin - ReportSheet::kGridTop) /
        ReportSheet::kCellHeight);
constexpr size_t kCellsPerPage = size_t(kRowsPerPage * ReportSheet::kColumns);

// The model in its level's colour, faint as a guide printed under a child's writing.
Rgba Faint(Rgba c) {
  // Moves each channel 62% of the way to white: 0.5 becomes 0.81.
  return Rgba::Lerp(c, Rgba::white(), 0.62f);
}

float CellWidth() {
  return (ReportSheet::kPageWidth - 2 * ReportSheet::kMargin) / ReportSheet::kColumns;
}

}  // namespace

ReportSheet::ReportSheet(ReportSheetInput input) : m_input(std::move(input)) {
  for (size_t s = 0; s < m_input.sets.size(); ++s) {
    const auto& glyphs = m_input.sets[s].glyphs;
    SetFrame frame;
    // Marks that no model has been measured yet, so the frame's defaults (extent 1, span 0 to 1)
    // don't mix into the real bounds. They stay in force for a set in which no glyph has a model.
    bool first = true;
    for (const auto& g : glyphs) {
      if (g.model.empty()) continue;
      frame.extent =
          std::max({first ? 0.0f : frame.extent, g.high.x - g.low.x, g.high.y - g.low.y});
      frame.low = first ? g.low.y : std::min(frame.low, g.low.y);
      frame.high = first ? g.high.y : std::max(frame.high, g.high.y);
      first = false;
    }
    // The common span can be taller than any single glyph: one from 0 to 10 and one from -4 to 6
    // are each 10 high but span 14 together, and the scale must fit 14. The small floor keeps
    // Place from dividing by zero.
    frame.extent = std::max({frame.extent, frame.high - frame.low, 1e-3f});
    // Pushed once per set, before its pages, so that m_frames and the input's sets share their
    // index.
    m_frames.push_back(frame);
    // At least one page per set, so an empty set still shows its header.
    for (size_t start = 0; start == 0 || start < glyphs.size(); start += kCellsPerPage) {
      // With 30 cells a page, 30 glyphs make one page and 31 make two, the second marked as
      // continued.
      Page page{s, start > 0, {}};
      for (size_t i = start; i < std::min(glyphs.size(), start + kCellsPerPage); ++i) {
        const size_t k = i - start;
        // Cells fill row by row: k = 7 is column 1, row 1, at x = 36 + 87.17 = 123.17 and y = 150
        // + 112 = 262.
        const float x = kMargin + float(k % kColumns) * CellWidth();
        const float y = kGridTop + float(k / kColumns) * kCellHeight;
        page.cells.push_back({s, i, {x, y, CellWidth() - kCellGap, kCellHeight - kCellGap}});
      }
      m_pages.push_back(std::move(page));
    }
  }
}

// Left and top edges belong to a cell, right and bottom edges don't. The result points into
// m_pages, so it must not outlive the sheet.
const ReportSheet::Cell* ReportSheet::CellAt(size_t page, Vec2 p) const {
  if (page >= m_pages.size()) return nullptr;
  for (const Cell& c : m_pages[page].cells)
    if (p.x >= c.rect.x && p.x < c.rect.x + c.rect.width && p.y >= c.rect.y &&
        p.y < c.rect.y + c.rect.height)
      return &c;
  return nullptr;
}

RectF ReportSheet::GlyphBox(const Cell& cell) {
  // Place scales by the width alone and relies on this box being square. A cell is about 83 points
  // wide, so the 64 point limit decides here.
  const float side = std::min(kGlyphBoxHeight, cell.rect.width - 8);
  return {cell.rect.x + (cell.rect.width - side) / 2, cell.rect.y + 9, side, side};
}

// Centres each glyph sideways on its own bounds but vertically on the set's span, so the glyphs of
// a set keep a common baseline. With a span of -4 to 10 and a 64 point box the scale is 64 / 14 =
// 4.57; y = 10 lands on the box's top and y = -4 on its bottom, as the minus sign turns the axis
// downwards.
Vec2 ReportSheet::Place(Vec2 p, const ReportSheetInput::Glyph& g, size_t set, RectF box) const {
  const SetFrame& f = m_frames[set];
  const float scale = box.width / f.extent;
  const float centreX = (g.low.x + g.high.x) / 2;
  const float centreY = (f.low + f.high) / 2;
  return {box.x + box.width / 2 + (p.x - centreX) * scale,
          box.y + box.height / 2 - (p.y - centreY) * scale};
}

void ReportSheet::Paint(size_t index, VectorCanvas& canvas) const {
  if (index >= m_pages.size()) return;
  const Page& page = m_pages[index];
  canvas.FillRect({0, 0, kPageWidth, kPageHeight}, Rgba::white());
  PaintHeader(page, canvas);
  for (const Cell& cell : page.cells) PaintCell(cell, canvas);
}

void ReportSheet::PaintHeader(const Page& page, VectorCanvas& canvas) const {
  const ReportSheetInput::Set& set = m_input.sets[page.set];
  canvas.Text({kMargin, kMargin + 20}, 22, m_input.childName, kText);
  std::string title = set.title + (page.continued ? " (2)" : "");
  canvas.Text({kMargin, kMargin + 44}, 14, title, kText);
  canvas.Text({kMargin, kMargin + 62}, 10, ReportSheetInput::DateText(m_input.today), kMuted);
  PaintLevels(set, canvas);
  PaintWeeks(set, canvas);
}

void ReportSheet::PaintLevels(const ReportSheetInput::Set& set, VectorCanvas& canvas) const {
  std::vector<int> counts(m_input.levels.size(), 0);
  int notYet = 0;
  // Counts the whole set, not the page's cells, so a continued page repeats the same totals. A
  // level outside the list falls under "not yet", and the numbers add up to the set's glyphs.
  for (const auto& g : set.glyphs) {
    if (g.level >= 0 && size_t(g.level) < counts.size())
      ++counts[size_t(g.level)];
    else
      ++notYet;
  }
  float x = kMargin;
  const float y = kMargin + 88;
  for (size_t i = 0; i < counts.size(); ++i) {
    canvas.FillRect({x, y - 9, 10, 10}, m_input.levels[i].color);
    const std::string label = m_input.levels[i].name + ": " + std::to_string(counts[i]);
    canvas.Text({x + 14, y}, 10, label, kText);
    x += 14 + canvas.TextWidth(10, label) + 16;
  }
  canvas.FillRect({x, y - 9, 10, 10}, kUnpractised);
  canvas.Text({x + 14, y}, 10, m_input.notYetText + ": " + std::to_string(notYet), kText);
}

void ReportSheet::PaintWeeks(const ReportSheetInput::Set& set, VectorCanvas& canvas) const {
  constexpr float kWidth = 150, kHeight = 56, kBarGap = 8;
  const float left = kPageWidth - kMargin - kWidth, top = kMargin + 12;
  canvas.Text({left, top - 2}, 9, m_input.weeksText, kMuted);
  // The busiest week fills the full height. The floor of 1 avoids dividing by zero when no week
  // has a trace.
  const int most =
      std::max(1, *std::max_element(set.tracesPerWeek.begin(), set.tracesPerWeek.end()));
  const float barWidth =
      (kWidth - kBarGap * (ReportSheetInput::kWeeks - 1)) / ReportSheetInput::kWeeks;
  const float base = top + 12 + kHeight;
  canvas.FillRect({left, base, kWidth, 0.8f}, kMuted);
  for (int w = 0; w < ReportSheetInput::kWeeks; ++w) {
    const int n = set.tracesPerWeek[size_t(w)];
    const float x = left + float(w) * (barWidth + kBarGap);
    // With a busiest week of 6, a week of 3 gets 56 * 3 / 6 = 28 points. A week of 0 draws no bar,
    // and its number sits just above the base line.
    const float h = kHeight * float(n) / float(most);
    if (n > 0) canvas.FillRect({x, base - h, barWidth, h}, kBar);
    const std::string count = std::to_string(n);
    canvas.Text({x + (barWidth - canvas.TextWidth(8, count)) / 2, base - h - 3}, 8, count, kText);
  }
}

void ReportSheet::PaintCell(const Cell& cell, VectorCanvas& canvas) const {
  const ReportSheetInput::Glyph& g = m_input.sets[cell.set].glyphs[cell.glyph];
  canvas.FillRect(cell.rect, kCellBack);
  PaintGlyph(g, cell.set, GlyphBox(cell), -1, canvas);
  const float centreX = cell.rect.x + cell.rect.width / 2;
  const float starsY = cell.rect.y + kGlyphBoxHeight + 22;
  // Depends on a kept trace, not on the level: a glyph can have a level's colour and still show
  // the "not yet" text.
  const bool practised = g.best.has_value();
  if (practised) PaintStars({centreX, starsY}, g.best->stars, g.maxStars, canvas);
  const std::string date = practised ? ReportSheetInput::DateText(g.lastDay) : m_input.notYetText;
  canvas.Text({centreX - canvas.TextWidth(7.5f, date) / 2, cell.rect.y + cell.rect.height - 5},
              7.5f, date, practised ? kText : kMuted);
}

void ReportSheet::PaintGlyph(const ReportSheetInput::Glyph& g, size_t set, RectF box, float time,
                             VectorCanvas& canvas) const {
  const float scale = box.width / m_frames[set].extent;
  const Rgba model = g.level >= 0 && size_t(g.level) < m_input.levels.size()
                         ? Faint(m_input.levels[size_t(g.level)].color)
                         : kUnpractised;
  std::vector<Vec2>& line = m_line;
  for (const auto& stroke : g.model) {
    line.clear();
    for (Vec2 p : stroke) line.push_back(Place(p, g, set, box));
    canvas.StrokePolyline(line, std::max(2.0f, kModelWeight * scale), model);
  }
  if (!g.best) return;
  // Each touch of the finger is a line of its own.
  const float ink = std::max(1.2f, kInkWeight * scale);
  for (const auto& stroke : g.best->strokes) {
    line.clear();
    for (const TraceSample& s : stroke) {
      // Stops at the first sample past the time, which needs each stroke's samples in time order.
      if (time >= 0 && s.time > time) break;
      if (s.touchStart && !line.empty()) {
        canvas.StrokePolyline(line, ink, kInk);
        line.clear();
      }
      line.push_back(Place({s.x, s.y}, g, set, box));
    }
    if (!line.empty()) canvas.StrokePolyline(line, ink, kInk);
  }
}

void ReportSheet::PaintDemonstration(const ReportSheetInput::Glyph& g, size_t set, RectF box,
                                     float time, VectorCanvas& canvas) const {
  const float scale = box.width / m_frames[set].extent;
  const bool levelled = g.level >= 0 && size_t(g.level) < m_input.levels.size();
  const Rgba full = levelled ? m_input.levels[size_t(g.level)].color : kMuted;
  std::vector<Vec2>& line = m_line;
  for (const auto& stroke : g.model) {
    line.clear();
    for (Vec2 p : stroke) line.push_back(Place(p, g, set, box));
    canvas.StrokePolyline(line, std::max(2.0f, kModelWeight * scale),
                          levelled ? Faint(full) : kUnpractised);
  }
  // The distance still to be written, in glyph units, so the pace doesn't depend on the box. Half
  // a second gives 3 units: a first stroke of length 2 is drawn whole and the next gets 1. Moving
  // between strokes takes no time.
  float left = std::max(0.0f, time) * kDemoSpeed;
  for (const auto& stroke : g.model) {
    if (left <= 0 || stroke.empty()) break;
    line.clear();
    line.push_back(Place(stroke[0], g, set, box));
    for (size_t i = 1; i < stroke.size() && left > 0; ++i) {
      const float step = Vec2::Distance(stroke[i - 1], stroke[i]);
      // A segment longer than the rest is cut: 1 unit left of a step of 4 gives t = 0.25.
      // Subtracting the full step then makes left negative, which ends both loops. A zero step
      // takes t = 1 and never divides.
      const float t = step > left ? left / step : 1;
      line.push_back(Place(Vec2::Lerp(stroke[i - 1], stroke[i], t), g, set, box));
      left -= step;
    }
    canvas.StrokePolyline(line, std::max(2.0f, kModelWeight * scale), full);
  }
}

// Must measure length as PaintDemonstration spends it, or the replay would end early or late: 12
// units take 2 seconds.
float ReportSheet::DemoDuration(const ReportSheetInput::Glyph& g) {
  float length = 0;
  for (const auto& stroke : g.model)
    for (size_t i = 1; i < stroke.size(); ++i) length += Vec2::Distance(stroke[i - 1], stroke[i]);
  return length / kDemoSpeed;
}

// Sample times run on across strokes, so the latest stroke end is the duration of the whole trace,
// not a sum.
float ReportSheet::TraceDuration(const ReportSheetInput::Glyph& g) {
  float end = 0;
  if (g.best)
    for (const auto& stroke : g.best->strokes)
      if (!stroke.empty()) end = std::max(end, stroke.back().time);
  return end;
}

void ReportSheet::PaintStars(Vec2 centre, int stars, int maxStars, VectorCanvas& canvas) {
  constexpr float kOuter = 5, kInner = 2.1f, kStep = 12;
  // Limits the row to between 1 and 5 stars; three of them sit at -12, 0 and 12 points from the
  // centre.
  const int shown = std::clamp(maxStars, 1, 5);
  const float start = centre.x - kStep * float(shown - 1) / 2;
  Vec2 points[10];
  for (int s = 0; s < shown; ++s) {
    const Vec2 c{start + kStep * float(s), centre.y};
    for (int i = 0; i < 10; ++i) {
      // Ten corners 36 degrees apart, alternating outer and inner radius. Starting at -90 degrees
      // points the star up, as y grows downwards.
      const float a = kPi * float(i) / 5 - kPi / 2;
      const float r = i % 2 ? kInner : kOuter;
      points[i] = {c.x + r * std::cos(a), c.y + r * std::sin(a)};
    }
    canvas.FillPolygon(points, s < stars ? kStarOn : kStarOff);
  }
}

}  // namespace tl
