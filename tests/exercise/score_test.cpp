// The score of a trace: partial scores over each range, stars rounded half to even, points
// truncated, the Easy floor, and the points scale a kept repeat count chooses.
#include "exercise/score.h"

#include <gtest/gtest.h>

#include "app/difficulty_level.h"
#include "app/scene_controller.h"
#include "exercise/trace_scoring.h"

namespace tl {
namespace {

// Five stars out of 100: mistakes 0 to 4 (worst 0), position 0 to 0.5 (worst 20), direction
// 10 to 40 (worst 20), time 2 to 10 s (worst 50).
DifficultyLevel Ranged() {
  DifficultyLevel d;
  d.m_maxStars = 5;
  d.m_maxScore = 100;
  d.m_minMistakes = 0, d.m_maxMistakes = 4, d.m_maxMistakesScore = 0;
  d.m_minPosDeviation = 0, d.m_maxPosDeviation = 0.5f, d.m_maxPosDeviationScore = 20;
  d.m_minDirDeviation = 10, d.m_maxDirDeviation = 40, d.m_maxDirDeviationScore = 20;
  d.m_minTime = 2, d.m_maxTime = 10, d.m_maxTimeScore = 50;
  return d;
}

struct Case {
  const char* what;
  TraceMetrics m;
  bool easy;
  float realScore;
  int stars, points;
};

TEST(ScoreTest, StarsAndPointsFollowTheWorstPartialScore) {
  const Case cases[] = {
      {"1 mistake: accuracy decides, 3.5 rounds up to 4", {1, 4, 0.125f, 25}, false, 70, 4, 80},
      {"2 mistakes: 2.5 rounds down to 2", {2, 4, 0.125f, 25}, false, 50, 2, 40},
      {"every measure at its lower bound", {0, 2, 0, 10}, false, 100, 5, 100},
      {"below every range costs nothing", {-1, 0, -1, 0}, false, 100, 5, 100},
      {"beyond every range: the worst score decides", {9, 60, 3, 90}, false, 0, 0, 0},
      {"slow only: the time's worst", {0, 30, 0, 0}, false, 50, 2, 40},
      {"3 stars of 5: accuracy (20 + 100) / 2", {0, 2, 0.5f, 10}, false, 60, 3, 60},
      {"Easy: too many mistakes still give 2 stars", {9, 0, 3, 90}, true, 40, 2, 40},
      {"Easy: the time still counts", {0, 30, 3, 90}, true, 50, 2, 40},
      {"Easy: few mistakes beat the floor", {1, 0, 3, 90}, true, 75, 4, 80},
  };
  const DifficultyLevel d = Ranged();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Score s = GetScore(c.m, d, d, c.easy);
    EXPECT_FLOAT_EQ(s.realScore, c.realScore);
    EXPECT_EQ(s.stars, c.stars);
    EXPECT_EQ(s.score, c.points);
  }
  // The partial scores of the first case, each from its own range.
  const Score s = GetScore(cases[0].m, d, d, false);
  EXPECT_FLOAT_EQ(s.mistakesScore, 75);
  EXPECT_FLOAT_EQ(s.posAccuracyScore, 80);
  EXPECT_FLOAT_EQ(s.dirAccuracyScore, 60);
  EXPECT_FLOAT_EQ(s.accuracyScore, 70);
  EXPECT_FLOAT_EQ(s.timeScore, 87.5f);
}

TEST(ScoreTest, PointsAreTruncatedAndScaledByThePointsLevel) {
  DifficultyLevel three = Ranged();
  three.m_maxStars = 3;
  three.m_maxMistakes = 10;
  // 6 of 10 mistakes leave 40 of 100, 1.2 stars: 1 of 3 at 100 is 33 points.
  Score s = GetScore({6, 0, 0, 10}, three, three, false);
  EXPECT_EQ(s.stars, 1);
  EXPECT_EQ(s.score, 33);

  // The stars come from the level the trace was judged at, their worth from the other.
  DifficultyLevel scale;
  scale.m_maxScore = 50;
  s = GetScore({1, 4, 0.125f, 25}, Ranged(), scale, false);
  EXPECT_EQ(s.stars, 4);
  EXPECT_EQ(s.score, 40);

  // A level without stars gives none and no points.
  DifficultyLevel none = Ranged();
  none.m_maxStars = 0;
  s = GetScore({0, 0, 0, 0}, none, none, true);
  EXPECT_EQ(s.stars, 0);
  EXPECT_EQ(s.score, 0);
}

TEST(ScoreTest, RangesOutOfOrderCostNothing) {
  DifficultyLevel d;  // time bounds 0 and 0: any speed is full marks
  d.m_maxMistakes = d.m_minMistakes;
  d.m_minPosDeviation = d.m_maxPosDeviation = 0.2f;
  d.m_minDirDeviation = 1, d.m_maxDirDeviation = 0;
  const Score s = GetScore({50, 1000, 9, 9}, d, d, false);
  EXPECT_FLOAT_EQ(s.realScore, float(d.m_maxScore));
  EXPECT_EQ(s.stars, d.m_maxStars);
}

// With the repeat count kept, a parent's lock changes the stars but not what they are worth.
TEST(ScoreTest, AKeptRepeatCountScalesPointsByTheGlyphsOwnLevel) {
  SceneController c;
  c.letterProgressionLevels.resize(2);
  c.letterProgressionLevels[1].m_startScore = 10;
  c.m_difficultyLevels = {Ranged(), Ranged()};
  c.m_difficultyLevels[0].m_maxScore = 40;
  c.m_difficultyLockType = SceneController::DifficultyLockType::FixedLevel;
  c.m_selectedDifficultyLevel = 2;  // locked at the second level; the glyph is at its first
  const TraceMetrics clean{0, 2, 0, 10};

  EXPECT_EQ(TraceScoring::ScoreFor(c, "A_41", clean).score, 100);
  c.m_keepRepeatCount = true;
  const Score s = TraceScoring::ScoreFor(c, "A_41", clean);
  EXPECT_EQ(s.stars, 5);
  EXPECT_EQ(s.score, 40);

  c.m_difficultyLevels.clear();
  EXPECT_EQ(TraceScoring::ScoreFor(c, "A_41", clean).score, 0) << "no levels, no score";
}

}  // namespace
}  // namespace tl
