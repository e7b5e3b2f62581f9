// The exercise's breaks as a child meets them in the app's own scene: a glyph at the very start
// of a level goes to a mini-game first and comes back with a point more, kept in the save; a
// trace that wins a reward tier offers it once under a blinking sticker, the offer's button
// plays the reward from its start, and a replay before the offer drops it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/scene_controller.h"
#include "exercise/exercise_screen.h"
#include "exercise/input_script.h"
#include "minigames/hit_the_glyph.h"
#include "minigames/mini_game_screen.h"
#include "persistence/persistent_data.h"
#include "platform/camera.h"
#include "platform/headless/headless_runner.h"
#include "platform/headless/scripted_input.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "render/letter.h"
#include "support/main_scene.h"
#include "support/paths.h"
#include "util/debug_helper.h"

namespace tl {
namespace {

constexpr const char* kUi = "/Exercise/Canvas/SafeArea/";

class ExerciseBreaksFlowTest : public ::testing::Test {
 protected:
  void TearDown() override { DebugHelper::StopCrashReports(); }

  // The app started on a save of the first profile with these progressions and capitals'
  // points, then opened on the exercise of A as the board opens it.
  void Start(std::vector<std::pair<std::string, int>> progression, int capitalsPoints = 0) {
    app.platform.Install();
    SaveData6 save;
    ProfileSaveData6& profile = save.profiles[0].emplace();
    for (const auto& [id, value] : progression) {
      profile.lettersProgression->Keys.push_back(id);
      profile.lettersProgression->Values.push_back(value);
    }
    profile.m_pointsCount = capitalsPoints;
    (*profile.m_glyphsetsPointsCount)[0] = capitalsPoints;
    ASSERT_TRUE(PersistentData::Save(save));
    ASSERT_TRUE(app.Load()) << app.error;
    runner = std::make_unique<HeadlessRunner>(app.platform, app.scene, 1.0f / 60);
    runner->Frames(2);
    c = SceneController::instance();
    exercise = app.scene.Find("Exercise")->GetBehaviour<ExerciseScreen>();
    games = app.scene.Find("MiniGame")->GetBehaviour<MiniGameScreen>();
    ASSERT_TRUE(c && exercise && games);
    ASSERT_TRUE(c->ChooseOpeningGlyph("A_41"));
    exercise->m_letterId = "A_41";
    c->GoToScreen(exercise);
    runner->Frames(2);
    std::string error;
    ASSERT_TRUE(InputScript::Load(test::TestDataDir() + "/exercise/trace_A.json", trace, &error))
        << error;
  }

  std::string Current() const { return c->currentScreen()->node()->name(); }
  Node* Ui(const std::string& path) const { return app.scene.Find(kUi + path); }
  bool Shown(const std::string& path) const {
    const Node* n = Ui(path);
    return n && n->activeInHierarchy();
  }
  // A finger down on the centre of a pixel position this frame, lifted the next.
  void TapAt(Vec2 pixel) {
    app.platform.scriptedInput().Push(ScriptedPointerInput::Phase::Began, pixel);
    app.platform.scriptedInput().Push(ScriptedPointerInput::Phase::Ended, pixel);
    runner->Frames(2);
  }
  void Tap(const std::string& path) {
    ASSERT_TRUE(Shown(path)) << path;
    TapAt(Ui(path)->GetBehaviour<RectTransform>()->screenRect().center());
  }
  // Plays the clean trace of A until the glyph is traced.
  void Trace() {
    InputScriptPlayer player(trace);
    InputScript::Phase phase;
    Vec2 pixel;
    while (!exercise->traceCompleted() &&
           player.Next(exercise->letter(), Camera::main(), phase, pixel)) {
      app.platform.scriptedInput().Push(ScriptedPointerInput::Phase(int(phase)), pixel);
      runner->Frame();
    }
    ASSERT_TRUE(exercise->traceCompleted());
  }
  // Touches the game's targets where they are on the screen until it is finished, for at
  // most a minute of play.
  bool PlayToAWin(HitTheGlyph& game) {
    for (int frame = 0; frame < 60 * 60 && !game.Finished(); ++frame) {
      if (const GlyphObjectAnimation* target = VisibleTarget(game)) {
        const Vec3 p = Camera::main()->WorldToScreenPoint(Vec3(target->GetRect().center(), 0));
        TapAt({p.x, p.y});
      } else {
        runner->Frame();
      }
    }
    return game.Won();
  }
  // A target object well inside the play field this frame; none when there is none.
  static const GlyphObjectAnimation* VisibleTarget(HitTheGlyph& game) {
    for (const auto& ref : game.m_spawnedGlyphs) {
      const GlyphObjectAnimation* o = ref.get();
      if (!o || !o->isActiveAndVisible() || o->m_id != game.m_glyphId) continue;
      const Vec2 p = o->GetRect().center();
      const RectF& f = game.m_camRect;
      if (p.x > f.xMin() + 0.3f && p.x < f.xMax() - 0.3f && p.y > f.yMin() + 0.5f &&
          p.y < game.m_hudY - 0.5f)
        return o;
    }
    return nullptr;
  }
  // Runs frames until the reward panel shows, for at most `seconds`; whether it did.
  bool WaitForOffer(float seconds) {
    for (int i = 0; i < int(seconds * 60) && !Shown("RewardPanel"); ++i) runner->Frame();
    return Shown("RewardPanel");
  }
  int SavedProgression(const std::string& id) const {
    SaveData6 saved;
    if (!PersistentData::Load(saved) || !saved.profiles[0]) return -1;
    const GlyphScores& p = *saved.profiles[0]->lettersProgression;
    for (size_t i = 0; i < p.Keys.size(); ++i)
      if (p.Keys[i] == id) return p.Values[i];
    return -1;
  }

  test::HeadlessMainScene app;
  std::unique_ptr<HeadlessRunner> runner;
  SceneController* c = nullptr;
  ExerciseScreen* exercise = nullptr;
  MiniGameScreen* games = nullptr;
  InputScript trace;
};

// A sits at the exact start of the second level, which lists games. Games are skippable, so
// the board's entry opens the exercise and the replay button opens the game; won by touching
// its targets, it leads back to A's exercise with one point more, in the save too, and the
// next replay is an exercise again.
TEST_F(ExerciseBreaksFlowTest, AGlyphAtALevelsStartPlaysAGameFirstAndComesBackWithAPoint) {
  Start({{"A_41", 10}});
  ASSERT_TRUE(c->m_SkipableMiniGames && c->MiniGamesEnabled());
  ASSERT_EQ(Current(), "Exercise") << "skippable games come on replay only";
  ASSERT_NE(exercise->letter(), nullptr);

  Tap("Replay");
  ASSERT_EQ(Current(), "MiniGame");
  EXPECT_EQ(exercise->letter(), nullptr) << "no glyph is set up for the exercise";
  EXPECT_EQ(games->m_glyphId, "A_41");
  EXPECT_EQ(games->m_nextScreen.get(), exercise);
  auto* game = dynamic_cast<HitTheGlyph*>(games->m_miniGame.get());
  ASSERT_NE(game, nullptr);
  const std::string name = game->node()->name();
  EXPECT_TRUE(name == "Balloons" || name == "Hammer") << name << " is not a game of the level";

  ASSERT_TRUE(PlayToAWin(*game)) << name;
  for (int i = 0; i < 60 * 8 && Current() == "MiniGame"; ++i) runner->Frame();
  ASSERT_EQ(Current(), "Exercise") << "the congratulation, then back";
  EXPECT_EQ(exercise->m_letterId, "A_41");
  ASSERT_NE(exercise->letter(), nullptr);
  EXPECT_EQ(c->GetProgression("A_41"), 11);
  EXPECT_EQ(SavedProgression("A_41"), 11) << "the point is saved";

  Tap("Replay");
  EXPECT_EQ(Current(), "Exercise") << "past the level's start: no game";
  EXPECT_TRUE(exercise->fromReplay());
}

// Where games may not be skipped, the board's own entry already plays it; without games
// switched on, a level's start is an exercise like any other.
TEST_F(ExerciseBreaksFlowTest, UnskippableGamesComeOnEntryAndNoneComeWhenSwitchedOff) {
  Start({{"A_41", 30}, {"B_42", 10}});
  c->m_SkipableMiniGames = false;
  exercise->OnNextLetter();
  EXPECT_EQ(Current(), "MiniGame") << "B is at the start of its level";
  EXPECT_EQ(games->m_glyphId, "B_42");
  c->GoToScreen(exercise);  // back without the game's point
  EXPECT_EQ(Current(), "MiniGame") << "B is still at the start of its level";

  c->m_EnableMiniGames = false;
  c->GoToScreen(exercise);
  EXPECT_EQ(Current(), "Exercise");
  EXPECT_NE(exercise->letter(), nullptr);
}

// A at the last level with 30 of the capitals' points: a clean trace brings the set past the
// first reward's 40 points. Once the feedback has played, the panel offers that reward alone,
// its sticker blinking off to show it, and only once; its button exercises the reward glyph
// from a progression of 1, whatever it had before.
TEST_F(ExerciseBreaksFlowTest, AWonRewardIsOfferedOnceAndItsButtonPlaysItFromTheStart) {
  Start({{"A_41", 100}}, 30);
  const std::vector<std::string>& rewards = c->levelRewardGlyphSet();
  ASSERT_FALSE(rewards.empty());
  c->SetProgression(rewards[0], 7);
  ASSERT_FALSE(c->CanPlayReward(1, 0));
  EXPECT_FALSE(Shown("RewardPanel"));

  Trace();
  EXPECT_TRUE(exercise->breaks().newRewards()[1]);
  EXPECT_FALSE(Shown("RewardPanel")) << "not before the feedback has played";
  ASSERT_TRUE(WaitForOffer(15));
  EXPECT_EQ(exercise->newRewardId(), rewards[0]);
  EXPECT_TRUE(Shown("RewardPanel/Button YES 1"));
  EXPECT_FALSE(Shown("RewardPanel/Button YES 2"));
  EXPECT_FALSE(Shown("RewardPanel/Button YES 3"));
  const Image* animal = Ui("RewardPanel/Button YES 1/Image_Animal")->GetBehaviour<Image>();
  EXPECT_NE(animal->m_sprite, nullptr) << "the reward's picture";
  for (bool flag : exercise->breaks().newRewards()) EXPECT_FALSE(flag) << "offered once";

  // The sticker blinks: hidden and shown again within its time, and hidden at the end.
  int changes = 0;
  bool was = Shown("RewardPanel/Button YES 1/Image_Sticker");
  EXPECT_TRUE(was);
  for (int i = 0; i < int(exercise->m_rewardFlashTime * 60) + 10; ++i) {
    runner->Frame();
    const bool now = Shown("RewardPanel/Button YES 1/Image_Sticker");
    changes += now != was;
    was = now;
  }
  EXPECT_EQ(changes, 2 * exercise->m_rewardFlashBlinks - 1);
  EXPECT_FALSE(was) << "the reward is revealed";
  runner->Frames(300);
  EXPECT_TRUE(Shown("RewardPanel")) << "the offer waits for the child";
  EXPECT_FALSE(Shown("Replay/Hint")) << "the offer stands in for the replay hint";

  Tap("RewardPanel/Button YES 1");
  EXPECT_FALSE(Shown("RewardPanel"));
  EXPECT_EQ(exercise->m_letterId, rewards[0]);
  ASSERT_NE(exercise->letter(), nullptr);
  EXPECT_EQ(exercise->letter()->m_id, rewards[0]);
  EXPECT_EQ(c->GetProgression(rewards[0]), 1) << "set to 1, not added to";
  EXPECT_EQ(SavedProgression(rewards[0]), 1);
  EXPECT_EQ(exercise->repeatCount(), 0);
}

// The same trace, but the child replays before the screen falls idle: the first reward's offer
// is dropped for good. The next trace brings the set past the second reward's 120 points, and
// only that one is offered.
TEST_F(ExerciseBreaksFlowTest, AReplayBeforeTheOfferDropsIt) {
  Start({{"A_41", 100}}, 30);
  Trace();
  ASSERT_TRUE(exercise->breaks().newRewards()[1]);
  runner->Frames(30);
  Tap("Replay");
  EXPECT_EQ(Current(), "Exercise");
  for (bool flag : exercise->breaks().newRewards()) EXPECT_FALSE(flag);
  EXPECT_FALSE(WaitForOffer(8)) << "nothing is offered before a trace";
  Trace();
  ASSERT_TRUE(WaitForOffer(15));
  EXPECT_TRUE(Shown("RewardPanel/Button YES 2"));
  EXPECT_FALSE(Shown("RewardPanel/Button YES 1")) << "the dropped offer does not come back";
  EXPECT_EQ(exercise->newRewardId(), c->levelRewardGlyphSet()[1]);
}

}  // namespace
}  // namespace tl
