#include "exercise/exercise_report.h"

#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "app/scene_controller.h"
#include "exercise/exercise_screen.h"
#include "platform/node.h"
#include "platform/ui/ui_report.h"
#include "render/letter.h"

namespace tl {

namespace {
// Six significant digits: a float's own precision, without the noise of its widening.
double Short(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.6g", double(v));
  return std::strtod(buf, nullptr);
}
const SceneScreen* CurrentScreen() {
  const SceneController* c = SceneController::instance();
  const SceneScreen* s = c ? c->currentScreen() : nullptr;
  return s && s->node() ? s : nullptr;
}
// The controller's current screen; without one, the root of the front canvas.
std::string FrontScreenName() {
  if (const SceneScreen* s = CurrentScreen()) return s->node()->name();
  return UiReport::FrontScreen();
}
// What the current screen tells of itself; an empty object without one.
nlohmann::ordered_json FrontScreenState() {
  nlohmann::ordered_json state = nlohmann::ordered_json::object();
  if (const SceneScreen* s = CurrentScreen()) s->Report(state);
  return state;
}
}  // namespace

std::string ExerciseReportJson(const ExerciseScreen* player) {
  const Letter* g = player ? player->letter() : nullptr;
  nlohmann::ordered_json r;
  r["glyph"] = player ? player->m_letterId : std::string();
  r["strokes"] = g ? g->m_strokeList.size() : 0;
  r["completed"] = player && player->traceCompleted();
  r["mistakes"] = g ? g->m_mistakes : 0;
  r["drawTime"] = Short(g ? g->m_drawTime : 0.0f);
  r["bias"] = Short(g ? g->GetTracingBias() : 0.0f);
  r["imprecision"] = Short(g ? g->GetTracingImprecision() : 0.0f);
  r["posDeviation"] = Short(g ? g->GetTracingPosDeviation() : 0.0f);
  r["dirDeviation"] = Short(g ? g->GetTracingDirDeviation() : 0.0f);
  // What the completed trace earned (0 before it ends), the glyph's progression level now and
  // the difficulty level it is judged at (capped by that progression).
  std::optional<Score> score;
  if (player) score = player->scoring().lastScore();
  r["stars"] = score ? score->stars : 0;
  r["points"] = score ? score->score : 0;
  const SceneController* c = SceneController::instance();
  r["level"] = c && player ? c->GetLetterProgressionLevel(player->m_letterId) : -1;
  r["difficulty"] = c && player ? c->GetDifficultyLevelIdx(player->m_letterId) : -1;
  r["screen"] = FrontScreenName();
  r["state"] = FrontScreenState();
  nlohmann::ordered_json ui = nlohmann::ordered_json::array();
  for (const UiControlInfo& c : UiReport::VisibleControls()) {
    nlohmann::ordered_json j;
    j["path"] = c.path;
    j["kind"] = c.kind;
    j["text"] = c.text;
    j["state"] = c.state;
    j["rect"] = {Short(c.screenRect.x), Short(c.screenRect.y), Short(c.screenRect.width),
                 Short(c.screenRect.height)};
    j["tappable"] = c.tappable;
    ui.push_back(std::move(j));
  }
  r["ui"] = std::move(ui);
  return r.dump(2) + "\n";
}

bool WriteExerciseReport(const ExerciseScreen* player, const std::string& path,
                         std::string* error) {
  const std::string text = ExerciseReportJson(player);
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    if (error) *error = path + ": cannot be written";
    return false;
  }
  const bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  if (std::fclose(f) != 0 || !ok) {
    if (error) *error = path + ": cannot be written";
    return false;
  }
  return true;
}

}  // namespace tl
