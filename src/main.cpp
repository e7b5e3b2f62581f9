// The app: parse flags, create the platform, load the scene, run.
#include <cstdio>
#include <span>
#include <string>

#include "launch/background_job.h"
#include "launch/command_line.h"
#include "launch/first_backdrop.h"
#include "launch/report_sheet_command.h"
#include "launch/run_stats.h"
#include "launch/scripted_run.h"
#include "launch/windowed_loop.h"
#include "persistence/persistent_data.h"
#include "platform/device.h"
#include "platform/files.h"
#include "platform/headless/headless_platform.h"
#include "platform/headless/headless_runner.h"
#include "platform/log.h"
#include "platform/node.h"
#include "platform/one_heap.h"
#include "platform/random.h"
#include "platform/resource_store.h"
#include "platform/scene_loader.h"
#include "platform/sdl/sdl_platform.h"

namespace {

// Hands the status back so that a caller can return the call itself. Status 1 is for loading,
// starting or writing that failed, 2 for a request or script that could not be followed.
int Fail(const std::string& message, int status) {
  std::fprintf(stderr, "traceling: %s\n", message.c_str());
  return status;
}

// The scene must be the active one already.
bool LoadScene(tl::Scene& scene, const std::string& path, std::string* error) {
  if (path.size() > 5 && path.ends_with(".json"))
    return tl::SceneLoader::LoadFile(scene, path, error);
  return tl::SceneLoader::LoadResource(scene, path, error);
}

// The unsafe margins asked for, as the device's own.
void SetSafeArea(tl::Platform& platform, const tl::AppOptions& o) {
  const auto& in = o.safeAreaInsets;
  platform.device->SetSafeAreaInsets(
      tl::RectF(float(in[0]), float(in[1]), float(in[2]), float(in[3])));
}

// A seed asked for replaces the platform's own, before anything draws a number.
void SetSeed(tl::Platform& platform, const tl::AppOptions& o) {
  if (o.seed >= 0) platform.random->Seed(uint64_t(o.seed));
}

// Logic only: a fixed clock step, nothing drawn.
int RunHeadless(const tl::AppOptions& o, tl::ScriptedRun& run, const char* argv0) {
  tl::HeadlessPlatform platform(tl::DirectoryResourceStore::DefaultRoot(argv0),
                                tl::DirectoryFiles::FolderFromEnvironment(""));
  platform.Install();
  SetSafeArea(platform, o);
  SetSeed(platform, o);
  tl::PersistentData::TakeDataFolder();
  tl::Scene scene;
  scene.MakeActive();
  std::string error;
  if (!LoadScene(scene, o.scenePath, &error)) {
    tl::Log::Error("%s", error.c_str());
    return 1;
  }
  if (!run.Attach(scene, &error)) return Fail(error, 2);
  const float dt = run.ClockStep(o.fixedDt);
  tl::HeadlessRunner runner(platform, scene, dt > 0 ? dt : 1.0f / 60.0f);
  runner.SetTouchFeed(&run);
  runner.Frames(run.FrameCount(o.frames, 1));
  runner.SetTouchFeed(nullptr);
  if (!run.scriptError().empty()) return Fail(run.scriptError(), 2);
  if (!o.reportSheet.empty() && !tl::ReportSheetCommand::Run(o, &error)) return Fail(error, 1);
  return run.WriteReport(&error) ? 0 : Fail(error, 1);
}

// Loads the scene, opens it where the run asks (the glyph, the screen) and decodes that screen's
// background, its largest picture, ahead of the first frame; the exit status when it fails
// (1: the scene, 2: what the run asks), else 0.
int LoadAndOpen(tl::Scene& scene, const std::string& scenePath, tl::ScriptedRun& run,
                std::string* error) {
  if (!LoadScene(scene, scenePath, error)) return 1;
  if (!run.Attach(scene, error)) return 2;
  tl::FirstBackdrop::Decode();
  return 0;
}

// Opens the window and loads the scene; the exit status when either fails, else 0. The scene
// loads on a thread of its own while the window and its GL context open: the services it uses
// are all started before, and the window's are handed to the platform only once it has loaded
// (SdlPlatform::StartWindow).
int OpenWindowAndLoad(tl::SdlPlatform& platform, const tl::SdlOptions& window, tl::Scene& scene,
                      const std::string& scenePath, tl::ScriptedRun& run, tl::RunStats& stats) {
  std::string error;
#ifdef __EMSCRIPTEN__
  // The browser gives no threads: the window opens first, then the scene loads.
  if (!platform.StartWindow(window, &error)) return Fail(error, 1);
  stats.WindowReady();
  platform.InstallWindow();
  const tl::RunStats::Clock::time_point began = tl::RunStats::Clock::now();
  platform.LoadFont();
  const int status = LoadAndOpen(scene, scenePath, run, &error);
  stats.SceneLoaded(began, tl::RunStats::Clock::now());
  stats.Ready();
  return status ? Fail(error, status) : 0;
#else
  int status = 0;  // the job's; read after Wait
  tl::BackgroundJob load([&](std::string* loadError) {
    platform.LoadFont();
    status = LoadAndOpen(scene, scenePath, run, loadError);
    return status == 0;
  });
  const bool windowOpen = platform.StartWindow(window, &error);
  stats.WindowReady();
  std::string loadError;
  const bool loaded = load.Wait(&loadError);
  stats.SceneLoaded(load.began(), load.ended());
  // A missing display is told before a scene that did not load, as it stops the app first.
  if (!windowOpen) return Fail(error, 1);
  platform.InstallWindow();
  stats.Ready();
  return loaded ? 0 : Fail(loadError, status);
#endif
}

// In a window, or offscreen with a real GL context.
int RunWindowed(const tl::AppOptions& o, tl::ScriptedRun& run, const char* argv0,
                tl::RunStats& stats) {
  tl::SdlPlatform platform;
  const tl::SdlOptions window = tl::WindowedLoop::WindowOptions(o, argv0);
  platform.StartServices(window);
  platform.Install();
  SetSafeArea(platform, o);
  SetSeed(platform, o);
  tl::PersistentData::TakeDataFolder();
  stats.ServicesReady();
  tl::Scene scene;
  scene.MakeActive();
  if (int status = OpenWindowAndLoad(platform, window, scene, o.scenePath, run, stats))
    return status;
  std::string error;
  tl::WindowedLoop loop(platform, scene, o, run, stats);
  if (!loop.Run(&error)) return Fail(error, 1);
  if (!run.scriptError().empty()) return Fail(run.scriptError(), 2);
  if (!o.reportSheet.empty() && !tl::ReportSheetCommand::Run(o, &error)) return Fail(error, 1);
  if (!run.WriteReport(&error)) return Fail(error, 1);
  if (o.stats) stats.Print(platform, loop.fixedClock());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  tl::UseOneHeap();
  tl::RunStats stats(tl::RunStats::Clock::now());
  const std::span<const char* const> args(argv + (argc > 0), size_t(argc > 0 ? argc - 1 : 0));
  const tl::CommandLine::Result line = tl::CommandLine::Parse(args);
  if (line.outcome != tl::CommandLine::Outcome::Run) return tl::CommandLine::Report(line);
  const tl::AppOptions& o = line.options;
  tl::ScriptedRun run(o.glyph, o.report, o.screen);
  if (o.scoringOverlay) run.ShowScoringOverlay();
  std::string error;
  if (!run.LoadScript(o.inputScript, &error)) return Fail(error, 2);
  return o.headless ? RunHeadless(o, run, argv[0]) : RunWindowed(o, run, argv[0], stats);
}
