#pragma once

#include <array>

#include "exercise/score.h"
#include "exercise/trace_metrics.h"
#include "platform/math.h"

namespace tl {

struct DifficultyLevel;
class DebugOverlay;

// The figures a trace in progress is scored by, for whoever tunes the difficulty levels: the
// glyph's progression, its mistakes, drawing time and two deviations each with the partial
// score it earns (red once past the level's bound), and the points. Its lines live in fixed
// buffers, so showing it every frame allocates nothing.
class ScoringDebugOverlay {
 public:
  static constexpr int kLines = 6;
  struct Line {
    char text[64] = {};
    Rgba color = Rgba::white();
  };

  // The lines for a trace of a glyph at `progression`, scored `score` at difficulty d.
  void Compose(int progression, const TraceMetrics& m, const Score& score,
               const DifficultyLevel& d);
  // The lines in the upper left, one under the other, sized by the screen's height.
  void Draw(DebugOverlay& overlay, int screenWidth, int screenHeight) const;

  const Line& line(int i) const { return m_lines[size_t(i)]; }
  // Where line i goes on a screen of that height (pixels, y downwards), and its font size.
  static RectF LineRect(int i, int screenWidth, int screenHeight);
  static int FontSize(int screenHeight) { return screenHeight * 2 / 60; }

 private:
  std::array<Line, kLines> m_lines;
};

}  // namespace tl
