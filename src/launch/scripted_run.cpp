/*
 * Applies the run's requests to a loaded scene and then feeds it the scripted finger. Attach finds
 * the exercise first, as the glyph, the mini-game, the touches and the report all use m_player.
 * The opening screen is chosen by setting the controller's m_currentScreen, so this must happen
 * before the first frame.
 */
#include "launch/scripted_run.h"

#include "app/scene_controller.h"
#include "app/scene_screen.h"
#include "exercise/exercise_report.h"
#include "exercise/exercise_screen.h"
#include "minigames/mini_game_screen.h"
#include "platform/camera.h"
#include "platform/node.h"

namespace tl {

bool ScriptedRun::LoadScript(const std::string& path, std::string* error) {
  if (path.empty()) return true;
  // Loaded into a local, so a script that fails to load leaves m_script empty and the run counts
  // as having none.
  InputScript script;
  if (!InputScript::Load(path, script, error)) return false;
  m_script.emplace(std::move(script));
  return true;
}

bool ScriptedRun::Attach(Scene& scene, std::string* error) {
  // Stops at the first root that holds an exercise; inactive nodes are searched too.
  for (int i = 0; i < scene.rootCount() && !m_player; ++i)
    m_player = scene.root(i)->GetBehaviourInChildren<ExerciseScreen>(true);
  if (SceneController* c = SceneController::instance(); c && m_scoringOverlay)
    c->m_scoringDebugInfo = true;
  // The glyph goes first and makes the exercise the current screen; a screen that was asked for
  // then replaces it.
  if (!m_glyph.empty() && !OpenOnGlyph(error)) return false;
  return m_screen.empty() || OpenOnScreen(scene, error);
}

bool ScriptedRun::OpenOnGlyph(std::string* error) {
  SceneController* c = SceneController::instance();
  if (!m_player || !c) {
    *error = "--glyph needs a scene with an exercise";
    return false;
  }
  if (!c->ChooseOpeningGlyph(m_glyph)) {
    *error = "--glyph \"" + m_glyph + "\" is in none of the glyph sets";
    return false;
  }
  m_player->m_letterId = m_glyph;
  // The exercise is the first screen, in place of the one the scene names.
  c->m_currentScreen = m_player;
  return true;
}

// The first behaviour of type T anywhere in the scene, inactive nodes included, on a node of
// that name (any name when empty).
template <class T>
T* FindInScene(Scene& scene, const std::string& name) {
  // One list gathers the matches of all the roots, so the first match follows the order of the
  // roots.
  std::vector<T*> found;
  for (int i = 0; i < scene.rootCount(); ++i)
    scene.root(i)->GetBehavioursInChildren<T>(found, true);
  for (T* t : found)
    if (name.empty() || t->node()->name() == name) return t;
  return nullptr;
}

bool ScriptedRun::OpenOnScreen(Scene& scene, std::string* error) {
  // Mini-games are tried before screens, so a name that both carry opens the game.
  if (MiniGame* game = FindInScene<MiniGame>(scene, m_screen))
    return OpenOnMiniGame(scene, *game, error);
  if (!m_glyph.empty()) {
    *error = "--glyph opens the exercise or a mini-game; \"" + m_screen + "\" is neither";
    return false;
  }
  SceneController* c = SceneController::instance();
  std::vector<SceneScreen*> screens;
  for (int i = 0; i < scene.rootCount(); ++i)
    scene.root(i)->GetBehavioursInChildren<SceneScreen>(screens, true);
  for (SceneScreen* s : screens)
    if (c && (s->node()->name() == m_screen || SceneScreen::GetScreenShortName(s) == m_screen)) {
      c->m_currentScreen = s;
      return true;
    }
  *error = "--screen \"" + m_screen + "\": no screen of the scene has that name";
  return false;
}

bool ScriptedRun::OpenOnMiniGame(Scene& scene, MiniGame& game, std::string* error) {
  SceneController* c = SceneController::instance();
  // The empty name accepts any node: the game's own name has been matched already, and this is the
  // screen that hosts it.
  MiniGameScreen* screen = FindInScene<MiniGameScreen>(scene, {});
  if (!c || !screen) {
    *error = "--screen \"" + m_screen + "\": the scene has no mini-game screen";
    return false;
  }
  // As the exercise hands a game over: afterwards it opens again on the glyph.
  screen->m_miniGame = &game;
  // Without --glyph the game takes the glyph the exercise is set to. A scene without an exercise
  // leaves the next screen as it was.
  if (m_player) {
    screen->m_nextScreen = m_player;
    screen->m_glyphId = m_player->m_letterId;
  }
  if (!m_glyph.empty()) screen->m_glyphId = m_glyph;
  c->m_currentScreen = screen;
  return true;
}

bool ScriptedRun::NextTouch(TouchSample& sample) {
  if (!m_script) return false;
  // The letter is asked for afresh at each sample, and is null when the scene has no exercise.
  return m_script->Next(m_player ? m_player->letter() : nullptr, Camera::main(), sample,
                        &m_scriptError);
}

bool ScriptedRun::WriteReport(std::string* error) const {
  if (m_reportPath.empty()) return true;
  return WriteExerciseReport(m_player, m_reportPath, error);
}

int ScriptedRun::FrameCount(int asked, int otherwise) const {
  // Zero counts as asked for; only a negative number falls through. With -1 and a script of 240
  // frames the result is 240, and without a script it is `otherwise`.
  if (asked >= 0) return asked;
  return m_script ? m_script->script().playedFrameCount() : otherwise;
}

}  // namespace tl
