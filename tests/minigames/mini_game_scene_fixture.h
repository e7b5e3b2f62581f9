#pragma once
// The app's own scene started headless for tests of the mini-game screen: the controller, the
// mini-game screen and the exercise it hands back to, and a game opened as the exercise opens it.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/scene_controller.h"
#include "exercise/exercise_screen.h"
#include "minigames/hit_the_glyph.h"
#include "minigames/mini_game_screen.h"
#include "platform/headless/headless_runner.h"
#include "support/main_scene.h"
#include "util/debug_helper.h"

namespace tl::test {

class MiniGameSceneFixture : public ::testing::Test {
 protected:
  // Loads the scene and runs its first two frames; call it from SetUp under
  // ASSERT_NO_FATAL_FAILURE.
  void Start() {
    ASSERT_TRUE(app.Load()) << app.error;
    runner = std::make_unique<HeadlessRunner>(app.platform, app.scene, 1.0f / 60);
    runner->Frames(2);
    c = SceneController::instance();
    screen = Find<MiniGameScreen>("MiniGame");
    exercise = Find<ExerciseScreen>("Exercise");
    ASSERT_TRUE(c && screen && exercise);
  }
  void TearDown() override { DebugHelper::StopCrashReports(); }

  // The behaviour T of the node at that path; null when either is missing.
  template <class T>
  T* Find(const std::string& path) {
    Node* n = app.scene.Find(path);
    return n ? n->GetBehaviour<T>() : nullptr;
  }
  // The mini-game screen on that game, hunting glyph, handed over by the exercise.
  HitTheGlyph* Open(const std::string& gameName, const std::string& glyph = "A_41") {
    auto* game = Find<HitTheGlyph>("MiniGames/" + gameName);
    EXPECT_NE(game, nullptr) << gameName;
    c->ChooseOpeningGlyph(glyph);
    screen->HandOver(exercise, glyph, nullptr, game);
    c->GoToScreen(screen);
    return game;
  }

  HeadlessMainScene app;
  std::unique_ptr<HeadlessRunner> runner;
  SceneController* c = nullptr;
  MiniGameScreen* screen = nullptr;
  ExerciseScreen* exercise = nullptr;
};

}  // namespace tl::test
