// The glyph-set boards of the shipped scene: the fly-in, the grid on phones and tablets, touching
// a glyph, the looks following progression, the rewards beside the board and the parents' own
// set with its picker.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "app/scene_controller.h"
#include "audio/sound_player.h"
#include "exercise/exercise_screen.h"
#include "motion/transform_animation.h"
#include "platform/analytics.h"
#include "platform/camera.h"
#include "platform/device.h"
#include "platform/headless/headless_platform.h"
#include "platform/headless/headless_runner.h"
#include "platform/headless/scripted_input.h"
#include "platform/material.h"
#include "platform/node.h"
#include "platform/random.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/toggle.h"
#include "render/letter.h"
#include "screens/glyphset_custom_screen.h"
#include "screens/glyphset_edit_screen.h"
#include "screens/glyphset_screen.h"
#include "support/main_scene.h"
#include "ui/text_helper.h"
#include "util/debug_helper.h"

namespace tl {
namespace {

using Type = SceneController::ExerciseType;
using Unlock = SceneController::RewardUnlockType;

// Runs the shipped scene without a display. Time passes only inside runner.Frames, at 60 frames a
// second, so a duration in seconds becomes frames by multiplying by 60. Each test gets a new
// fixture and loads the scene again, so progress, points and sets changed by one test are set up
// afresh for the next.
class GlyphsetBoardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Loading must come first: the controller and the screens looked up below come from the loaded
    // scene.
    ASSERT_TRUE(app.Load()) << app.error;
    c = SceneController::instance();
    ASSERT_NE(c, nullptr);
    board = Find<GlyphsetScreen>("/Glyphset");
    custom = Find<GlyphsetCustomScreen>("/GlyphsetCustom");
    picker = Find<GlyphsetEditScreen>("/GlyphsetEdit");
    exercise = Find<ExerciseScreen>("/Exercise");
    runner.Frames(2);
  }
  // GoogleTest calls this even when SetUp or the test has failed, so reporting is stopped in those
  // cases too.
  void TearDown() override { DebugHelper::StopCrashReports(); }

  // A missing node or behaviour records a failure and returns null without ending the test.
  // ASSERT_NE cannot be used here because it needs a function that returns void.
  template <class T>
  T* Find(const char* path) {
    Node* n = app.scene.Find(path);
    T* b = n ? n->GetBehaviour<T>() : nullptr;
    EXPECT_NE(b, nullptr) << path;
    return b;
  }
  // The type is set before the switch, so the screen already finds the right glyph set when it is
  // entered.
  void Open(GlyphsetBaseScreen* screen, Type type) {
    c->exerciseType = type;
    c->GoToScreen(screen);
  }
  // Long enough for a whole set to be made and to land.
  void Settle() { runner.Frames(120); }
  std::string Current() const { return c->currentScreen()->node()->name(); }
  // Skips empty entries and returns null for an id that is not on the board. The pointer is
  // borrowed: the board gives its glyphs back when it is hidden, so look the glyph up again after
  // changing screens.
  Letter* Glyph(GlyphsetBaseScreen* screen, const std::string& id) {
    for (const Ref<Letter>& g : screen->letters())
      if (g && g->m_id == id) return g.get();
    return nullptr;
  }
  // Turns a world point into pixels for the current camera and sends press and release at the same
  // spot. The two frames let the input be handled before the caller checks anything.
  void TouchWorld(Vec2 world) {
    const Vec2 px = Camera::main()->WorldToScreenPoint(Vec3(world, 0)).xy();
    app.platform.scriptedInput().Push(ScriptedPointerInput::Phase::Began, px);
    app.platform.scriptedInput().Push(ScriptedPointerInput::Phase::Ended, px);
    runner.Frames(2);
  }
  // Aims at where the glyph is now, so call Settle first or it may still be in flight. The ASSERT
  // leaves only this helper, not the calling test.
  void TouchGlyph(GlyphsetBaseScreen* screen, const std::string& id) {
    Letter* g = Glyph(screen, id);
    ASSERT_NE(g, nullptr) << id;
    TouchWorld(g->node()->position().xy());
  }
  // Changes only the reported size; a frame has to run before the layout can follow.
  void Resize(int w, int h) {
    app.platform.headlessDevice().width = w;
    app.platform.headlessDevice().height = h;
  }
  std::string CounterText() const {
    return TextHelper::GetTextValue(app.scene.Find("/Glyphset/Canvas/SafeArea/Top/Points/Count"));
  }
  // A fill amount of 1 means fully covered and 0 means uncovered. The temporary path string lives
  // until Find has returned.
  Image* Cover(const char* tier) {
    return Find<Image>(
        (std::string("/Glyphset/Canvas/SafeArea/Rewards/") + tier + "/Cover").c_str());
  }

  // Must stay declared before runner, whose initialiser uses app.platform and app.scene: members
  // are built in the order of declaration and destroyed in reverse.
  test::HeadlessMainScene app;
  HeadlessRunner runner{app.platform, app.scene, 1.0f / 60};
  // These pointers are not owned. SetUp fills them from the loaded scene, and they are valid as
  // long as app is.
  SceneController* c = nullptr;
  GlyphsetScreen* board = nullptr;
  GlyphsetCustomScreen* custom = nullptr;
  GlyphsetEditScreen* picker = nullptr;
  ExerciseScreen* exercise = nullptr;
};

// ---- The board ----

TEST_F(GlyphsetBoardTest, TwentySixGlyphsFlyInUnderASecondAndFitPhonesAndTablets) {
  struct Size {
    int w, h;
  };
  // Covers 9:16 and 3:4 upright and 4:3 and 16:9 lying down. Every pass leaves the board at its
  // end, so each size starts with a new fly-in.
  for (const Size s : {Size{1080, 1920}, Size{2048, 1536}, Size{1536, 2048}, Size{1920, 1080}}) {
    SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
    Resize(s.w, s.h);
    runner.Frames(2);
    Open(board, Type::ABC);
    // One glyph per physics step: 26 steps of 0.02 s, then each glyph lands within a second.
    runner.Frames(int((26 * 0.02f + 1.0f) * 60));
    // The wait above comes to int(1.52 * 60) = 91 frames.
    ASSERT_EQ(board->letters().size(), 26u);
    const GlyphGrid& grid = board->grid();
    ASSERT_FALSE(grid.empty());
    const Camera* view = Camera::main();
    for (int k = 0; k < 26; ++k) {
      // letters() is in the order of making, which is random, while letterIndices() is in cell
      // order: entry k is the index in letters() of the glyph for cell k. Going through it gives
      // the set's own order, as the next check shows.
      const Letter* g = board->letters()[size_t(board->letterIndices()[size_t(k)])].get();
      ASSERT_NE(g, nullptr);
      EXPECT_EQ(g->m_id, c->glyphSet()[size_t(k)]);
      EXPECT_EQ(g->node()->path(), "/Glyphset/Board/" + g->m_id);
      EXPECT_FALSE(g->node()->GetBehaviour<TransformAnimation>()->isMoving()) << g->m_id;
      const Vec2 at = g->node()->localPosition().xy();
      // A spring may stop slightly off its target, hence the tolerance of 0.1.
      EXPECT_NEAR((at - grid.CellCentre(k)).magnitude(), 0, 0.1f) << g->m_id;
      // The whole glyph is on the screen, clear of the bars: no scrolling.
      const Vec3 low = g->node()->TransformPoint(g->m_bounds.min());
      const Vec3 high = g->node()->TransformPoint(g->m_bounds.max());
      // The box corners go from glyph space to world to pixels, so the comparison is with the
      // device's size in pixels.
      const Vec2 pl = view->WorldToScreenPoint(low).xy(), ph = view->WorldToScreenPoint(high).xy();
      EXPECT_TRUE(pl.x >= 0 && pl.y >= 0 && ph.x <= s.w && ph.y <= s.h) << g->m_id;
    }
    c->GoToScreen(Find<SceneScreen>("/MainMenu"));
    runner.Frames(1);
    EXPECT_TRUE(board->letters().empty()) << "hidden, the board gives its glyphs back";
  }
}

TEST_F(GlyphsetBoardTest, RandomOrderStartsGlyphsBeyondACornerAndLateCellsWaitThere) {
  Open(board, Type::ABC);
  // Pixel (0, 0) is one corner of the view. The checks below use absolute values, so that one
  // corner serves for all four: a start must lie between one and two times its distance on both
  // axes.
  const Vec2 corner = Camera::main()->ScreenToWorldPoint({0, 0, 0}).xy();
  bool lateCellWaited = false;
  // Twelve frames are 0.2 s, or about ten physics steps, so well under 26 glyphs exist when the
  // loop ends.
  for (int frame = 0; frame < 12; ++frame) {
    // Glyphs from this index on were made during the next frame.
    const size_t before = board->letters().size();
    runner.Frames(1);
    // Glyphs made this frame have not moved yet: they stand where they started.
    for (size_t i = before; i < board->letters().size(); ++i) {
      const Vec2 p = board->letters()[i]->node()->localPosition().xy();
      EXPECT_TRUE(std::fabs(p.x) >= std::fabs(corner.x) - 1e-3f &&
                  std::fabs(p.x) <= 2 * std::fabs(corner.x) + 1e-3f)
          << p.x;
      EXPECT_TRUE(std::fabs(p.y) >= std::fabs(corner.y) - 1e-3f &&
                  std::fabs(p.y) <= 2 * std::fabs(corner.y) + 1e-3f)
          << p.y;
    }
    // A glyph whose cell lies beyond the number made so far is not sent to its cell yet.
    const auto& indices = board->letterIndices();
    // Only cells past the number of glyphs made so far are looked at. With 5 glyphs made and entry
    // 12 holding 3, glyph 3 belongs to cell 12 and must still wait outside. A negative entry means
    // the cell has no glyph yet.
    for (size_t k = board->letters().size(); k < indices.size(); ++k) {
      if (indices[k] < 0) continue;
      const TransformAnimation* spring =
          board->letters()[size_t(indices[k])]->node()->GetBehaviour<TransformAnimation>();
      // The spring's position() is where it is heading, not where the node is now.
      const Vec2 target = spring->position();
      EXPECT_GT(std::fabs(target.x), std::fabs(corner.x) - 1e-3f) << "cell " << k;
      lateCellWaited = true;
    }
  }
  // Without this the test would also pass if the check above had never run.
  EXPECT_TRUE(lateCellWaited) << "random order fills a late cell early";
  EXPECT_LT(board->letters().size(), 26u);
}

TEST_F(GlyphsetBoardTest, AChosenGlyphFliesIntoTheExerciseAndLaterTouchesAreIgnored) {
  Open(board, Type::ABC);
  Settle();
  TouchGlyph(board, "C_43");
  EXPECT_FALSE(board->isInteractable());
  // The second touch must change nothing: the exercise below still opens on C_43.
  TouchGlyph(board, "A_41");
  board->GoBack();
  EXPECT_EQ(Current(), "Glyphset") << "back is ignored once a glyph is chosen";
  board->On_settings_Selected();
  EXPECT_EQ(Current(), "Glyphset");
  // 150 frames are 2.5 s, enough for the chosen glyph to fly and the exercise to open.
  runner.Frames(150);
  EXPECT_EQ(Current(), "Exercise");
  EXPECT_EQ(exercise->m_letterId, "C_43");
  ASSERT_NE(exercise->letter(), nullptr);
  EXPECT_EQ(exercise->letter()->m_id, "C_43");
  EXPECT_EQ(exercise->m_templateLetter.get(), nullptr) << "the flown glyph went back";
  // Back from the exercise returns to the board, ready again.
  exercise->GoBack();
  runner.Frames(1);
  EXPECT_EQ(Current(), "Glyphset");
  EXPECT_TRUE(board->isInteractable());
}

TEST_F(GlyphsetBoardTest, MoreGamesStillOpensAfterAChoice) {
  Open(board, Type::num);
  Settle();
  TouchGlyph(board, "3_33");
  // Unlike back and settings, this button still works after a glyph has been chosen.
  board->On_more_games_Selected();
  EXPECT_EQ(Current(), "ParentalGate");
}

TEST_F(GlyphsetBoardTest, TouchesGoToTheNearestBoxAndMissesChooseNothing) {
  Open(board, Type::ABC);
  Settle();
  // Taking only two glyphs keeps the expected answer simple: a touch at the centre of one must
  // return that one. The references also keep both alive during the test.
  std::vector<Ref<Letter>> two{board->letters()[0], board->letters()[1]};
  const Vec2 a = two[0]->node()->localPosition().xy(), b = two[1]->node()->localPosition().xy();
  EXPECT_EQ(GlyphsetBaseScreen::FindTouchedGlyph(two, a, 0.5f), two[0].get());
  EXPECT_EQ(GlyphsetBaseScreen::FindTouchedGlyph(two, b, 0.5f), two[1].get());
  const std::vector<Ref<Letter>> same{two[0], two[0]};
  EXPECT_EQ(GlyphsetBaseScreen::FindTouchedGlyph(same, a, 0.5f), two[0].get()) << "ties: first";
  // A point 100 world units to the side is outside both boxes, so the nearest glyph is not taken
  // at any distance.
  EXPECT_EQ(GlyphsetBaseScreen::FindTouchedGlyph(two, a + Vec2(100, 0), 0.5f), nullptr);
  TouchWorld({100, 100});
  EXPECT_TRUE(board->isInteractable());
}

TEST_F(GlyphsetBoardTest, LooksFollowEachGlyphsLevelAtTheNextRefresh) {
  // The score equals the level's start score, which already counts as that level. It is set before
  // the board opens, so the glyph has the look from the start.
  c->SetProgression("B_42", c->letterProgressionLevels[2].m_startScore);
  Open(board, Type::ABC);
  Settle();
  const auto& levels = c->letterProgressionLevels;
  EXPECT_EQ(Glyph(board, "B_42")->GetAnimationMaterial(LayerInfo::DrawType::Static),
            levels[2].m_SmallGlyphMaterial);
  EXPECT_EQ(Glyph(board, "A_41")->GetAnimationMaterial(LayerInfo::DrawType::Static),
            levels[0].m_SmallGlyphMaterial);
  // This change comes while the board is showing, so the new look appears only at a periodic
  // refresh. The wait below is one full interval plus two frames.
  c->SetProgression("A_41", levels[1].m_startScore);
  runner.Frames(int(board->stateUpdateTime * 60) + 2);
  EXPECT_EQ(Glyph(board, "A_41")->GetAnimationMaterial(LayerInfo::DrawType::Static),
            levels[1].m_SmallGlyphMaterial);
}

TEST_F(GlyphsetBoardTest, TurningTheDeviceLaysTheBoardOutAgainWithMotion) {
  Open(board, Type::ABC);
  Settle();
  // Relies on the device starting upright; the wider size set below must then give more columns.
  const int portraitColumns = board->grid().columns();
  Letter* z = Glyph(board, "Z_5A");
  const Vec2 before = z->node()->localPosition().xy();
  Resize(2048, 1536);
  // After a single frame the spring already has its new target while the glyph has hardly moved,
  // which separates a flight from a jump.
  runner.Frames(1);
  EXPECT_GT(board->grid().columns(), portraitColumns);
  // Kept for the last check: after settling, the glyph must be at this same target.
  const Vec2 target = z->node()->GetBehaviour<TransformAnimation>()->position();
  EXPECT_GT((target - before).magnitude(), 0.5f);
  EXPECT_GT((z->node()->localPosition().xy() - target).magnitude(), 0.1f) << "it moves there";
  Settle();
  EXPECT_NEAR((z->node()->localPosition().xy() - target).magnitude(), 0, 0.1f);
}

// ---- Rewards ----

TEST_F(GlyphsetBoardTest, ARewardThatBecameAvailableIsRevealedOnceWithItsSound) {
  // Exactly the points needed for tier 1 of set 0, the capitals, so reaching the threshold is
  // enough.
  c->m_glyphsetsPointsCount[0] = c->GetRewardUnlockPoints(1, 0);
  // The reward glyphs count from 0 and the tiers from 1, so tier 1 has entry 0.
  const std::string reward = c->levelRewardGlyphSet()[0];
  ASSERT_EQ(c->GetProgression(reward), 0);
  Open(board, Type::ABC);
  runner.Frames(1);
  EXPECT_GT(board->revealTime(1), 0.5f);
  EXPECT_EQ(board->revealTime(2), 0);
  // The step from 0 to 1 is what remembers the reveal and prevents a second one at the next visit.
  EXPECT_EQ(c->GetProgression(reward), 1) << "marked as shown";
  EXPECT_TRUE(c->soundPlayer()->IsAnyPlaying(SoundPlayer::Type::SFX));
  runner.Frames(int(board->avatarFlashTime * 60) + 2);
  EXPECT_EQ(Cover("SILVER")->fillAmount(), 0) << "the blinking ends uncovered";
  EXPECT_FLOAT_EQ(Cover("GOLD")->fillAmount(), 1);

  c->GoToScreen(Find<SceneScreen>("/MainMenu"));
  // Together 90 frames, or 1.5 s, pass on the menu. The reward sound must have ended by then, or
  // the check for silence below would hear the first reveal.
  runner.Frames(30);
  runner.Frames(60);
  Open(board, Type::ABC);
  // Read before any frame runs. The tiny time left is used up in the next frame, which uncovers
  // the avatar without blinking.
  EXPECT_FLOAT_EQ(board->revealTime(1), 0.00001f) << "revealed before: no second reveal";
  EXPECT_FALSE(c->soundPlayer()->IsAnyPlaying(SoundPlayer::Type::SFX));
  runner.Frames(1);
  EXPECT_EQ(Cover("SILVER")->fillAmount(), 0);
}

TEST_F(GlyphsetBoardTest, ALockedAvatarBlinksThePointsStillNeeded) {
  c->m_rewardsUnlockType = Unlock::PointsUnlock;
  // The hint is worked out from the set's own points, 25 short here, while the counter normally
  // shows the total of 100 set below.
  c->m_glyphsetsPointsCount[0] = c->GetRewardUnlockPoints(1, 0) - 25;
  c->m_pointsCount = 100;
  Open(board, Type::ABC);
  runner.Frames(2);
  // The normal colour is read before the hint starts, so it can be compared once the hint is over.
  const Rgba normal =
      TextHelper::GetTextColor(app.scene.Find("/Glyphset/Canvas/SafeArea/Top/Points/Count"));
  board->On_reward_Selected(1);
  EXPECT_EQ(CounterText(), "+25");
  EXPECT_EQ(board->helperLevel(), 1);
  const Node* count = app.scene.Find("/Glyphset/Canvas/SafeArea/Top/Points/Count");
  EXPECT_EQ(TextHelper::GetTextColor(count), board->m_progressionFlashTextColor);
  // The colour alternates while the hint runs.
  int flips = 0;
  Rgba last = TextHelper::GetTextColor(count);
  // Stops two frames before the hint ends, so the return to the normal text is not counted. Each
  // blink changes the colour twice, there and back, which gives twice the number of blinks.
  for (int f = 0; f < int(board->helperShowTime * 60) - 2; ++f) {
    runner.Frames(1);
    const Rgba now = TextHelper::GetTextColor(count);
    flips += now != last;
    last = now;
  }
  EXPECT_EQ(flips, 2 * board->helperShowBlinks);
  // Two of these four frames make up for the loop's early stop and two run past the end of the
  // hint.
  runner.Frames(4);
  EXPECT_EQ(CounterText(), "100");
  EXPECT_EQ(TextHelper::GetTextColor(count), normal);
  EXPECT_EQ(board->helperLevel(), -1);
}

TEST_F(GlyphsetBoardTest, UnderLevelUnlockingTheGlyphsBelowTheLevelShowItsLook) {
  c->m_rewardsUnlockType = Unlock::LevelCompleteUnlock;
  const auto& levels = c->letterProgressionLevels;
  c->SetProgression("A_41", levels[2].m_startScore);
  Open(board, Type::ABC);
  Settle();
  // No frame runs before the looks are checked, so the hint must change them at once.
  board->On_reward_Selected(2);
  for (const Ref<Letter>& g : board->letters()) {
    // A glyph below level 2 borrows that level's look and the others keep their own: B_42 at level
    // 0 shows level 2, and A_41 is already there.
    const int own = c->GetLetterProgressionLevel(g->m_id);
    EXPECT_EQ(g->GetAnimationMaterial(LayerInfo::DrawType::Static),
              levels[size_t(own < 2 ? 2 : own)].m_SmallGlyphMaterial)
        << g->m_id;
  }
  runner.Frames(int(board->helperShowTime * 60) + 4);
  EXPECT_EQ(Glyph(board, "B_42")->GetAnimationMaterial(LayerInfo::DrawType::Static),
            levels[0].m_SmallGlyphMaterial);
}

TEST_F(GlyphsetBoardTest, AnAvailableAvatarOpensTheExerciseOnItsReward) {
  c->m_unlockLevelRewards = true;
  // Progress of 1 marks the reward as already shown, so opening the board does not reveal it
  // again.
  c->SetProgression(c->levelRewardGlyphSet()[1], 1);
  Open(board, Type::ABC);
  Settle();
  board->On_reward_Selected(2);
  EXPECT_FALSE(board->isInteractable());
  // The board is locked by the first choice, so this tap must neither change the reward nor report
  // a second click.
  board->On_reward_Selected(1);
  runner.Frames(150);
  EXPECT_EQ(Current(), "Exercise");
  EXPECT_EQ(exercise->m_letterId, c->levelRewardGlyphSet()[1]);
  const auto& events = app.platform.recordedAnalytics().events;
  const int clicks = int(std::count_if(events.begin(), events.end(),
                                       [](const auto& e) { return e.name == "rewardClicked"; }));
  EXPECT_EQ(clicks, 1);
}

TEST_F(GlyphsetBoardTest, WithoutRewardsCoversStayFullAndATouchOnlyStartsAnInvisibleHint) {
  c->m_rewardsUnlockType = Unlock::NoRewards;
  // Plenty of points, so the covers stay full because of the unlock type and not for lack of
  // points.
  c->m_glyphsetsPointsCount[0] = 10000;
  Open(board, Type::ABC);
  runner.Frames(2);
  for (const char* tier : {"SILVER", "GOLD", "DIAMOND"})
    EXPECT_FLOAT_EQ(Cover(tier)->fillAmount(), 1);
  const std::string before = CounterText();
  board->On_reward_Selected(1);
  EXPECT_EQ(board->helperLevel(), 1);
  EXPECT_EQ(CounterText(), before);
  EXPECT_TRUE(board->isInteractable());
}

// ---- The parents' own set ----

TEST_F(GlyphsetBoardTest, PickingKeepsTheOrderAcrossSetsAndTwiceLeavesAGlyphOut) {
  // Entry 4 is the custom set, the one that Type::custom selects.
  c->glyphSets[4].clear();
  Open(custom, Type::custom);
  Settle();
  custom->On_abc_Selected();
  EXPECT_EQ(Current(), "GlyphsetEdit");
  Settle();
  // Picks are kept in the order of clicking, and a second click takes a glyph out: b, a, c and a
  // again leave b, c.
  picker->OnGlyphClick(Glyph(picker, "b_62"));
  picker->OnGlyphClick(Glyph(picker, "a_61"));
  picker->OnGlyphClick(Glyph(picker, "c_63"));
  picker->OnGlyphClick(Glyph(picker, "a_61"));
  EXPECT_TRUE(picker->isInteractable());
  // One of the two children shows at a time: the mark on a picked glyph, the empty box on the
  // others.
  EXPECT_TRUE(Glyph(picker, "b_62")->node()->Find("Check_Mark")->activeSelf());
  EXPECT_FALSE(Glyph(picker, "b_62")->node()->Find("Check_Box")->activeSelf());
  EXPECT_TRUE(Glyph(picker, "a_61")->node()->Find("Check_Box")->activeSelf());

  // The digits' tab, a pick there, and back to the small letters: b is still ticked.
  app.scene.Find("/GlyphsetEdit/Canvas/SafeArea/Tabs/123")->GetBehaviour<Toggle>()->setIsOn(true);
  EXPECT_EQ(c->exerciseType, Type::num);
  Settle();
  // This pick goes through real input rather than a direct call, and it joins the end of the same
  // list although another tab is open.
  TouchGlyph(picker, "7_37");
  app.scene.Find("/GlyphsetEdit/Canvas/SafeArea/Tabs/abc")->GetBehaviour<Toggle>()->setIsOn(true);
  EXPECT_EQ(c->exerciseType, Type::abc);
  Settle();
  // The glyphs of this tab were made anew, so the tick must come from the stored picks and not
  // from the old nodes.
  EXPECT_TRUE(Glyph(picker, "b_62")->node()->Find("Check_Mark")->activeSelf());

  picker->GoBack();
  EXPECT_EQ(Current(), "GlyphsetCustom");
  EXPECT_EQ(c->exerciseType, Type::custom) << "back always restores the custom set";
  // The order of picking holds across tabs; sorting by set or by character would put the digit
  // elsewhere.
  const std::vector<std::string> expected{"b_62", "c_63", "7_37"};
  EXPECT_EQ(c->glyphSets[4], expected);
  Settle();
  ASSERT_EQ(custom->letters().size(), 3u);
  for (int k = 0; k < 3; ++k)
    EXPECT_EQ(custom->letters()[size_t(custom->letterIndices()[size_t(k)])]->m_id,
              expected[size_t(k)]);
  // On the custom board the check boxes stay hidden.
  EXPECT_FALSE(Glyph(custom, "b_62")->node()->Find("Check_Mark")->activeSelf());
  EXPECT_FALSE(Glyph(custom, "b_62")->node()->Find("Check_Box")->activeSelf());
}

TEST_F(GlyphsetBoardTest, TheCustomBoardDropsUnknownIdsAndResetsItsGlyphsEverywhere) {
  // The unknown id stands between two good ones, so dropping it must also close the gap and keep
  // the order.
  c->glyphSets[4] = {"A_41", "no_such_glyph", "5_35"};
  c->SetProgression("A_41", 40);
  c->SetProgression("5_35", 12);
  c->SetProgression("B_42", 30);
  Open(custom, Type::custom);
  // The set is already cleaned on entering, before any frame runs.
  EXPECT_EQ(c->glyphSets[4], (std::vector<std::string>{"A_41", "5_35"}));
  EXPECT_FALSE(app.scene.Find("/GlyphsetCustom/Canvas/SafeArea/Empty")->activeSelf());
  Settle();
  // Only opens the question; the progress is cleared by the Yes below.
  custom->On_reset_Selected();
  EXPECT_TRUE(app.scene.Find("/GlyphsetCustom/Canvas/SafeArea/ResetPanel")->activeSelf());
  custom->On_reset_Yes();
  EXPECT_EQ(c->GetProgression("A_41"), 0);
  EXPECT_EQ(c->GetProgression("5_35"), 0);
  EXPECT_EQ(c->GetProgression("B_42"), 30) << "glyphs outside the set keep theirs";
  // Progress belongs to the glyph and not to the set, so a reset made in the custom set is seen
  // here as well.
  c->exerciseType = Type::ABC;
  EXPECT_EQ(c->GetLetterProgressionLevel("A_41"), 0) << "seen from the capitals too";

  // Switches back to the custom set, since the check above left the capitals selected.
  c->exerciseType = Type::custom;
  custom->On_new_Selected();
  custom->On_new_Yes();
  EXPECT_TRUE(c->glyphSets[4].empty());
  EXPECT_TRUE(app.scene.Find("/GlyphsetCustom/Canvas/SafeArea/Empty")->activeSelf())
      << "an empty set says how to fill it";
  // The set is empty by now, so the same button that asked before must leave its panel closed.
  custom->On_new_Selected();
  EXPECT_FALSE(app.scene.Find("/GlyphsetCustom/Canvas/SafeArea/NewPanel")->activeSelf())
      << "an empty set asks nothing";
}

}  // namespace
}  // namespace tl
