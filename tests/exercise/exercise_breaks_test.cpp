// When a mini-game comes before an exercise, and which reward a trace offers.
#include "exercise/exercise_breaks.h"

#include <gtest/gtest.h>

#include "app/mini_game.h"
#include "app/scene_controller.h"
#include "platform/headless/headless_platform.h"
#include "platform/node.h"
#include "platform/random.h"
#include "platform/time.h"
#include "platform/ui/image.h"

namespace tl {
namespace {

class PlainGame : public MiniGame {
  TL_BEHAVIOUR(PlainGame)

 public:
  template <class V>
  void VisitFields(V& v) {
    MiniGame::VisitFields(v);
  }
};
TL_REGISTER_BEHAVIOUR(PlainGame);

class ExerciseBreaksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::Reset();
    platform.Install();
    c = scene.CreateRoot("SceneController", false)->AddBehaviour<SceneController>();
    // Four levels starting at 0, 10, 30 and 60; the second lists two games, the last one.
    for (int start : {0, 10, 30, 60}) {
      c->letterProgressionLevels.emplace_back();
      c->letterProgressionLevels.back().m_startScore = start;
    }
    for (const char* name : {"Balloons", "Balls", "Squash", "Assigned"})
      games.push_back(scene.CreateRoot(name, false)->AddBehaviour<PlainGame>());
    c->letterProgressionLevels[1].m_miniGames = {games[0], games[1]};
    c->letterProgressionLevels[3].m_miniGames = {games[2]};
    c->m_SkipableMiniGames = false;
  }
  MiniGame* Choose(int progression, int level, int repeats = 0, bool replay = false) {
    return ExerciseBreaks::ChooseMiniGame(*c, {progression, level, repeats, replay, games[3]});
  }

  HeadlessPlatform platform;
  Scene scene;
  SceneController* c = nullptr;
  std::vector<MiniGame*> games;
};

TEST_F(ExerciseBreaksTest, AGameComesAtALevelsExactStartOrAtTheThirdRepeatOfTheLast) {
  struct Case {
    int progression, level, repeats;
    std::vector<int> allowed;  // indices into games; empty: none
  };
  const Case cases[] = {
      {10, 1, 0, {0, 1}},     // the exact start of a level with games
      {11, 1, 0, {}},         // one point after the game: none
      {0, 0, 0, {}},          // the first level lists none
      {30, 2, 3, {}},         // three repeats count only at the last level
      {70, 3, 3, {0, 1, 2}},  // the last level, third repeat: any level's game
      {70, 3, 2, {}},        {70, 3, 4, {}}, {60, 3, 0, {2}},
  };
  for (const Case& k : cases)
    for (uint64_t seed = 1; seed <= 6; ++seed) {
      platform.random->Seed(seed);
      MiniGame* g = Choose(k.progression, k.level, k.repeats);
      if (k.allowed.empty()) {
        EXPECT_EQ(g, nullptr) << k.progression << " " << k.level << " " << k.repeats;
        continue;
      }
      bool ok = false;
      for (int i : k.allowed) ok = ok || g == games[size_t(i)];
      EXPECT_TRUE(ok) << k.progression << " " << k.level << " " << k.repeats;
    }
}

TEST_F(ExerciseBreaksTest, SwitchesSkippableGamesAndTheDebugGame) {
  c->m_SkipableMiniGames = true;
  EXPECT_EQ(Choose(10, 1), nullptr) << "skippable games come only on replay";
  EXPECT_NE(Choose(10, 1, 0, true), nullptr);
  c->m_SkipableMiniGames = false;
  c->m_EnableMiniGames = false;
  EXPECT_EQ(Choose(10, 1), nullptr);
  c->m_EnableMiniGames = true;
  c->m_useMiniGames = false;  // the parents switched them off
  EXPECT_EQ(Choose(10, 1), nullptr);
  c->m_useMiniGames = true;
  c->m_DebugMiniGame = true;
  EXPECT_EQ(Choose(11, 1), games[3]) << "a debug run always plays the assigned game";
}

TEST_F(ExerciseBreaksTest, TwoTiersUnlockedByOneTraceOfferOnlyTheLowerOnce) {
  c->m_rewardsUnlockType = SceneController::RewardUnlockType::PointsUnlock;
  c->m_rewardsUnlockPoints[0].m_unlockPoints = {5, 10, 20, 40};
  c->data.levelRewardGlyphSets[0] = {"R1", "R2", "R3", "R4"};
  ExerciseBreaks breaks;
  breaks.ResetRewards(4);
  c->m_glyphsetsPointsCount[0] = 3;
  breaks.SnapshotRewards(*c, 0);
  c->m_glyphsetsPointsCount[0] = 12;  // tiers 1 and 2 at once
  breaks.NoteNewRewards(*c, 0);
  EXPECT_EQ(breaks.newRewards(), (std::vector<bool>{false, true, true, false}));
  EXPECT_EQ(breaks.TakeRewardOffer(), 1);
  EXPECT_EQ(breaks.TakeRewardOffer(), 0) << "offered once";
  // A later trace flags nothing already playable before it.
  breaks.SnapshotRewards(*c, 0);
  breaks.NoteNewRewards(*c, 0);
  EXPECT_EQ(breaks.TakeRewardOffer(), 0);
  // A new activation drops what was pending.
  c->m_glyphsetsPointsCount[0] = 12;
  breaks.SnapshotRewards(*c, 0);
  c->m_glyphsetsPointsCount[0] = 25;
  breaks.NoteNewRewards(*c, 0);
  breaks.ResetRewards(4);
  EXPECT_EQ(breaks.TakeRewardOffer(), 0);
}

TEST_F(ExerciseBreaksTest, TheOfferShowsItsButtonAndTheCoverBlinksOff) {
  c->data.levelRewardGlyphSets[0] = {"R1", "R2", "R3", "R4"};
  Node* panel = scene.CreateRoot("Panel", false);
  for (int i = 1; i <= 3; ++i) {
    Node* b = panel->CreateChild("Button YES " + std::to_string(i));
    b->CreateChild("Image_Animal")->AddBehaviour<Image>();
    b->CreateChild("Image_Sticker")->AddBehaviour<Image>();
  }
  ExerciseBreaks breaks;
  breaks.ResetRewards(4);
  EXPECT_EQ(breaks.ShowOffer(*c, *panel, 2, 3, 3), "R2");
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_FALSE(panel->Find("Button YES 1")->activeSelf());
  EXPECT_TRUE(panel->Find("Button YES 2")->activeSelf());
  EXPECT_FALSE(panel->Find("Button YES 3")->activeSelf());
  Node* cover = panel->Find("Button YES 2/Image_Sticker");
  ASSERT_EQ(breaks.cover(), cover->GetBehaviour<Image>());
  // 3 s for 3 blinks: half-blinks of 0.5 s, shown while an odd number of them remains.
  std::vector<bool> shown;
  for (int step = 0; step < 7; ++step) {
    breaks.StepCoverBlink(0.5f, 3, 3);
    shown.push_back(cover->activeSelf());
  }
  EXPECT_EQ(shown, (std::vector<bool>{true, false, true, false, true, false, false}));
  EXPECT_EQ(breaks.remainingFlashTime(), 0);
  // Without blinks the cover is hidden at once.
  breaks.ShowOffer(*c, *panel, 1, 3, 0);
  EXPECT_FALSE(panel->Find("Button YES 1/Image_Sticker")->activeSelf());
}

}  // namespace
}  // namespace tl
