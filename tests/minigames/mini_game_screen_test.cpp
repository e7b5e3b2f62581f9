// The mini-game screen in the app's own scene: each game played to a win by touching the
// targets where they are, a timeout, the congratulation, the way back and the background.
#include "minigames/mini_game_screen.h"

#include <gtest/gtest.h>

#include "app/scene_controller.h"
#include "audio/sound_player.h"
#include "exercise/exercise_screen.h"
#include "minigames/hit_the_glyph.h"
#include "minigames/mini_game_scene_fixture.h"
#include "platform/audio_source.h"
#include "platform/camera.h"
#include "platform/headless/headless_runner.h"
#include "platform/headless/scripted_input.h"
#include "platform/material.h"
#include "platform/mesh_renderer.h"
#include "util/debug_helper.h"

namespace tl {
namespace {

// Drives the scene one 1/60 s frame at a time and reads the outcome from the controller, the game
// and the screen. Play asks Visible for a fitting object each turn and passes it to Tap, which
// sends the touch through the platform's scripted input, so a win here also exercises the way from
// finger to object. Tests that need an end at a known frame set the score, the play time or the
// waits directly instead. SetUp turns skipping off, and the test of the Back button overrides that
// for its own cases.
class MiniGameScreenTest : public test::MiniGameSceneFixture {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(Start());
    c->m_SkipableMiniGames = false;
  }

  // The centre of an object in play that shows the glyph (or any other when !target), well
  // inside the field; none when there is none this frame.
  GlyphObjectAnimation* Visible(HitTheGlyph& game, bool target) {
    // An object qualifies when its match with the hunted glyph equals `target`, so one loop serves
    // both kinds of play. The margins, 0.3 at the sides and 0.5 at the bottom and below the
    // head-up line, keep a tap off the edges.
    for (const auto& ref : game.m_spawnedGlyphs) {
      GlyphObjectAnimation* o = ref.get();
      if (!o || !o->isActiveAndVisible() || (o->m_id == game.m_glyphId) != target) continue;
      const Vec2 p = o->GetRect().center();
      const RectF& f = game.m_camRect;
      if (p.x > f.xMin() + 0.3f && p.x < f.xMax() - 0.3f && p.y > f.yMin() + 0.5f &&
          p.y < game.m_hudY - 0.5f)
        return o;
    }
    return nullptr;
  }
  // A finger down on the object's centre this frame, lifted the next.
  void Tap(GlyphObjectAnimation& o) {
    // The object lives in world units and the pointer in screen units, so the centre has to go
    // through the main camera.
    const Vec3 p = Camera::main()->WorldToScreenPoint(Vec3(o.GetRect().center(), 0));
    app.platform.scriptedInput().Push(ScriptedPointerInput::Phase::Began, {p.x, p.y});
    app.platform.scriptedInput().Push(ScriptedPointerInput::Phase::Ended, {p.x, p.y});
    // Two frames, one for each queued phase, so that no lift is left over for the next tap.
    runner->Frames(2);
  }
  // Plays for up to `seconds`, tapping targets (or only other objects); true once finished.
  bool Play(HitTheGlyph& game, bool target, float seconds) {
    // The bound counts turns of the loop, not frames: 20 seconds give 1200 turns, and a turn that
    // taps runs two frames.
    for (int frame = 0; frame < int(seconds * 60) && !game.Finished(); ++frame) {
      if (GlyphObjectAnimation* o = Visible(game, target))
        Tap(*o);
      else
        runner->Frame();
    }
    return game.Finished();
  }
  std::string Current() const { return c->currentScreen()->node()->name(); }
};

TEST_F(MiniGameScreenTest, EachGameIsWonByTouchingTheTargetsAndGivesOnePoint) {
  for (const char* name : {"Balloons", "Balls", "Squash", "Hammer"}) {
    // Read before the game, because progress adds up and only the difference belongs to this win.
    const int before = c->GetProgression("B_42");
    HitTheGlyph* game = Open(name, "B_42");
    ASSERT_EQ(Current(), "MiniGame");
    ASSERT_TRUE(Play(*game, true, 60)) << name << " not won within a minute";
    EXPECT_TRUE(game->Won()) << name;
    // Holds because Play tapped nothing but targets; a tap that landed on a neighbour would show
    // up here.
    EXPECT_EQ(game->Mistakes(), 0) << name;
    EXPECT_EQ(game->m_litRewards.size(), size_t(game->m_winScore)) << name;
    runner->Frames(60 * 6);  // the congratulation, then back
    EXPECT_EQ(Current(), "Exercise") << name;
    EXPECT_EQ(exercise->m_letterId, "B_42");
    EXPECT_EQ(c->GetProgression("B_42"), before + 1) << name;
    EXPECT_TRUE(game->m_spawnedGlyphs.empty()) << "the objects went back when the screen was left";
  }
}

TEST_F(MiniGameScreenTest, TouchingOnlyOtherGlyphsRunsOutOfTime) {
  HitTheGlyph* game = Open("Balloons");
  // Shortened so that the game's own clock runs out well within the 20 seconds given to Play; the
  // score cannot end it, since no target is touched.
  game->m_maxPlayTime = 8;
  ASSERT_TRUE(Play(*game, false, 20));
  EXPECT_FALSE(game->Won());
  EXPECT_GT(game->Mistakes(), 0);
  EXPECT_EQ(game->m_score, 0);
  // Shows that the clock ended the game.
  EXPECT_GE(game->m_playTime, 8);
  game->m_maxPlayTime = 45;
}

TEST_F(MiniGameScreenTest, TheCongratulationGoesByMistakesAndATimeoutGetsTheFirst) {
  struct Case {
    bool won;
    int mistakes, clip;
  };
  // A win starts at clip 5 and loses one for each mistake, but never goes below 2: three mistakes
  // and seven both give 2. Clip 1 is left for a timeout, whatever the mistakes.
  for (const Case& k : {Case{true, 0, 5}, Case{true, 1, 4}, Case{true, 2, 3}, Case{true, 3, 2},
                        Case{true, 7, 2}, Case{false, 0, 1}, Case{false, 4, 1}})
    EXPECT_EQ(MiniGameScreen::CongratulationNumber(k.won, k.mistakes), k.clip)
        << k.won << " " << k.mistakes;
}

TEST_F(MiniGameScreenTest, WithNoWaitsEveryStageStillLastsAFrame) {
  // Zero waits are the edge case: if a timer simply started at 0, a stage could be passed over in
  // the frame that began it. The steps below go frame by frame to see each one.
  screen->m_waitBeforeCongrat = screen->m_waitBeforeQuit = 0;
  HitTheGlyph* game = Open("Hammer");
  game->m_winScore = 0;  // won from the start
  runner->Frame();       // the game's tick sees it finished
  EXPECT_GT(screen->timeToCongrat(), 0);
  runner->Frame();  // the congratulation starts
  // Below zero means the congratulation has already been started, so it is not started again.
  EXPECT_LT(screen->timeToCongrat(), 0);
  while (c->soundPlayer()->IsAnyVoicePlaying()) runner->Frame();
  runner->Frame();
  // The voices have ended and the quit timer is above zero despite its zero wait, so the game
  // screen lasts one more frame.
  EXPECT_GT(screen->timeToQuit(), 0);
  EXPECT_EQ(Current(), "MiniGame");
  runner->Frame();
  EXPECT_EQ(Current(), "Exercise");
  game->m_winScore = 5;
}

TEST_F(MiniGameScreenTest, AWinBurstsIntoStarsWithAJingleAndATimeoutEndsQuietly) {
  // With no effects in the list `bursting` could never be true, and the quiet half of the test
  // would prove nothing.
  ASSERT_TRUE(screen->m_winSound);
  ASSERT_FALSE(screen->m_winEffect.empty());
  auto jingling = [&] {
    // Looks for the win clip itself on a playing voice, so other sounds of the game do not count
    // as the jingle.
    for (const auto& info : c->soundPlayer()->audioSources())
      if (AudioSource* s = info.audioSource.get();
          s && s->channel().clip() == screen->m_winSound && s->channel().isPlaying())
        return true;
    return false;
  };
  auto bursting = [&] {
    for (const auto& e : screen->m_winEffect)
      if (e && e->IsAlive()) return true;
    return false;
  };
  for (bool win : {true, false}) {
    HitTheGlyph* game = Open(win ? "Squash" : "Hammer");
    runner->Frames(2);
    EXPECT_FALSE(bursting());
    // Puts the game at its end directly: the full score for a win, the full play time for a
    // timeout.
    if (win)
      game->m_score = game->m_winScore;
    else
      game->m_playTime = game->m_maxPlayTime;
    runner->Frame();
    // The timer has just been set, so the two checks below look at the very frame in which burst
    // and jingle must start.
    ASSERT_GT(screen->timeToCongrat(), 0) << "the game ended this frame";
    EXPECT_EQ(bursting(), win);
    EXPECT_EQ(jingling(), win);
    runner->Frames(4 * 60);
    EXPECT_FALSE(bursting()) << "the burst is over before the way back";
    game->m_score = 0;
    c->GoToScreen(exercise);
  }
}

TEST_F(MiniGameScreenTest, BackSkipsWithAPointOnlyWhereGamesAreSkippable) {
  struct Case {
    bool skippable;
    const char* lands;
    int points;
  };
  // Where games are skippable, Back counts as a win and lands on the exercise. Otherwise it gives
  // no point and lands on the screen before the exercise, set to MainMenu below.
  for (const Case& k : {Case{true, "Exercise", 1}, Case{false, "MainMenu", 0}}) {
    c->m_SkipableMiniGames = k.skippable;
    exercise->m_prevScreen = app.scene.Find("MainMenu")->GetBehaviour<SceneScreen>();
    const int before = c->GetProgression("C_43");
    Open("Balls", "C_43");
    runner->Frames(30);
    screen->GoBack();
    EXPECT_EQ(Current(), k.lands);
    EXPECT_EQ(c->GetProgression("C_43"), before + k.points);
    if (k.skippable) {
      EXPECT_EQ(exercise->m_letterId, "C_43");
    }
  }
}

TEST_F(MiniGameScreenTest, OnlyAColouredGameTintsTheBackgroundAndGivesItBack) {
  Node* meadow = app.scene.Find("Backgrounds/Meadow");
  Material* m = meadow->GetBehaviour<MeshRenderer>()->material();
  // Taken before any game opens, as the colour that must come back each time.
  const Rgba before = m->color;
  for (const char* name : {"Balloons", "Squash"}) {
    HitTheGlyph* game = Open(name);
    // The colour checks read the meadow's material, so they mean something only while the meadow
    // is the background shown.
    ASSERT_EQ(c->background(), meadow);
    // White stands for no tint: such a game must leave the meadow's own colour as it was, not
    // paint it white.
    const bool white = game->m_backgroundColor == Rgba::white();
    EXPECT_TRUE(m->color == (white ? before : game->m_backgroundColor)) << name;
    c->GoToScreen(exercise);
    EXPECT_TRUE(m->color == before) << name;
  }
}

}  // namespace
}  // namespace tl
