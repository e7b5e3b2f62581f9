#pragma once

#include <string>

#include "platform/sdl/sdl_options.h"
#include "platform/sdl/sdl_runner.h"
#include "platform/texture.h"

namespace tl {

struct AppOptions;
class RunStats;
class Scene;
class ScriptedRun;
class SdlPlatform;

// The frames of the app on the SDL platform: until the window closes or the frames asked for
// have run, with the scripted finger, the last frame kept as a picture when asked and every
// frame counted in the run's statistics. Everything handed in outlives the loop.
class WindowedLoop {
 public:
  // The window the options ask for.
  static SdlOptions WindowOptions(const AppOptions& options, const char* argv0);

  WindowedLoop(SdlPlatform& platform, Scene& scene, const AppOptions& options, ScriptedRun& run,
               RunStats& stats);
  // False with the reason when the picture cannot be written.
  bool Run(std::string* error);
  // The clock stepped by a fixed dt (the script's or the one asked for).
  bool fixedClock() const { return m_fixedDt > 0; }

 private:
  bool Running() const;
  void BeforeFrame();
  void Frame();
  bool WriteScreenshot(std::string* error);

  SdlPlatform& m_platform;
  ScriptedRun& m_run;
  RunStats& m_stats;
  SdlRunner m_runner;
  const std::string m_screenshot;  // empty: no picture asked for
  const float m_fixedDt;           // > 0: the clock steps by it, at least while the script plays
  const int m_frames;              // -1: until the window closes
  // A script on its own clock hands over to real time once it has run out.
  bool m_realTimeAfterScript = false;
  int m_done = 0;
  Texture m_shot;  // the last frame, once captured
};

}  // namespace tl
