// The per-frame cost of what every screen carries: localized labels and lists, blinking labels,
// safe-area helpers, a node following a UI rectangle and a glyph preview. A steady frame (no
// language change, no turn) allocates nothing; a language switch and a preview drawn again are
// timed on their own.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/scene_controller.h"
#include "platform/device.h"
#include "platform/headless/headless_platform.h"
#include "platform/headless/headless_runner.h"
#include "platform/node.h"
#include "platform/scene_loader.h"
#include "platform/time.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "support/alloc_counter.h"
#include "ui/glyph_renderer.h"
#include "util/debug_helper.h"

namespace tl {
namespace {

// A label row: a localized label, a blinking one and a list, with a safe-area helper.
std::string Row(int i) {
  const std::string n = std::to_string(i);
  const std::string y = std::to_string(800 - i * 90);
  return R"({"name": "Row)" + n + R"(", "rect": {"m_anchorMin": [0, 0], "m_anchorMax": [1, 1],
     "m_sizeDelta": [0, 0]}, "components": [{"type": "SafeAreaHelper"}], "children": [
    {"name": "Label", "rect": {"m_anchoredPosition": [-300, )" + y + R"(], "m_sizeDelta": [300, 80]},
     "components": [{"type": "Label"}, {"type": "TextId", "textId": "TEXT_ID_PROFILE_A"}]},
    {"name": "Blink", "rect": {"m_anchoredPosition": [0, )" + y + R"(], "m_sizeDelta": [300, 80]},
     "components": [{"type": "Label"}, {"type": "BlinkingTextId", "textId": "TEXT_ID_PROFILE_B",
       "colors": [{"color": [1, 0, 0, 1], "time": 0.5}, {"color": [0, 0, 1, 1], "time": 0.5}]}]},
    {"name": "List", "rect": {"m_anchoredPosition": [300, )" + y + R"(], "m_sizeDelta": [300, 80]},
     "components": [{"type": "Image"}, {"type": "Dropdown"},
       {"type": "ListIds", "textIds": ["TEXT_ID_PROFILE_A", "TEXT_ID_PROFILE_B"]}]}]})";
}

std::string ScreenJson(int rows) {
  std::string children;
  for (int i = 0; i < rows; ++i) children += "," + Row(i);
  return R"({"roots": [
  {"name": "SceneController", "components": [{"type": "SceneController",
     "m_glyphRenderCamera": "@/GlyphCamera#Camera",
     "letterProgressionLevels": [{"m_id": "L0", "m_startScore": 0,
       "m_SmallGlyph": "@/Templates/Small#Letter"}]}]},
  {"name": "Main", "position": [0, 0, -10],
   "components": [{"type": "Camera", "m_isMain": true, "m_orthographicSize": 5}]},
  {"name": "GlyphCamera", "active": false, "position": [0, 0, -10],
   "components": [{"type": "Camera", "m_cullingMask": 256, "m_orthographicSize": 5,
                  "m_targetWidth": 128, "m_targetHeight": 128}]},
  {"name": "Templates", "active": false, "children": [
    {"name": "Small", "components": [{"type": "Letter",
       "m_Layers": [{"m_drawType": "Static", "m_weight": 0.5}]}]}]},
  {"name": "Follower", "components": [{"type": "UITargetAnimation",
     "m_Target": "@/Canvas/Preview#RectTransform"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
   {"name": "Preview", "rect": {"m_anchoredPosition": [0, -700], "m_sizeDelta": [300, 300]},
    "components": [{"type": "Image"}, {"type": "GlyphRenderer", "glyphId": "B_42", "level": 0}]}
   )" + children +
         "]}]}";
}

// A phone screen over the controller's small test tables, run frame by frame.
struct HelperBench {
  HeadlessPlatform platform{std::string(TRACELING_SOURCE_DIR) + "/tests/data/controller"};
  Scene scene;
  HeadlessRunner runner{platform, scene};

  explicit HelperBench(int rows) {
    platform.Install();
    scene.MakeActive();
    Time::Reset();
    EventSystem::Reset();
    platform.headlessDevice().width = 1080;
    platform.headlessDevice().height = 1920;
    platform.headlessDevice().safe = RectF(0, 60, 1080, 1760);
    std::string error;
    if (!SceneLoader::LoadText(scene, ScreenJson(rows), "bench.json", &error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      std::abort();
    }
    runner.Frames(10);  // warm-up: first refreshes, the preview drawn once
  }
  ~HelperBench() {
    EventSystem::Reset();
    DebugHelper::StopCrashReports();
    for (int i = scene.rootCount(); i-- > 0;) Node::Destroy(scene.root(i));
    scene.ReleaseDestroyed();
  }
  SceneController& controller() { return *SceneController::instance(); }
};

void CountAllocs(benchmark::State& state, size_t before, const char* name) {
  state.counters[name] = benchmark::Counter(double(test::AllocCounter::Count() - before),
                                            benchmark::Counter::kAvgIterations);
}

// A steady frame: 20 rows of labels, blinking labels and lists, 20 safe-area helpers watching
// the screen, one follower and one preview; nothing to refresh. The blinking labels change key
// every 0.5 s, which rewrites their text (the only allocating work, twice a second).
void BM_HelpersSteadyFrame(benchmark::State& state) {
  HelperBench b(20);
  const size_t before = test::AllocCounter::Count();
  for (auto _ : state) b.runner.Frame();
  CountAllocs(state, before, "allocs/frame");
}
BENCHMARK(BM_HelpersSteadyFrame);

// A language switch seen by 20 labels, 20 blinking labels, 20 lists and the preview: the frame
// that follows it.
void BM_HelpersLanguageSwitchFrame(benchmark::State& state) {
  HelperBench b(20);
  int language = 0;
  const size_t before = test::AllocCounter::Count();
  for (auto _ : state) {
    language = 1 - language;
    b.controller().m_selectedLanguage = language;
    b.runner.Frame();
  }
  CountAllocs(state, before, "allocs/switch");
}
BENCHMARK(BM_HelpersLanguageSwitchFrame);

// One glyph preview drawn again into its own picture (128 x 128 target).
void BM_GlyphPreviewRedraw(benchmark::State& state) {
  HelperBench b(0);
  Image& image = *b.scene.Find("/Canvas/Preview")->GetBehaviour<Image>();
  const size_t before = test::AllocCounter::Count();
  for (auto _ : state) b.controller().RenderGlyph("B_42", image, 0);
  CountAllocs(state, before, "allocs/draw");
}
BENCHMARK(BM_GlyphPreviewRedraw);

}  // namespace
}  // namespace tl
