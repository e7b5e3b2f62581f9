/*
 * Works out each feedback value from its arguments alone and keeps nothing between calls, so the
 * caller supplies the times and the counter's last value. Star timing runs from finishTime. Bar
 * progress is measured against the distance from a level's m_startScore to the next entry's, so
 * levels must be ordered by rising start.
 */
#include "exercise/score_feedback.h"

#include <algorithm>
#include <cmath>

#include "app/letter_progression_level.h"

namespace tl::score_feedback {

std::string CongratClipName(std::string_view prefix, int stars) {
  return std::string(prefix) + std::to_string(std::max(stars, 0));
}

bool StarLeavesThisFrame(float now, float frameTime, float finishTime, float firstDelay,
                         float nextDelay) {
  if (finishTime == 0 || nextDelay <= 0) return false;
  const float e = now - firstDelay - frameTime - finishTime;
  if (e < 0) return false;
  // e is the time at the frame's start, so a star leaves when the number of whole delays grows
  // within the frame: with nextDelay 0.5, going from 0.45 to 0.55 raises it from 0 to 1.
  return std::floor((e + frameTime) / nextDelay) != std::floor(e / nextDelay);
}

float ProgressionFillTarget(int progression, int levelIndex,
                            std::span<const LetterProgressionLevel> levels) {
  const int last = int(levels.size()) - 1;
  if (levelIndex < 0 || levelIndex > last) return kMinimalFill;
  if (levelIndex == last) return 1;
  const int start = levels[size_t(levelIndex)].m_startScore;
  const int span = levels[size_t(levelIndex) + 1].m_startScore - start;
  const int above = progression - start;
  // A level change and a mini-game's point leave a glyph up to one point above the start.
  if (above < 2 || span <= 0) return kMinimalFill;
  return std::min(float(above) / float(span), 1.0f);
}

size_t StarsDue(float now, float finishTime, float firstDelay, float nextDelay, size_t count) {
  if (finishTime == 0) return 0;
  const float e = now - firstDelay - finishTime;
  if (e < 0) return 0;
  if (nextDelay <= 0) return count;
  return std::min(count, size_t(std::floor(e / nextDelay)));
}

float FillSpeed(int before, int after, int oldLevel,
                std::span<const LetterProgressionLevel> levels) {
  if (oldLevel < 0 || size_t(oldLevel) + 1 >= levels.size()) return 0;
  const int span =
      levels[size_t(oldLevel) + 1].m_startScore - levels[size_t(oldLevel)].m_startScore;
  if (span < 1) return 0;
  // A gain of 15 points over a span of 30 gives about 0.33 per second, half the bar in 1.5 s.
  return float(after - before) / float(span) / 1.5f;
}

float NextCounterValue(float counter, float frameTime, float total) {
  return std::min(counter + kCounterSpeed * frameTime, total);
}

}  // namespace tl::score_feedback
