/*
 * Turns a trace's measures and score into six short coloured lines and draws them. Compose writes
 * text and colour into m_lines, and Draw only reads them, so figures stay as they were until the
 * next Compose; before the first one the lines are empty. A line's index fixes both its content
 * and its height on the screen.
 */
#include "exercise/scoring_debug_overlay.h"

#include <cstdio>

#include "app/difficulty_level.h"
#include "platform/debug_overlay.h"
#include "platform/shortest_number.h"

namespace tl {

namespace {

constexpr Rgba kGreen{0, 1, 0, 1};
constexpr Rgba kRed{1, 0, 0, 1};
constexpr Rgba kYellow{1, 0.92f, 0.016f, 1};
constexpr int kFirstLineY = 100;

// Red once a measure is past its level's bound; a bound of 0 sets none.
Rgba Judged(bool past) {
  return past ? kRed : Rgba::white();
}

// "<name> <value with 2 decimals> (<partial score truncated>)".
void Measure(ScoringDebugOverlay::Line& line, const char* name, float value, float partial) {
  // The cast drops the fraction, so a partial score of 7.9 shows as 7; snprintf cuts text that
  // would overrun the line's buffer and still terminates it.
  std::snprintf(line.text, sizeof line.text, "%s %.2f (%d)", name, double(value), int(partial));
}

}  // namespace

void ScoringDebugOverlay::Compose(int progression, const TraceMetrics& m, const Score& score,
                                  const DifficultyLevel& d) {
  std::snprintf(m_lines[0].text, sizeof m_lines[0].text, "P %d", progression);
  m_lines[0].color = kGreen;

  // The mistakes' partial score as the shortest number that reads back exactly.
  char partial[32];
  *WriteFewestDigits(partial, partial + sizeof partial - 1, score.mistakesScore) = 0;
  std::snprintf(m_lines[1].text, sizeof m_lines[1].text, "M %d (%s)", m.mistakes, partial);
  // Reaching the bound is still white: with m_maxMistakes 3, the third mistake stays white and the
  // fourth turns the line red.
  m_lines[1].color = Judged(d.m_maxMistakes != 0 && m.mistakes > d.m_maxMistakes);

  Measure(m_lines[2], "T", m.drawTime, score.timeScore);
  m_lines[2].color = Judged(d.m_maxTime != 0 && m.drawTime > d.m_maxTime);
  Measure(m_lines[3], "Ap", m.posDeviation, score.posAccuracyScore);
  m_lines[3].color = Judged(d.m_maxPosDeviation != 0 && m.posDeviation > d.m_maxPosDeviation);
  Measure(m_lines[4], "Ad", m.dirDeviation, score.dirAccuracyScore);
  m_lines[4].color = Judged(d.m_maxDirDeviation != 0 && m.dirDeviation > d.m_maxDirDeviation);

  std::snprintf(m_lines[5].text, sizeof m_lines[5].text, "S %d", score.score);
  m_lines[5].color = kYellow;
}

RectF ScoringDebugOverlay::LineRect(int i, int screenWidth, int screenHeight) {
  const int size = FontSize(screenHeight);
  return RectF(0, float(kFirstLineY + i * (size * 3 / 2)), float(screenWidth), float(size));
}

void ScoringDebugOverlay::Draw(DebugOverlay& overlay, int screenWidth, int screenHeight) const {
  const int size = FontSize(screenHeight);
  for (int i = 0; i < kLines; ++i)
    overlay.Label(LineRect(i, screenWidth, screenHeight), m_lines[size_t(i)].text, size,
                  m_lines[size_t(i)].color, TextAnchor::UpperLeft);
}

}  // namespace tl
