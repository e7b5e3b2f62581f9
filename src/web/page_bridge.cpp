// What the web page reads from the running app, as JSON text: the exercise's report (the one
// --report writes), the frame count, the saved progress, and where a glyph-space input script
// lies on the canvas. Each function returns a buffer of its own that stays valid until its
// next call.
#include "web/page_bridge.h"

#include <emscripten/emscripten.h>

#include <nlohmann/json.hpp>
#include <string>

#include "app/scene_controller.h"
#include "exercise/exercise_report.h"
#include "exercise/exercise_screen.h"
#include "exercise/input_script.h"
#include "platform/camera.h"
#include "platform/device.h"
#include "platform/node.h"
#include "platform/platform.h"
#include "platform/time.h"
#include "platform/ui/event_system.h"
#include "render/letter.h"
#include "render/stroke.h"
#include "render/stroke_layer.h"

namespace {

double s_frameWork = 0;  // seconds, of the last frame run

const tl::ExerciseScreen* FindPlayer() {
  tl::Scene* scene = tl::Scene::Active();
  for (int i = 0; scene && i < scene->rootCount(); ++i)
    if (auto* p = scene->root(i)->GetBehaviourInChildren<tl::ExerciseScreen>()) return p;
  return nullptr;
}

const char* Keep(std::string& buffer, std::string text) {
  buffer = std::move(text);
  return buffer.c_str();
}

// The first stroke takes the finger: the layer its tracing waits for (the demonstration, as
// the level sets it up) has finished.
bool AwaitsFinger(const tl::Letter* g) {
  if (!g || g->m_strokeList.empty()) return false;
  const tl::Stroke& first = *g->m_strokeList.front();
  const tl::StrokeLayer* input = first.GetLayerStroke(tl::Letter::DrawType::InputAnimated);
  if (!input || !input->m_layerInfo) return false;
  const tl::Letter::DrawType waitFor = input->m_layerInfo->m_waitForLayerFinished;
  if (waitFor == tl::Letter::DrawType::None) return true;
  const tl::StrokeLayer* before = first.GetLayerStroke(waitFor);
  return !before || before->LayerAnimationFinished(true);
}

// Strokes the finger has traced to their end so far.
int TracedStrokes(const tl::Letter* g) {
  int traced = 0;
  for (size_t i = 0; g && i < g->m_strokeList.size(); ++i)
    if (const tl::StrokeLayer* l =
            g->m_strokeList[i]->GetLayerStroke(tl::Letter::DrawType::InputAnimated);
        l && l->AnimationFinished(true))
      ++traced;
  return traced;
}

const char* PhaseName(tl::InputScript::Phase phase) {
  using P = tl::InputScript::Phase;
  return phase == P::Began   ? "began"
         : phase == P::Moved ? "moved"
         : phase == P::Ended ? "ended"
                             : "none";
}

}  // namespace

namespace tl::web {
void PublishFrameWork(double seconds) {
  s_frameWork = seconds;
}
}  // namespace tl::web

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* traceling_report() {
  static std::string buffer;
  return Keep(buffer, tl::ExerciseReportJson(FindPlayer()));
}

EMSCRIPTEN_KEEPALIVE const char* traceling_state() {
  static std::string buffer;
  const tl::ExerciseScreen* player = FindPlayer();
  const tl::Platform& p = tl::Platform::Get();
  nlohmann::ordered_json s;
  s["frames"] = tl::Time::frameCount();
  s["frameWorkMs"] = 1000 * s_frameWork;
  s["width"] = p.device ? p.device->screenWidth() : 0;
  s["height"] = p.device ? p.device->screenHeight() : 0;
  s["glyph"] = player ? player->m_letterId : std::string();
  const tl::Letter* glyph = player ? player->letter() : nullptr;
  s["awaitsFinger"] = AwaitsFinger(glyph);
  s["tracedStrokes"] = TracedStrokes(glyph);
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
    s["profiles"].push_back(
        {{"name", name ? *name : std::string()}, {"points", slot->m_pointsCount}});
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
  const tl::ExerciseScreen* player = FindPlayer();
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

// Where a tap on the node at `path` lands, in the drawable's pixels from the top left, as an
// input script's tap would place it; {"error": ...} when the node cannot take a tap.
EMSCRIPTEN_KEEPALIVE const char* traceling_node_to_page(const char* path) {
  static std::string buffer;
  tl::Scene* scene = tl::Scene::Active();
  const tl::Node* node = scene && path ? scene->Find(path) : nullptr;
  tl::Vec2 centre;
  const std::string why = tl::EventSystem::TapPoint(node, &centre);
  if (!why.empty()) return Keep(buffer, nlohmann::json{{"error", why}}.dump());
  const tl::Platform& p = tl::Platform::Get();
  const float height = p.device ? float(p.device->screenHeight()) : 0;
  return Keep(buffer, nlohmann::json{{"x", centre.x}, {"y", height - centre.y}}.dump());
}

}  // extern "C"
