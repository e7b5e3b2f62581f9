// The feedback's timing and targets: stars leave one per interval after the first delay, the
// progression bar's minimal and full fills, the counter's bounds and the congratulation clips.
#include "exercise/score_feedback.h"

#include <gtest/gtest.h>

#include <vector>

#include "app/letter_progression_level.h"

namespace tl {
namespace {

using namespace score_feedback;

// Steps through almost five seconds of frames after the finish. With these values the stars leave
// at about 1.2, 1.4 and 1.6 seconds, so the first one waits for the delay plus one interval.
TEST(ScoreFeedbackTest, StarsLeaveOnePerIntervalAfterTheFirstDelay) {
  const float finish = 2, first = 1, next = 0.2f, dt = 1.0f / 60;
  std::vector<float> leaves;
  for (int f = 1; f < 60 * 5; ++f) {
    const float now = finish + float(f) * dt;
    if (StarLeavesThisFrame(now, dt, finish, first, next)) leaves.push_back(now - finish);
  }
  ASSERT_GE(leaves.size(), 3u);
  for (size_t k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    // The frame that crosses first + (k + 1) × next.
    EXPECT_GE(leaves[k], first + float(k + 1) * next - 1e-4f);
    EXPECT_LT(leaves[k], first + float(k + 1) * next + dt);
  }
  // A finish time of 0 means that no trace has finished.
  EXPECT_FALSE(StarLeavesThisFrame(finish + first + next, dt, 0, first, next))
      << "nothing leaves before a trace has finished";
}

TEST(ScoreFeedbackTest, TheBarShowsTheMinimalFillAtAStartAndIsFullAtTheLastLevel) {
  std::vector<LetterProgressionLevel> levels(3);
  levels[1].m_startScore = 10;
  levels[2].m_startScore = 30;
  // The fill is the share of the way from this level's start score to the next: 20 at level 1 is
  // (20 - 10) / (30 - 10) = 0.5. For 11 that is only 0.05, so the minimum applies. The last level
  // has no next start and is full.
  struct {
    int progression, level;
    float fill;
  } cases[] = {
      {0, 0, kMinimalFill}, {1, 0, kMinimalFill}, {2, 0, 0.2f},  {9, 0, 0.9f},
      {11, 1, kMinimalFill}, {20, 1, 0.5f},       {30, 2, 1.0f}, {90, 2, 1.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.progression);
    EXPECT_FLOAT_EQ(ProgressionFillTarget(c.progression, c.level, levels), c.fill);
  }
  // An empty list with level -1 must be handled before any level is looked up.
  EXPECT_FLOAT_EQ(ProgressionFillTarget(5, -1, {}), kMinimalFill) << "no levels";
}

TEST(ScoreFeedbackTest, TheCounterCountsUpAndNeverPassesTheTotal) {
  EXPECT_FLOAT_EQ(NextCounterValue(10, 0.1f, 50), 20);
  EXPECT_FLOAT_EQ(NextCounterValue(45, 0.1f, 50), 50);
  EXPECT_FLOAT_EQ(NextCounterValue(50, 1, 50), 50);
  EXPECT_EQ(CongratClipName("CONGRAT_STARS_", 0), "CONGRAT_STARS_0");
  EXPECT_EQ(CongratClipName("CONGRAT_STARS_", 3), "CONGRAT_STARS_3");
}

}  // namespace
}  // namespace tl
