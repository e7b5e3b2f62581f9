#include "launch/scripted_run.h"

#include "app/scene_controller.h"
#include "exercise/exercise_player.h"
#include "exercise/exercise_report.h"
#include "platform/camera.h"
#include "platform/node.h"

namespace tl {

bool ScriptedRun::LoadScript(const std::string& path, std::string* error) {
  if (path.empty()) return true;
  InputScript script;
  if (!InputScript::Load(path, script, error)) return false;
  m_script.emplace(std::move(script));
  return true;
}

bool ScriptedRun::Attach(Scene& scene, std::string* error) {
  for (int i = 0; i < scene.rootCount() && !m_player; ++i)
    m_player = scene.root(i)->GetBehaviourInChildren<ExercisePlayer>();
  if (m_glyph.empty()) return true;
  SceneController* c = SceneController::instance();
  if (!m_player || !c) {
    *error = "--glyph needs a scene with an exercise";
    return false;
  }
  if (!c->ChooseOpeningGlyph(m_glyph)) {
    *error = "--glyph \"" + m_glyph + "\" is in none of the glyph sets";
    return false;
  }
  return true;
}

bool ScriptedRun::NextTouch(TouchSample& sample) {
  if (!m_script) return false;
  return m_script->Next(m_player ? m_player->letter() : nullptr, Camera::main(), sample,
                        &m_scriptError);
}

bool ScriptedRun::WriteReport(std::string* error) const {
  if (m_reportPath.empty()) return true;
  return WriteExerciseReport(m_player, m_reportPath, error);
}

int ScriptedRun::FrameCount(int asked, int otherwise) const {
  if (asked >= 0) return asked;
  return m_script ? m_script->script().playedFrameCount() : otherwise;
}

}  // namespace tl
