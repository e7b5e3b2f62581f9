#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "exercise/score.h"
#include "exercise/trace_metrics.h"
#include "persistence/kept_trace.h"

namespace tl {

class Letter;
class SceneController;

// Counts each trace of a glyph once: a trace is opened when the glyph is set up, scored and
// added to the glyph's progression when it ends (which saves the profile), and closed. A
// second end of the same trace (the record replayed, a callback fired twice) and a trace left
// unfinished add nothing.
class TraceScoring {
 public:
  // The glyph's measures as the scoring reads them.
  static TraceMetrics MetricsOf(const Letter& glyph);
  // The score of metrics for glyphId at the difficulty the controller gives it now; an empty
  // score when the controller has no difficulty levels.
  static Score ScoreFor(const SceneController& c, std::string_view glyphId,
                        const TraceMetrics& metrics);

  // A new trace of glyphId begins; one still open is dropped uncounted.
  void Begin(std::string glyphId);
  // The open trace ended with metrics: scores it, adds its points to the progression and
  // returns the score; nothing (and no save) when no trace is open.
  std::optional<Score> Finish(SceneController& c, const TraceMetrics& metrics);
  // The same for the trace on glyph, which is then kept for the parents' report.
  std::optional<Score> Finish(SceneController& c, const Letter& glyph);
  // The glyph's recorded samples with the score they earned, traced today.
  static KeptTrace KeptTraceOf(const Letter& glyph, const Score& score);
  // The open trace is dropped uncounted (the glyph was left or discarded).
  void Abandon() { m_open = false; }

  bool open() const { return m_open; }
  // The score of the last counted trace since Begin; none before it ends.
  const std::optional<Score>& lastScore() const { return m_lastScore; }
  // The glyph's progression level index after that trace; -1 before it ends.
  int levelAfter() const { return m_levelAfter; }

 private:
  std::string m_glyphId;
  bool m_open = false;               // a trace of m_glyphId has begun and is not counted yet
  std::optional<Score> m_lastScore;  // set only by Finish, cleared by Begin
  int m_levelAfter = -1;
};

}  // namespace tl
