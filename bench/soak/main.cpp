// traceling_soak: the app's main scene, headless at a fixed step, tracing every glyph of every
// set in turn from scripts, round after round; a tap after each trace moves on to the next
// glyph, as a child does. It prints the resident memory after the first round and at the end,
// the frames run and every error logged, and fails when the memory grew by more than the
// allowance, a trace did not complete cleanly, the tap did not move on or an error was logged.
//
//   traceling_soak --traces DIR [--assets DIR] [--rounds N] [--max-growth-kib N]
//   traceling_soak --list [--assets DIR]      the glyph ids of every set, one a line
//
// DIR holds one input script per glyph, named "<glyph id>.json" (scripts/soak writes them).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/scene_controller.h"
#include "exercise/exercise_screen.h"
#include "exercise/input_script.h"
#include "platform/camera.h"
#include "platform/headless/headless_platform.h"
#include "platform/headless/headless_runner.h"
#include "platform/log.h"
#include "platform/node.h"
#include "platform/process_stats.h"
#include "platform/scene_loader.h"
#include "platform/touch_feed.h"

namespace tl {
namespace {

constexpr int kBuiltInSets = 4;  // capitals, small letters, digits, signs

struct Options {
  std::string traces, assets;
  int rounds = 10;
  long maxGrowthKiB = 2048;
  bool list = false;
};

std::optional<Options> ParseOptions(int argc, char** argv) {
  Options o;
  if (const char* env = std::getenv("TRACELING_ASSETS")) o.assets = env;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const bool value = i + 1 < argc;
    if (a == "--traces" && value) {
      o.traces = argv[++i];
    } else if (a == "--assets" && value) {
      o.assets = argv[++i];
    } else if (a == "--rounds" && value) {
      o.rounds = std::atoi(argv[++i]);
    } else if (a == "--max-growth-kib" && value) {
      o.maxGrowthKiB = std::atol(argv[++i]);
    } else if (a == "--list") {
      o.list = true;
    } else {
      return std::nullopt;
    }
  }
  if (o.assets.empty() || (!o.list && (o.traces.empty() || o.rounds < 1))) return std::nullopt;
  return o;
}

// Plays one script after another into the runner, a sample a frame, placed on the exercise's
// glyph as it is at that frame.
class ScriptFeed : public TouchFeed {
 public:
  // The player outlives the feed (both belong to the run).
  explicit ScriptFeed(const ExerciseScreen& player) : m_player(player) {}
  void Play(const InputScript& script) { m_script.emplace(script); }
  bool NextTouch(TouchSample& sample) override {
    return m_script &&
           m_script->Next(m_player.letter(), Camera::main(), sample.phase, sample.position);
  }

 private:
  const ExerciseScreen& m_player;
  std::optional<InputScriptPlayer> m_script;
};

// A tap on the middle of the glyph, in the font's units, and a frame for it to take effect.
InputScript Tap() {
  InputScript tap;
  tap.space = InputScript::Space::Glyph;
  const Vec2 middle(512, 571);
  auto touch = [](InputScript::Phase phase, Vec2 at) {
    InputScript::Frame f;
    f.phase = phase;
    f.position = at;
    return f;
  };
  tap.frames = {touch(InputScript::Phase::Began, middle), touch(InputScript::Phase::Ended, middle),
                touch(InputScript::Phase::None, {}), touch(InputScript::Phase::None, {})};
  return tap;
}

// The run's findings: every problem is one line, printed as it happens.
struct Findings {
  long frames = 0;
  std::vector<std::string> errors;
  void Error(std::string line) {
    std::printf("  error: %s\n", line.c_str());
    errors.push_back(std::move(line));
  }
};

class Soak {
 public:
  Soak(const Options& o, HeadlessPlatform& platform, Scene& scene, ExerciseScreen& player)
      : m_options(o), m_player(player), m_feed(player), m_runner(platform, scene) {
    m_runner.SetTouchFeed(&m_feed);
  }
  ~Soak() { m_runner.SetTouchFeed(nullptr); }

  bool LoadTraces(const SceneController& c) {
    for (int set = 0; set < kBuiltInSets; ++set)
      for (const std::string& id : c.glyphSets[size_t(set)]) {
        InputScript script;
        std::string error;
        if (!InputScript::Load(m_options.traces + "/" + id + ".json", script, &error)) {
          std::fprintf(stderr, "traceling_soak: %s\n", error.c_str());
          return false;
        }
        m_traces.push_back({set, id, std::move(script)});
      }
    return true;
  }

  // Every glyph of every set once, each set from its first glyph.
  void Round(int round, SceneController& c) {
    for (size_t i = 0; i < m_traces.size(); ++i) {
      const Trace& t = m_traces[i];
      if (i == 0 || m_traces[i - 1].set != t.set) {
        c.exerciseType = SceneController::ExerciseType(t.set);
        if (m_player.m_letterId != t.id && !m_player.StartGlyph(t.id))
          m_findings.Error("round " + std::to_string(round) + ": " + t.id + " does not start");
      }
      const bool lastOfSet = i + 1 == m_traces.size() || m_traces[i + 1].set != t.set;
      const std::string& next = lastOfSet ? FirstOfSet(t.set) : m_traces[i + 1].id;
      // A trace that does not complete leaves nothing to tap: the next glyph starts as the
      // space key would start it, so one finding does not hide the rest of the round.
      if (TraceGlyph(round, t))
        TapToMoveOn(round, next);
      else
        m_player.StartGlyph(next);
    }
  }

  Findings& findings() { return m_findings; }

 private:
  struct Trace {
    int set;
    std::string id;
    InputScript script;
  };

  void Run(const InputScript& script) {
    m_feed.Play(script);
    m_runner.Frames(int(script.frames.size()));
    m_findings.frames += long(script.frames.size());
  }

  // False when the trace did not complete.
  bool TraceGlyph(int round, const Trace& t) {
    if (m_player.m_letterId != t.id) {
      m_findings.Error("round " + std::to_string(round) + ": expected " + t.id + ", showing " +
                       m_player.m_letterId);
      m_player.StartGlyph(t.id);
    }
    Run(t.script);
    if (m_player.traceCompleted() && m_player.letter()) return true;
    m_findings.Error("round " + std::to_string(round) + ": " + t.id + " was not completed");
    return false;
  }

  void TapToMoveOn(int round, const std::string& expected) {
    Run(m_tap);
    if (m_player.m_letterId != expected)
      m_findings.Error("round " + std::to_string(round) + ": the tap moved to " +
                       m_player.m_letterId + ", not " + expected);
  }

  const std::string& FirstOfSet(int set) const {
    for (const Trace& t : m_traces)
      if (t.set == set) return t.id;
    return m_traces.front().id;
  }

  const Options& m_options;
  ExerciseScreen& m_player;  // the scene's exercise; the scene outlives the soak
  ScriptFeed m_feed;
  HeadlessRunner m_runner;
  const InputScript m_tap = Tap();
  std::vector<Trace> m_traces;  // in set order, each set in its own order
  Findings m_findings;
};

ExerciseScreen* FindExercise(Scene& scene) {
  for (int i = 0; i < scene.rootCount(); ++i)
    if (auto* p = scene.root(i)->GetBehaviourInChildren<ExerciseScreen>()) return p;
  return nullptr;
}

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

int RunSoak(const Options& o, HeadlessPlatform& platform, Scene& scene, SceneController& c,
            ExerciseScreen& player) {
  Soak soak(o, platform, scene, player);
  if (!soak.LoadTraces(c)) return 2;
  LogCapture log(/*echo=*/true);
  auto process = ProcessStats::ForThisSystem();
  const auto start = std::chrono::steady_clock::now();
  long afterFirst = 0;
  for (int round = 1; round <= o.rounds; ++round) {
    soak.Round(round, c);
    const long resident = process->ResidentKiB();
    if (round == 1) afterFirst = resident;
    std::printf("round %d: %ld frames, resident %ld KiB, %.1f s\n", round, soak.findings().frames,
                resident, Seconds(start));
    std::fflush(stdout);
  }
  Findings& f = soak.findings();
  for (const auto& e : log.entries())
    if (e.type == LogType::Error || e.type == LogType::Assert || e.type == LogType::Exception)
      f.errors.push_back(e.text);
  const long atEnd = process->ResidentKiB(), growth = atEnd - afterFirst;
  std::printf(
      "soak: %d rounds, %ld frames in %.1f s; resident after the first round %ld KiB, at the end "
      "%ld KiB (growth %ld KiB, at most %ld), peak %ld KiB; %zu error lines\n",
      o.rounds, f.frames, Seconds(start), afterFirst, atEnd, growth, o.maxGrowthKiB,
      process->PeakResidentKiB(), f.errors.size());
  return f.errors.empty() && growth <= o.maxGrowthKiB ? 0 : 1;
}

int Main(int argc, char** argv) {
  std::optional<Options> o = ParseOptions(argc, argv);
  if (!o) {
    std::fprintf(stderr,
                 "usage: traceling_soak --traces DIR [--assets DIR] [--rounds N] "
                 "[--max-growth-kib N]\n       traceling_soak --list [--assets DIR]\n");
    return 2;
  }
  // A fresh data folder, so the English defaults (and the traces' stroke order) hold.
  HeadlessPlatform platform(o->assets);
  platform.Install();
  Scene scene;
  scene.MakeActive();
  std::string error;
  if (!SceneLoader::LoadResource(scene, "Scenes/Main", &error)) {
    std::fprintf(stderr, "traceling_soak: %s\n", error.c_str());
    return 2;
  }
  SceneController* c = SceneController::instance();
  ExerciseScreen* player = FindExercise(scene);
  if (!c || !player) {
    std::fprintf(stderr, "traceling_soak: the main scene has no exercise\n");
    return 2;
  }
  if (o->list) {
    for (int set = 0; set < kBuiltInSets; ++set)
      for (const std::string& id : c->glyphSets[size_t(set)]) std::printf("%s\n", id.c_str());
    return 0;
  }
  return RunSoak(*o, platform, scene, *c, *player);
}

}  // namespace
}  // namespace tl

int main(int argc, char** argv) {
  return tl::Main(argc, argv);
}
