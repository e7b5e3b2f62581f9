#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace tl {

struct LetterProgressionLevel;

// The timing and targets of the feedback after a trace, apart from any screen: which voice
// congratulates a star count, when the stars leave the bar, where the progression bar is
// headed and how the points counter moves.
namespace score_feedback {

// The fill the progression bar shows for a glyph with a progression below its level's first
// two points: visible as started, never as a share of the span.
inline constexpr float kMinimalFill = 0.00001f;
// The points counter counts up this fast, in points per second.
inline constexpr float kCounterSpeed = 100;

// The voice clip for a trace with `stars` stars: prefix + the count, "0" for none.
std::string CongratClipName(std::string_view prefix, int stars);

// Whether a star leaves the bar in the frame that ends at `now`: the first one `firstDelay` +
// `nextDelay` seconds after the trace finished, each next one `nextDelay` later. At most one
// leaves per such crossing; `finishTime` 0 means no trace has finished.
bool StarLeavesThisFrame(float now, float frameTime, float finishTime, float firstDelay,
                         float nextDelay);

// The fill the progression bar heads for with the glyph at `progression` in level
// `levelIndex`: full at the last level, else the share of the level's span gone past its first
// two points, and kMinimalFill below that.
float ProgressionFillTarget(int progression, int levelIndex,
                            std::span<const LetterProgressionLevel> levels);

// How many stars have left the bar by `now`: the first `firstDelay` + `nextDelay` seconds after
// the trace finished at `finishTime`, each next one `nextDelay` later, at most `count`.
// Counting the departures due, rather than looking for a crossing in this frame, loses no star
// to a long frame or to the rounding of the clock.
size_t StarsDue(float now, float finishTime, float firstDelay, float nextDelay, size_t count);

// The fill per second that covers a trace's gain from `before` to `after` points in 1.5 s, as a
// share of the span of level `oldLevel`; 0 at the last level or over a span below one point.
float FillSpeed(int before, int after, int oldLevel,
                std::span<const LetterProgressionLevel> levels);

// The counter's next value: up at kCounterSpeed, never past the profile's total.
float NextCounterValue(float counter, float frameTime, float total);

}  // namespace score_feedback
}  // namespace tl
