/*
 * Takes a trace from its opening to its counted score. Begin opens it and clears the last result;
 * Finish closes it, scores it, adds the points through the controller and notes the level reached.
 * The overload taking a glyph also hands the controller the recorded samples, but only if the
 * trace was counted.
 */
#include "exercise/trace_scoring.h"

#include "app/scene_controller.h"
#include "platform/date_time.h"
#include "render/letter.h"
#include "render/stroke.h"

namespace tl {

TraceMetrics TraceScoring::MetricsOf(const Letter& glyph) {
  // The values fill TraceMetrics by position, so their order must match its fields; swapped floats
  // would still compile.
  return {glyph.m_mistakes, glyph.m_drawTime, glyph.GetTracingPosDeviation(),
          glyph.GetTracingDirDeviation()};
}

Score TraceScoring::ScoreFor(const SceneController& c, std::string_view glyphId,
                             const TraceMetrics& metrics) {
  const DifficultyLevel* d = c.GetDifficultyLevel(glyphId);
  if (!d) return {};
  // With the repeat count kept, the points follow the glyph's own progression level, so a
  // difficulty a parent locked changes the stars but not what they are worth.
  const DifficultyLevel* scale = d;
  const int p = c.GetLetterProgressionLevel(glyphId);
  if (c.m_keepRepeatCount && p >= 0 && p < int(c.m_difficultyLevels.size()))
    scale = &c.m_difficultyLevels[size_t(p)];
  return GetScore(metrics, *d, *scale,
                  c.DifficultyPresetActive(SceneController::DifficultyPreset::Easy));
}

void TraceScoring::Begin(std::string glyphId) {
  m_glyphId = std::move(glyphId);
  m_open = true;
  m_lastScore.reset();
  m_levelAfter = -1;
}

std::optional<Score> TraceScoring::Finish(SceneController& c, const TraceMetrics& metrics) {
  if (!m_open) return std::nullopt;
  // Closed before the controller is called, so a Finish reached from within those calls counts
  // nothing.
  m_open = false;
  // Scored before the points are added, because ScoreFor may read the progression level that they
  // can change.
  const Score s = ScoreFor(c, m_glyphId, metrics);
  c.AddProgression(m_glyphId, s.score);
  m_lastScore = s;
  m_levelAfter = c.GetLetterProgressionLevel(m_glyphId);
  return s;
}

std::optional<Score> TraceScoring::Finish(SceneController& c, const Letter& glyph) {
  const std::string glyphId = m_glyphId;
  std::optional<Score> s = Finish(c, MetricsOf(glyph));
  if (s) c.KeepTrace(glyphId, KeptTraceOf(glyph, *s));
  return s;
}

KeptTrace TraceScoring::KeptTraceOf(const Letter& glyph, const Score& score) {
  KeptTrace t;
  t.stars = score.stars;
  t.realScore = score.realScore;
  t.day = int32_t(DateTime::Now().ticks / DateTime::kTicksPerDay);
  t.strokes.reserve(glyph.m_strokeList.size());
  for (const auto& stroke : glyph.m_strokeList) {
    // A stroke without samples still gets an empty entry, so indices match m_strokeList.
    auto& samples = t.strokes.emplace_back();
    samples.reserve(stroke->drawingRecord().size());
    for (const DrawingRecord& r : stroke->drawingRecord())
      samples.push_back({r.time, r.point.x, r.point.y, r.outside, r.distToPrev <= 0});
  }
  return t;
}

}  // namespace tl
