// What the web page reads from the running app, as JSON text: the exercise's report (the one
// --report writes), the frame count, the saved progress, and where a glyph-space input script
// lies on the canvas. Each function returns a buffer of its own that stays valid until its
// next call.
#include <emscripten/emscripten.h>

#include <nlohmann/json.hpp>
#include <string>

#include "app/scene_controller.h"
#include "exercise/exercise_player.h"
#include "exercise/exercise_report.h"
#include "exercise/input_script.h"
#include "platform/camera.h"
#include "platform/device.h"
#include "platform/node.h"
#include "platform/platform.h"
#include "platform/time.h"
#include "render/letter.h"

namespace {

const tl::ExercisePlayer* FindPlayer() {
  tl::Scene* scene = tl::Scene::Active();
  for (int i = 0; scene && i < scene->rootCount(); ++i)
    if (auto* p = scene->root(i)->GetBehaviourInChildren<tl::ExercisePlayer>()) return p;
  return nullptr;
}

const char* Keep(std::string& buffer, std::string text) {
  buffer = std::move(text);
  return buffer.c_str();
}

// The glyph has been shown stroke by stroke and waits for the child's finger.
bool Demonstrated(const tl::Letter* g) {
  if (!g) return false;
  const int layer = g->GetLayerIndex(tl::Letter::DrawType::AutoAnimated);
  return layer < 0 || g->AnimationFinished(layer, true);
}

const char* PhaseName(tl::InputScript::Phase phase) {
  using P = tl::InputScript::Phase;
  return phase == P::Began ? "began" : phase == P::Moved ? "moved" : phase == P::Ended ? "ended"
                                                                                        : "none";
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* traceling_report() {
  static std::string buffer;
  return Keep(buffer, tl::ExerciseReportJson(FindPlayer()));
}

EMSCRIPTEN_KEEPALIVE const char* traceling_state() {
  static std::string buffer;
  const tl::ExercisePlayer* player = FindPlayer();
  const tl::Platform& p = tl::Platform::Get();
  nlohmann::ordered_json s;
  s["frames"] = tl::Time::frameCount();
  s["width"] = p.device ? p.device->screenWidth() : 0;
  s["height"] = p.device ? p.device->screenHeight() : 0;
  s["glyph"] = player ? player->m_letterId : std::string();
  s["demonstrated"] = Demonstrated(player ? player->letter() : nullptr);
  s["completed"] = player && player->traceCompleted();
  return Keep(buffer, s.dump());
}

EMSCRIPTEN_KEEPALIVE const char* traceling_progress() {
  static std::string buffer;
  const tl::SceneController* c = tl::SceneController::instance();
  if (!c) return Keep(buffer, "null");
  nlohmann::ordered_json s;
  // Ticks pass 2^53, beyond what a JavaScript number holds exactly.
  s["firstRunTime"] = std::to_string(c->m_firstRunTime.ticks);
  s["selectedProfile"] = c->m_selectedProfile;
  s["points"] = c->m_pointsCount;
  s["glyphs"] = nlohmann::ordered_json::object();
  for (const auto& [glyph, score] : c->lettersProgression) s["glyphs"][glyph] = score;
  s["profiles"] = nlohmann::ordered_json::array();
  for (const auto& slot : c->saveData.profiles) {
    if (!slot) {
      s["profiles"].push_back(nullptr);
      continue;
    }
    const tl::NullableString& name = slot->profileName;
    s["profiles"].push_back({{"name", name ? *name : std::string()},
                             {"points", slot->m_pointsCount}});
  }
  return Keep(buffer, s.dump());
}

// The frames of an input script with their positions in the drawable's pixels from the top
// left, placed on the glyph as it is now; {"error": ...} when the script does not read.
EMSCRIPTEN_KEEPALIVE const char* traceling_script_to_page(const char* scriptText) {
  static std::string buffer;
  tl::InputScript script;
  std::string error;
  if (!tl::InputScript::Parse(scriptText ? scriptText : "", "script", script, &error))
    return Keep(buffer, nlohmann::json{{"error", error}}.dump());
  const tl::ExercisePlayer* player = FindPlayer();
  const tl::Platform& p = tl::Platform::Get();
  const float height = p.device ? float(p.device->screenHeight()) : 0;
  tl::InputScriptPlayer placer(script);
  nlohmann::json frames = nlohmann::json::array();
  for (const tl::InputScript::Frame& f : script.frames) {
    const tl::Vec2 at =
        placer.ToPixels(f.position, player ? player->letter() : nullptr, tl::Camera::main());
    frames.push_back({{"phase", PhaseName(f.phase)}, {"x", at.x}, {"y", height - at.y}});
  }
  return Keep(buffer, nlohmann::json{{"dt", script.dt}, {"frames", frames}}.dump());
}

}  // extern "C"
