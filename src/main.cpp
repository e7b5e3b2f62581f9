// The app: parse flags, create the platform, load the scene, run the loop.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>
#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>

#include "web/page_bridge.h"
#endif

#include "app/scene_controller.h"
#include "exercise/exercise_player.h"
#include "exercise/exercise_report.h"
#include "exercise/input_script.h"
#include "platform/camera.h"
#include "platform/debug_overlay.h"
#include "platform/engine.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/headless/headless_platform.h"
#include "platform/headless/headless_runner.h"
#include "platform/headless/scripted_input.h"
#include "platform/log.h"
#include "platform/node.h"
#include "platform/resource_store.h"
#include "platform/scene_loader.h"
#include "platform/sdl/gl_renderer.h"
#include "platform/sdl/pointer_event.h"
#include "platform/sdl/sdl_device.h"
#include "platform/sdl/sdl_platform.h"
#include "platform/sdl/sdl_pointer_input.h"
#include "platform/sdl/sdl_runner.h"
#include "platform/texture.h"

namespace {

const char* kUsage =
    "Usage: traceling [options]\n"
    "\n"
    "A handwriting tutor for young children.\n"
    "\n"
    "Options:\n"
    "  --scene PATH       scene of the assets to open (default Scenes/Main), or a .json file\n"
    "  --size WxH         window size in pixels (default 1080x1920, a phone held upright;\n"
    "                     2048x1536 is a tablet on its side)\n"
    "  --fullscreen       fill the screen\n"
    "  --offscreen        render without a window or display (SDL's offscreen driver)\n"
    "  --frames N         run N frames, then quit (default: until the window closes;\n"
    "                     1 with --offscreen)\n"
    "  --fixed-dt S       step the clock by S seconds a frame instead of the real time, so\n"
    "                     runs repeat exactly; frames are then not paced\n"
    "  --screenshot FILE  write the last frame as a PNG file\n"
    "  --glyph ID         the glyph the exercise starts on (default A_41), an id of the glyph\n"
    "                     sets such as b_62 or 3_33\n"
    "  --input-script FILE\n"
    "                     play a finger from a JSON script, one sample a frame; the script's\n"
    "                     dt steps the clock, and without --frames the run lasts the script;\n"
    "                     further frames run in real time unless --fixed-dt is given\n"
    "  --report FILE      write the exercise's result as JSON when the run ends\n"
    "  --stats            print start-up time, frame times, memory and CPU use at the end\n"
    "  --headless         run without SDL and GL: nothing is drawn (logic only)\n"
    "  --help             show this help\n"
    "  --version          show the version\n"
    "\n"
    "Environment: TRACELING_ASSETS (assets folder), TRACELING_DATA (data folder).\n";

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point t) {
  return std::chrono::duration<double>(Clock::now() - t).count();
}

bool LoadScene(tl::Scene& scene, const std::string& path, std::string* error) {
  if (path.size() > 5 && path.ends_with(".json"))
    return tl::SceneLoader::LoadFile(scene, path, error);
  return tl::SceneLoader::LoadResource(scene, path, error);
}

bool ParseInt(const char* text, int* out) {
  char* end = nullptr;
  long v = std::strtol(text, &end, 10);
  if (!end || end == text || *end || v < 0 || v > 100000000) return false;
  *out = int(v);
  return true;
}

bool ParseSize(const char* text, int* w, int* h) {
  int a = 0, b = 0;
  char x = 0, extra = 0;
  if (std::sscanf(text, "%d%c%d%c", &a, &x, &b, &extra) != 3 || (x != 'x' && x != 'X'))
    return false;
  if (a < 16 || b < 16 || a > 16384 || b > 16384) return false;
  *w = a;
  *h = b;
  return true;
}

bool ParseSeconds(const char* text, float* out) {
  char* end = nullptr;
  float v = std::strtof(text, &end);
  if (!end || end == text || *end || !(v > 0) || v > 1) return false;
  *out = v;
  return true;
}

long ProcKiB(const char* field) {
  std::FILE* f = std::fopen("/proc/self/status", "r");
  if (!f) return -1;
  char line[256];
  long value = -1;
  size_t n = std::strlen(field);
  while (std::fgets(line, sizeof line, f))
    if (!std::strncmp(line, field, n) && line[n] == ':')
      value = std::strtol(line + n + 1, nullptr, 10);
  std::fclose(f);
  return value;
}

double CpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

// Frame times of the run, in a ring so that a long run keeps its latest frames.
struct FrameSeries {
  std::vector<float> values;
  size_t next = 0;
  explicit FrameSeries(size_t capacity) { values.reserve(capacity); }
  void Add(double v) {
    if (values.size() < values.capacity())
      values.push_back(float(v));
    else
      values[next++ % values.size()] = float(v);
  }
  void Print(const char* name) const {
    if (values.empty()) return;
    std::vector<float> s = values;
    std::sort(s.begin(), s.end());
    double sum = 0;
    for (float v : s) sum += v;
    std::printf("  %-18s mean %.2f ms, median %.2f ms, 95%% %.2f ms, max %.2f ms\n", name,
                1000 * sum / double(s.size()), 1000 * s[s.size() / 2],
                1000 * s[std::min(s.size() - 1, s.size() * 95 / 100)], 1000 * s.back());
  }
};

// What a run does besides showing the app: the glyph to start on, a scripted finger and the
// report written at the end.
struct ExerciseRun {
  std::string glyph, scriptPath, reportPath;
  std::optional<tl::InputScriptPlayer> script;
  tl::ExercisePlayer* player = nullptr;

  bool LoadScript() {
    if (scriptPath.empty()) return true;
    tl::InputScript s;
    std::string error;
    if (!tl::InputScript::Load(scriptPath, s, &error)) {
      std::fprintf(stderr, "traceling: %s\n", error.c_str());
      return false;
    }
    script.emplace(std::move(s));
    return true;
  }

  // After the scene has loaded and before the first frame, when the exercise starts.
  bool Attach(tl::Scene& scene) {
    for (int i = 0; i < scene.rootCount() && !player; ++i)
      player = scene.root(i)->GetBehaviourInChildren<tl::ExercisePlayer>();
    if (glyph.empty()) return true;
    const tl::SceneController* c = tl::SceneController::instance();
    if (!player || !c) {
      std::fprintf(stderr, "traceling: --glyph needs a scene with an exercise\n");
      return false;
    }
    for (const auto& set : c->glyphSets)
      if (std::find(set.begin(), set.end(), glyph) != set.end()) {
        player->m_letterId = glyph;
        return true;
      }
    std::fprintf(stderr, "traceling: --glyph \"%s\" is in none of the glyph sets\n", glyph.c_str());
    return false;
  }

  // The sample of the coming frame, placed on the glyph as it is now.
  bool NextSample(tl::InputScript::Phase& phase, tl::Vec2& pixel) {
    if (!script) return false;
    return script->Next(player ? player->letter() : nullptr, tl::Camera::main(), phase, pixel);
  }

  bool WriteReport() const {
    if (reportPath.empty()) return true;
    std::string error;
    if (tl::WriteExerciseReport(player, reportPath, &error)) return true;
    std::fprintf(stderr, "traceling: %s\n", error.c_str());
    return false;
  }
};

// The script's finger as the SDL input sees a finger: a share of the window from the top left.
void ApplyFinger(tl::SdlPlatform& platform, tl::InputScript::Phase phase, tl::Vec2 pixel) {
  using K = tl::PointerEvent::Kind;
  using P = tl::InputScript::Phase;
  if (phase == P::None) return;
  const tl::GlRenderer& gl = platform.glRenderer();
  tl::PointerEvent e;
  e.kind = phase == P::Began ? K::FingerDown : phase == P::Moved ? K::FingerMove : K::FingerUp;
  e.x = pixel.x / float(std::max(1, gl.screenWidth));
  e.y = 1 - pixel.y / float(std::max(1, gl.screenHeight));
  e.finger = 1;
  platform.sdlInput().Apply(e);
}

tl::ScriptedPointerInput::Phase HeadlessPhase(tl::InputScript::Phase phase) {
  static_assert(int(tl::InputScript::Phase::Ended) == int(tl::ScriptedPointerInput::Phase::Ended));
  return tl::ScriptedPointerInput::Phase(int(phase));
}

int RunHeadless(const std::string& scenePath, int frames, float dt, const char* argv0,
                ExerciseRun& run) {
  tl::HeadlessPlatform platform(tl::DirectoryResourceStore::DefaultRoot(argv0),
                                tl::DirectoryFiles::FolderFromEnvironment(""));
  platform.Install();
  tl::Scene scene;
  scene.MakeActive();
  std::string error;
  if (!LoadScene(scene, scenePath, &error)) {
    tl::Log::Error("%s", error.c_str());
    return 1;
  }
  if (!run.Attach(scene)) return 2;
  if (run.script) {
    dt = run.script->script().dt;
    if (frames < 0) frames = int(run.script->script().frames.size());
  }
  tl::HeadlessRunner runner(platform, scene, dt > 0 ? dt : 1.0f / 60.0f);
  for (int i = 0; i < (frames < 0 ? 1 : frames); ++i) {
    tl::InputScript::Phase phase;
    tl::Vec2 pixel;
    if (run.NextSample(phase, pixel)) platform.scriptedInput().Push(HeadlessPhase(phase), pixel);
    runner.Frame();
  }
  return run.WriteReport() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const Clock::time_point launched = Clock::now();
  std::string scenePath = "Scenes/Main", screenshot;
  int frames = -1;
  float fixedDt = 0;
  bool stats = false, headless = false;
  tl::SdlOptions options;
  options.argv0 = argv[0];
  ExerciseRun run;
  for (int i = 1; i < argc; ++i) {
    const char* a = argv[i];
    const bool hasValue = i + 1 < argc;
    if (!std::strcmp(a, "--version")) {
      std::printf("traceling %s\n", TRACELING_VERSION);
      return 0;
    }
    if (!std::strcmp(a, "--help")) {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (!std::strcmp(a, "--scene") && hasValue) {
      scenePath = argv[++i];
    } else if (!std::strcmp(a, "--frames") && hasValue) {
      if (!ParseInt(argv[++i], &frames)) {
        std::fprintf(stderr, "traceling: --frames needs a whole number, not \"%s\"\n", argv[i]);
        return 2;
      }
    } else if (!std::strcmp(a, "--size") && hasValue) {
      if (!ParseSize(argv[++i], &options.width, &options.height)) {
        std::fprintf(stderr, "traceling: --size needs WIDTHxHEIGHT in pixels, not \"%s\"\n",
                     argv[i]);
        return 2;
      }
    } else if (!std::strcmp(a, "--fixed-dt") && hasValue) {
      if (!ParseSeconds(argv[++i], &fixedDt)) {
        std::fprintf(stderr, "traceling: --fixed-dt needs seconds between 0 and 1, not \"%s\"\n",
                     argv[i]);
        return 2;
      }
    } else if (!std::strcmp(a, "--screenshot") && hasValue) {
      screenshot = argv[++i];
    } else if (!std::strcmp(a, "--glyph") && hasValue) {
      run.glyph = argv[++i];
    } else if (!std::strcmp(a, "--input-script") && hasValue) {
      run.scriptPath = argv[++i];
    } else if (!std::strcmp(a, "--report") && hasValue) {
      run.reportPath = argv[++i];
    } else if (!std::strcmp(a, "--fullscreen")) {
      options.fullscreen = true;
    } else if (!std::strcmp(a, "--offscreen")) {
      options.offscreen = true;
    } else if (!std::strcmp(a, "--stats")) {
      stats = true;
    } else if (!std::strcmp(a, "--headless")) {
      headless = true;
    } else {
      std::fprintf(stderr, "traceling: unknown option or missing value \"%s\"\n%s", a, kUsage);
      return 2;
    }
  }
  if (!run.LoadScript()) return 2;
  if (headless) {
    if (!screenshot.empty()) {
      std::fprintf(stderr,
                   "traceling: --headless draws nothing; use --offscreen for screenshots\n");
      return 2;
    }
    return RunHeadless(scenePath, frames, fixedDt, argv[0], run);
  }
  // A script steps the clock by its own dt; frames asked for beyond it run in real time, as
  // the app would go on, unless --fixed-dt holds the clock for the whole run.
  const bool realTimeAfterScript = run.script && fixedDt <= 0;
  if (run.script) {
    fixedDt = run.script->script().dt;
    if (frames < 0) frames = int(run.script->script().frames.size());
  }
  if (frames < 0 && options.offscreen) frames = 1;

  tl::SdlPlatform platform;
  std::string error;
  if (!platform.Start(options, &error)) {
    std::fprintf(stderr, "traceling: %s\n", error.c_str());
    return 1;
  }
  platform.Install();
  const double platformReady = Since(launched);
  tl::Scene scene;
  scene.MakeActive();
  if (!LoadScene(scene, scenePath, &error)) {
    std::fprintf(stderr, "traceling: %s\n", error.c_str());
    return 1;
  }
  const double sceneReady = Since(launched);
  if (!run.Attach(scene)) return 2;

  tl::GlRenderer& gl = platform.glRenderer();
  gl.measureGpu = stats;
  tl::SdlRunner runner(platform, scene);
  runner.fixedDt = fixedDt;
  if (run.script) {
    // The script's finger joins the frame's events, after the window's own.
    tl::Engine::Hooks hooks;
    hooks.pollEvents = [&platform, &run] {
      platform.PollEvents();
      tl::InputScript::Phase phase;
      tl::Vec2 pixel;
      if (run.NextSample(phase, pixel)) ApplyFinger(platform, phase, pixel);
    };
    hooks.beginOverlay = [&platform] { platform.overlay->BeginFrame(); };
    hooks.render = [] { tl::Graphics::RenderFrame(); };
    runner.engine().SetHooks(std::move(hooks));
  }
  tl::Texture shot;
  FrameSeries cpu(4096), gpu(4096), swap(4096), total(4096);
  double firstFrame = 0, loopStart = 0, cpuAtLoop = 0;
  double afterScriptStart = -1, cpuAfterScript = 0;
  int done = 0, scriptFrames = 0;
#ifdef __EMSCRIPTEN__
  // The browser runs the frames, one per animation frame; main never returns, so everything
  // above stays alive.
  static tl::SdlRunner* browserRunner = &runner;
  emscripten_set_main_loop(
      [] {
        browserRunner->Frame();
        tl::web::PublishFrameWork(browserRunner->lastFrame().cpu);
      },
      0, true);
#endif
  while (!platform.quitRequested() && (frames < 0 || done < frames)) {
    if (realTimeAfterScript && run.script->finished() && afterScriptStart < 0) {
      runner.fixedDt = 0;
      afterScriptStart = Since(launched);
      cpuAfterScript = CpuSeconds();
      scriptFrames = done;
    }
    if (!screenshot.empty() && done + 1 == frames) gl.captureNextFrame = &shot;
    // In the background the app keeps running, slowly.
    if (platform.sdlDevice().minimised && fixedDt <= 0)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    runner.Frame();
    ++done;
    if (done == 1) {
      firstFrame = Since(launched);
      loopStart = firstFrame;
      cpuAtLoop = CpuSeconds();
      continue;  // the first frame uploads everything: start-up, not a steady frame
    }
    cpu.Add(runner.lastFrame().cpu);
    gpu.Add(runner.lastFrame().gpu);
    swap.Add(runner.lastFrame().swap);
    total.Add(runner.lastFrame().total);
  }
  // Quitting before the last frame (closing the window) still leaves a picture.
  if (!screenshot.empty() && shot.width() == 0) {
    // Unchanged frames are not drawn again, so draw this one for the picture.
    gl.captureNextFrame = &shot;
    runner.Frame();
  }
  if (!screenshot.empty()) {
    if (!shot.WritePng(screenshot)) {
      std::fprintf(stderr, "traceling: cannot write %s\n", screenshot.c_str());
      return 1;
    }
    std::printf("Wrote %s (%dx%d)\n", screenshot.c_str(), shot.width(), shot.height());
  }
  if (!run.WriteReport()) return 1;
  if (stats) {
    const double wall = Since(launched) - loopStart;
    const double used = CpuSeconds() - cpuAtLoop;
    std::printf("traceling %s on %s, %s; video %s, audio %s\n", TRACELING_VERSION,
                platform.device->operatingSystem().c_str(), gl.rendererName().c_str(),
                platform.videoDriver().c_str(),
                platform.audioDriver().empty() ? "none" : platform.audioDriver().c_str());
    std::printf("  screen             %dx%d pixels, %d samples (pictures %d)\n", gl.screenWidth,
                gl.screenHeight, std::max(1, platform.windowSamples()), gl.targetSamples());
    std::printf("  start-up           platform %.1f ms, scene %.1f ms, first frame %.1f ms\n",
                1000 * platformReady, 1000 * (sceneReady - platformReady), 1000 * firstFrame);
    if (afterScriptStart >= 0)
      std::printf(
          "  frames             %d (%d of the script, fixed dt, unpaced; then real time, "
          "paced)\n",
          done, scriptFrames);
    else
      std::printf("  frames             %d (%s)\n", done,
                  fixedDt > 0 ? "fixed dt, unpaced" : "real time, paced");
    cpu.Print("frame CPU");
    gpu.Print("frame GPU wait");
    swap.Print("frame swap");
    total.Print("frame interval");
    std::printf("  last frame         %d draw calls, %d mesh and %d texture uploads\n",
                gl.lastFrame().drawCalls, gl.lastFrame().meshUploads,
                gl.lastFrame().textureUploads);
    std::printf("  memory             resident %ld KiB, peak %ld KiB\n", ProcKiB("VmRSS"),
                ProcKiB("VmHWM"));
    if (wall > 0)
      std::printf("  CPU use            %.1f%% of one core over %.2f s after the first frame\n",
                  100 * used / wall, wall);
    if (afterScriptStart >= 0) {
      const double afterWall = Since(launched) - afterScriptStart;
      if (afterWall > 0)
        std::printf("  after the script   %.1f%% of one core over %.2f s in real time\n",
                    100 * (CpuSeconds() - cpuAfterScript) / afterWall, afterWall);
    }
  }
  return 0;
}
