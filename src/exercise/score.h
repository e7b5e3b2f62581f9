#pragma once

#include "exercise/trace_metrics.h"

namespace tl {

struct DifficultyLevel;

// How a trace did: a partial score per measure, the smallest of them (realScore), the stars
// it earns and the progression points those stars are worth.
struct Score {
  int stars = 0;
  int score = 0;  // progression points
  float mistakesScore = 0;
  float posAccuracyScore = 0;
  float dirAccuracyScore = 0;
  float accuracyScore = 0;  // mean of the two accuracy scores
  float timeScore = 0;
  float realScore = 0;  // min(mistakes, accuracy, time)
};

// Scores a trace against the ranges of `level`. `pointsScale` gives the m_maxScore the stars
// are converted with (the level itself unless a lock keeps the points of the glyph's own
// progression level). Under the Easy preset the mistakes never cost more than two stars and
// the deviations nothing.
Score GetScore(const TraceMetrics& m, const DifficultyLevel& level,
               const DifficultyLevel& pointsScale, bool easyPreset);

}  // namespace tl
