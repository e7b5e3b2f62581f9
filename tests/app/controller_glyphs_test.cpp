/*
 * Drives a SceneController on a headless platform through its glyph rules: set membership, audio
 * tracks, scores, kept traces, difficulty and rewards. The fixture fills small tables by hand and
 * then activates the controller, which takes fonts, sets and sounds from the test data folder. The
 * tests put a case together by writing the controller's fields and read the outcome from its
 * getters, the recorded analytics or the trace file. Sets are indexed 0 capitals, 1 lower case, 2
 * digits and 3 signs, and the expected numbers follow from the fixture's tables.
 */
#include <gtest/gtest.h>

#include "app/scene_controller.h"
#include "geometry/svg.h"
#include "persistence/trace_file.h"
#include "platform/analytics.h"
#include "platform/headless/headless_platform.h"
#include "platform/node.h"
#include "platform/time.h"
#include "support/paths.h"
#include "util/debug_helper.h"

namespace tl {
namespace {

using ET = SceneController::ExerciseType;
using TrackState = SceneController::GlyphsAudioTrackState;

class ControllerGlyphsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::Reset();
    platform.Install();
    // Created inactive so that the tables below are in place before activation; SetActive(true)
    // has to stay last.
    Node* n = scene.CreateRoot("SceneController", false);
    c = n->AddBehaviour<SceneController>();
    // One depth offset for each of the four sets, in set order. The depth offset test relies on
    // there being no fifth entry here.
    c->m_glyphsetOffsets = {{"ABC", -0.1f}, {"abc", -0.2f}, {"num", -0.3f}, {"sign", -0.4f}};
    // Levels start at scores 0, 10 and 30, so index 2 is the last level and a score of 30 finishes
    // a glyph.
    for (auto [id, start] : {std::pair{"L0", 0}, {"L1", 10}, {"L2", 30}}) {
      LetterProgressionLevel l;
      l.m_id = id;
      l.m_startScore = start;
      c->letterProgressionLevels.push_back(l);
    }
    for (const char* id : {"DIFFICULTY_1", "DIFFICULTY_2", "DIFFICULTY_3", "DIFFICULTY_4"}) {
      DifficultyLevel d;
      d.m_id = id;
      c->m_difficultyLevels.push_back(d);
    }
    n->SetActive(true);
  }
  void TearDown() override { DebugHelper::StopCrashReports(); }
  // Declared before the scene, so it is destroyed after it and outlives the nodes.
  HeadlessPlatform platform{test::TestDataDir() + "/controller"};
  Scene scene;
  SceneController* c = nullptr;
};

TEST_F(ControllerGlyphsTest, TheOpeningGlyphIsOneOfTheSets) {
  EXPECT_EQ(c->openingGlyph(), "");
  EXPECT_TRUE(c->ChooseOpeningGlyph("b_62"));
  EXPECT_EQ(c->openingGlyph(), "b_62");
  // A glyph of no set, or none at all, is refused and the choice stays.
  for (const char* wrong : {"Q_99", "", "b_6", "GUIDE"}) {
    // b_6 is a prefix of the valid b_62, so it is refused only if ids are compared whole.
    EXPECT_FALSE(c->ChooseOpeningGlyph(wrong)) << wrong;
    EXPECT_EQ(c->openingGlyph(), "b_62");
  }
}

TEST_F(ControllerGlyphsTest, StartUpLoadsTheFontTheSetsAndTheirAudio) {
  ASSERT_NE(c->selectedFontSVG, nullptr);
  EXPECT_EQ(c->GetSelectedFontName(), "ZB_F");
  EXPECT_EQ(c->glyphSets[0], (std::vector<std::string>{"A_41", "B_42"}))
      << "a line short of the lower-case cell is skipped";
  EXPECT_EQ(c->glyphSets[1], (std::vector<std::string>{"a_61", "b_62"}));
  EXPECT_EQ(c->glyphSets[2], (std::vector<std::string>{"1_31", "2_32"}));
  // Ids end in the character's hexadecimal code: a_61 maps to 41, the code of A.
  EXPECT_EQ(c->GetGlyphAudioName("a_61"), "41")
      << "letters share the clip named by the capital's code";
  EXPECT_EQ(c->GetGlyphAudioName("2_32"), "32");
  EXPECT_EQ(c->GetGlyphAudioName("+_2B"), "2B") << "a sign is named by its code, as a digit";
  EXPECT_NE(c->GetGlyphAudioTrack("A_41", 1), nullptr);
  EXPECT_EQ(c->GetGlyphAudioTrack("B_42", 1), nullptr);
  // The fixture has names and sounds for letters, nothing for digits and signs.
  EXPECT_TRUE(c->IsGlyphsAudioTrackAvailable(0, 0));
  // The arguments are track, then set. Track 1 counts as available although B_42 has no clip on
  // it, so a partly recorded set is enough.
  EXPECT_TRUE(c->IsGlyphsAudioTrackAvailable(1, 0));
  EXPECT_FALSE(c->IsGlyphsAudioTrackAvailable(0, 2));
  EXPECT_EQ(c->GetGuideLayerName("a_61"), "GUIDE_LAYER_abc");
  EXPECT_EQ(c->GetGuideLayerName("A_41"), "GUIDE_LAYER");
  EXPECT_EQ(c->GetGuideLayerName("Z_5A"), "");
  EXPECT_TRUE(c->isARewardGlyph("ANIMAL_B3"));
  EXPECT_EQ(c->GetGlyphFontSVG("ANIMAL_A1"), c->levelRewardFont.get());
}

TEST_F(ControllerGlyphsTest, NextAndPreviousWrapAndRewardGlyphsStepThroughTheirOwnSet) {
  c->exerciseType = ET::ABC;
  EXPECT_EQ(c->GetNextGlyph("B_42"), "A_41");
  EXPECT_EQ(c->GetPrevGlyph("A_41"), "B_42");
  // Reward ids step through the current set's rewards, here ANIMAL_A1 to ANIMAL_A4, and wrap there
  // without crossing into the letters.
  EXPECT_EQ(c->GetNextGlyph("ANIMAL_A4"), "ANIMAL_A1");
  EXPECT_EQ(c->GetPrevGlyph("ANIMAL_A1"), "ANIMAL_A4");
  EXPECT_EQ(c->GetNextGlyph("1_31"), "") << "not in the current set nor its rewards";
  c->exerciseType = ET::sign;
  EXPECT_EQ(c->GetNextGlyph("+_2B"), "+_2B") << "a set of one";
}

TEST_F(ControllerGlyphsTest, DepthOffsetsUseTheFifthEntryOnlyWhenConfigured) {
  EXPECT_FLOAT_EQ(c->GetGlyphZOffset("a_61"), -0.2f);
  // A reward glyph is in none of the four sets, so it takes index 4. With four entries that index
  // does not exist and the offset is 0; the push below makes it -0.5.
  EXPECT_FLOAT_EQ(c->GetGlyphZOffset("ANIMAL_A1"), 0);
  c->m_glyphsetOffsets.push_back({"other", -0.5f});
  EXPECT_FLOAT_EQ(c->GetGlyphZOffset("ANIMAL_A1"), -0.5f);
}

TEST_F(ControllerGlyphsTest, AudioTrackListsParseLeniently) {
  // Spaces are trimmed, 7 and x are dropped, and 1 remains. Track 0 is not listed, so it ends up
  // off.
  c->SetActiveGlyphAudioTracks(" 1;7;x ", 0);
  EXPECT_FALSE(c->IsGlyphsAudioTrackActive(0, 0));
  EXPECT_TRUE(c->IsGlyphsAudioTrackActive(1, 0));
  EXPECT_EQ(c->GetActiveGlyphAudioTracks(0), "1");
  c->SetActiveGlyphAudioTracks("", 0);
  EXPECT_EQ(c->GetActiveGlyphAudioTracks(0), "");
  c->SetActiveGlyphAudioTracks("1;0", 0);
  EXPECT_EQ(c->GetActiveGlyphAudioTracks(0), "0;1");
  // A track without recordings cannot be switched on.
  c->SetGlyphsAudioTrackActive(0, true, 2);
  EXPECT_FALSE(c->IsGlyphsAudioTrackActive(0, 2));
}

TEST_F(ControllerGlyphsTest, ProgressionLandsOnTheStartOfANewLevel) {
  EXPECT_EQ(c->GetLetterProgressionLevel(9), 0);
  EXPECT_EQ(c->GetLetterProgressionLevel(10), 1);
  EXPECT_EQ(c->GetLetterProgressionLevel(29), 1);
  EXPECT_EQ(c->GetLetterProgressionLevel(30), 2);

  c->lettersProgression["A_41"] = 8;
  // 8 + 5 = 13 would pass the start of level 1, so the glyph's score stops at 10. The point totals
  // still receive all 5.
  c->AddProgression("A_41", 5);
  EXPECT_EQ(c->GetProgression("A_41"), 10);
  EXPECT_EQ(c->GetPointsCount(), 5);
  EXPECT_EQ(c->GetGlyphsetPointsCount(0), 5);

  c->lettersProgression["a_61"] = 25;
  // 25 + 50 = 75 is cut to 30, the start of the last level. That finishes a_61, while A_41 at 10
  // is unfinished, hence a count of 1.
  c->AddProgression("a_61", 50);
  EXPECT_EQ(c->GetProgression("a_61"), 30);
  EXPECT_EQ(c->GetFinishedGlyphsCount(), 1);
  EXPECT_EQ(platform.recordedAnalytics().CountOf("achievement.FinishedGlyphs"), 1);
}

TEST_F(ControllerGlyphsTest, ThePointsEventFiresOnceOnTheAdditionThatCrossesTheThreshold) {
  // The totals run 4, 11, 18. The second addition passes 10 and fires the event; the third starts
  // above the threshold and must not fire it again.
  c->m_atPointsCount = 10;
  c->AddProgression("A_41", 4);
  c->AddProgression("A_41", 7);
  c->AddProgression("B_42", 7);
  EXPECT_EQ(platform.recordedAnalytics().CountOf("achievement.Points"), 1);
  EXPECT_EQ(platform.recordedAnalytics().CountOf("achievement.StartedGlyphs"), 1);
}

TEST_F(ControllerGlyphsTest, KeptTracesAreWrittenAndAResetRemovesTheProfilesOnly) {
  KeptTrace t{2, 0.5f, 738000, {{{0, 1, 2, 0, true}, {0.1f, 2, 2, 0, false}}}};
  c->KeepTrace("A_41", t);
  // Goes into the book directly, without the controller's write, so it reaches the file only with
  // a later save of the whole book.
  c->traceBook().Offer(1, "A_41", t);
  EXPECT_EQ(TraceFile::Load(TraceFile::Path()).Find(0, "A_41")->best, t) << "written at once";
  c->AddProgression("A_41", 5);
  c->ResetProgression();
  const TraceBook onDisk = TraceFile::Load(TraceFile::Path());
  EXPECT_EQ(onDisk.Find(0, "A_41"), nullptr);
  EXPECT_NE(onDisk.Find(1, "A_41"), nullptr) << "another child's traces stay";
  // Memory and file must agree after the reset, or the next save would bring the removed traces
  // back.
  EXPECT_EQ(c->traceBook(), onDisk);
}

TEST_F(ControllerGlyphsTest, DifficultyFollowsTheLockAndTheGlyphsLevel) {
  c->lettersProgression["A_41"] = 0;
  c->lettersProgression["B_42"] = 30;
  c->m_difficultyLockType = SceneController::DifficultyLockType::MaxLevel;
  // Selected levels count from 1, results from 0. Scores 0 and 30 give glyph levels 0 and 2; the
  // MaxLevel lock caps them at index 1, giving 0 and 1.
  c->m_selectedDifficultyLevel = 2;
  EXPECT_EQ(c->GetDifficultyLevelIdx("A_41"), 0);
  EXPECT_EQ(c->GetDifficultyLevelIdx("B_42"), 1);
  EXPECT_TRUE(c->DifficultyLevelLockActive());
  c->m_selectedDifficultyLevel = 4;
  EXPECT_FALSE(c->DifficultyLevelLockActive()) << "a MaxLevel lock at the top restricts nothing";
  c->m_difficultyLockType = SceneController::DifficultyLockType::FixedLevel;
  EXPECT_EQ(c->GetDifficultyLevelIdx("A_41"), 3);
  // With 0 selected the fixed lock has no effect, and B_42 falls back to its own level, 2.
  c->m_selectedDifficultyLevel = 0;
  EXPECT_EQ(c->GetDifficultyLevelIdx("B_42"), 2);
  EXPECT_EQ(c->GetDifficultyLevelId(9), "AUTO");
  EXPECT_EQ(c->GetDifficultyLevelId(1), "DIFFICULTY_1");
}

TEST_F(ControllerGlyphsTest, RewardProgressByPointsAndByCompletedLevels) {
  c->m_rewardsUnlockType = SceneController::RewardUnlockType::PointsUnlock;
  c->m_rewardsUnlockPoints[0].m_unlockPoints = {100, 250, 500, 1000};
  // Progress runs between neighbouring thresholds. With 180 points reward 1 is full, reward 2 has
  // (180 - 100) / (250 - 100), and reward 3 has not begun because 180 is below 250.
  c->m_glyphsetsPointsCount[0] = 180;
  EXPECT_FLOAT_EQ(c->GetRewardProgress(1, 0), 1);
  EXPECT_FLOAT_EQ(c->GetRewardProgress(2, 0), 80.0f / 150.0f);
  EXPECT_FLOAT_EQ(c->GetRewardProgress(3, 0), 0);
  EXPECT_TRUE(c->CanPlayReward(1, 0));
  EXPECT_FALSE(c->CanPlayReward(2, 0));

  c->m_rewardsUnlockType = SceneController::RewardUnlockType::LevelCompleteUnlock;
  // Reward n looks at glyphs that reached level n. A score of 10 puts A_41 at level 1 while B_42
  // is at 0, so one glyph of two gives 0.5 and reward 2 gets nothing.
  c->lettersProgression["A_41"] = 10;
  EXPECT_FLOAT_EQ(c->GetRewardProgress(1, 0), 0.5f);
  EXPECT_FLOAT_EQ(c->GetRewardProgress(2, 0), 0);
  // The flag overrides the count: even reward 4, beyond the last level, is full.
  c->m_unlockLevelRewards = true;
  EXPECT_FLOAT_EQ(c->GetRewardProgress(4, 0), 1);
}

}  // namespace
}  // namespace tl
