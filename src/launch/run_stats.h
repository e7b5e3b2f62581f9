#pragma once

#include <chrono>
#include <memory>

#include "launch/frame_series.h"
#include "platform/process_stats.h"
#include "platform/sdl/sdl_runner.h"

namespace tl {

class SdlPlatform;

// The statistics of a windowed run: start-up times, frame times, memory and CPU use, printed
// when the run ends.
class RunStats {
 public:
  using Clock = std::chrono::steady_clock;
  explicit RunStats(Clock::time_point launched);

  // The services that need no window are ready; the scene starts loading.
  void ServicesReady() { m_servicesReady = Since(); }
  // The window and its GL context are open.
  void WindowReady() { m_windowReady = Since(); }
  // When the scene's load ran (on its own thread, beside the window's opening).
  void SceneLoaded(Clock::time_point began, Clock::time_point ended);
  // The scene is loaded and the window installed: the first frame starts.
  void Ready() { m_ready = Since(); }
  // After every frame; the first one uploads everything, so it counts as start-up.
  void FrameDone(const SdlRunner::FrameTiming& timing);
  // The script has run out; the frames from here on run in real time.
  void ScriptEnded();
  // fixedDt: the frames ran on a fixed clock step.
  void Print(SdlPlatform& platform, bool fixedDt) const;

 private:
  double Since() const;
  void PrintStartUp() const;
  void PrintFrames(bool fixedDt) const;
  void PrintMemory() const;
  void PrintCpuUse() const;

  Clock::time_point m_launched;  // the process's start where the system tells it, else main's
  std::unique_ptr<ProcessStats> m_process;
  double Since(Clock::time_point t) const;

  // Seconds since launch; 0 until reached.
  double m_servicesReady = 0, m_windowReady = 0, m_sceneBegan = 0, m_sceneEnded = 0, m_ready = 0,
         m_firstFrame = 0;
  double m_cpuAtFirstFrame = 0;
  SdlRunner::FrameTiming m_firstFrameTiming;        // what the first frame spent; zero until shown
  double m_scriptEnded = -1, m_cpuAtScriptEnd = 0;  // -1: no script ended during the run
  int m_frames = 0, m_scriptFrames = 0;
  FrameSeries m_cpu{4096}, m_gpu{4096}, m_swap{4096}, m_total{4096};
};

}  // namespace tl
