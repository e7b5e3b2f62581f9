#include "exercise/score.h"

#include <algorithm>
#include <cmath>

#include "app/difficulty_level.h"

namespace tl {

namespace {
// Nearest integer with halves going to the even neighbour (2.5 gives 2, 3.5 gives 4), so a
// trace exactly between two star counts is not always rounded the same way.
int RoundHalfToEven(float v) {
  const float lower = std::floor(v);
  const float frac = v - lower;
  int n = int(lower);
  if (frac > 0.5f || (frac == 0.5f && n % 2 != 0)) ++n;
  return n;
}
}  // namespace

Score GetScore(const TraceMetrics& m, const DifficultyLevel& d, const DifficultyLevel& pointsScale,
               bool easyPreset) {
  Score s;
  const float full = float(d.m_maxScore);
  s.mistakesScore =
      d.PartialScore(float(m.mistakes), float(d.m_minMistakes), float(d.m_maxMistakes),
                     d.m_maxMistakesScore);
  if (easyPreset) {
    if (d.m_maxStars != 0) s.mistakesScore = std::max(s.mistakesScore, 2 * full / float(d.m_maxStars));
    s.posAccuracyScore = s.dirAccuracyScore = full;
  } else {
    s.posAccuracyScore = d.PartialScore(m.posDeviation, d.m_minPosDeviation, d.m_maxPosDeviation,
                                        d.m_maxPosDeviationScore);
    s.dirAccuracyScore = d.PartialScore(m.dirDeviation, d.m_minDirDeviation, d.m_maxDirDeviation,
                                        d.m_maxDirDeviationScore);
  }
  s.accuracyScore = (s.posAccuracyScore + s.dirAccuracyScore) * 0.5f;
  s.timeScore = d.PartialScore(m.drawTime, d.m_minTime, d.m_maxTime, d.m_maxTimeScore);
  s.realScore = std::min({s.mistakesScore, s.accuracyScore, s.timeScore});
  // A level without a best score gives no stars rather than a division by zero.
  s.stars = d.m_maxScore > 0 ? RoundHalfToEven(s.realScore * float(d.m_maxStars) / full) : 0;
  s.score = d.m_maxStars != 0 ? s.stars * pointsScale.m_maxScore / d.m_maxStars : 0;
  return s;
}

}  // namespace tl
