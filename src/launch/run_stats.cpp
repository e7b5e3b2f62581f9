/*
 * Collects the times and costs of a run as it passes its milestones, then prints them as one
 * report. The milestones are stored as seconds since m_launched, so they can be subtracted from
 * each other directly. The first frame is kept apart from the later ones, and the CPU readings
 * taken at the first frame and at the script's end are the baselines from which Print works out
 * the shares of CPU use.
 */
#include "launch/run_stats.h"

#include <algorithm>
#include <cstdio>

#include "platform/device.h"
#include "platform/sdl/gl_renderer.h"
#include "platform/sdl/sdl_platform.h"

namespace tl {

RunStats::RunStats(Clock::time_point launched)
    : m_launched(launched), m_process(ProcessStats::ForThisSystem()) {
  // Count from the process's start where the system tells it: loading the libraries before
  // main is start-up too.
  const double sinceStart = m_process->SecondsSinceStart();
  // A negative answer means the start is not known, and the time passed in stays. Otherwise the
  // launch is moved back from now: an answer of 0.25 puts it 250 ms ago.
  if (sinceStart >= 0)
    m_launched = Clock::now() - std::chrono::duration_cast<Clock::duration>(
                                    std::chrono::duration<double>(sinceStart));
}

double RunStats::Since() const {
  return Since(Clock::now());
}

double RunStats::Since(Clock::time_point t) const {
  return std::chrono::duration<double>(t - m_launched).count();
}

// Takes time points instead of reading the clock, because the load has its own beginning and end,
// whenever this is called.
void RunStats::SceneLoaded(Clock::time_point began, Clock::time_point ended) {
  m_sceneBegan = Since(began);
  m_sceneEnded = Since(ended);
}

void RunStats::FrameDone(const SdlRunner::FrameTiming& timing) {
  // The first frame stays out of the four series, so its uploads don't distort their mean and
  // maximum. After 100 frames each series has been given 99 values.
  if (++m_frames == 1) {
    m_firstFrame = Since();
    m_cpuAtFirstFrame = m_process->CpuSeconds();
    m_firstFrameTiming = timing;
    return;
  }
  m_cpu.Add(timing.cpu);
  m_gpu.Add(timing.gpu);
  m_swap.Add(timing.swap);
  m_total.Add(timing.total);
}

void RunStats::ScriptEnded() {
  m_scriptEnded = Since();
  m_cpuAtScriptEnd = m_process->CpuSeconds();
  // Frames counted so far; PrintFrames shows them as the script's share of the total.
  m_scriptFrames = m_frames;
}

void RunStats::Print(SdlPlatform& platform, bool fixedDt) const {
  const GlRenderer& gl = platform.glRenderer();
  std::printf("traceling %s on %s, %s; video %s, audio %s\n", TRACELING_VERSION,
              platform.device->operatingSystem().c_str(), gl.rendererName().c_str(),
              platform.videoDriver().c_str(),
              platform.audioDriver().empty() ? "none" : platform.audioDriver().c_str());
  std::printf("  screen             %dx%d pixels, %d samples (pictures %d)\n", gl.screenWidth,
              gl.screenHeight, std::max(1, platform.windowSamples()), gl.targetSamples());
  PrintStartUp();
  std::printf("  firstFrameMs       %.1f (from the process's start)\n", 1000 * m_firstFrame);
  PrintFrames(fixedDt);
  std::printf("  last frame         %d draw calls, %d mesh and %d texture uploads\n",
              gl.lastFrame().drawCalls, gl.lastFrame().meshUploads, gl.lastFrame().textureUploads);
  PrintMemory();
  PrintCpuUse();
}

// From launch: the services, the window; the scene's load on its own thread, from when to when;
// both ready; the first frame shown.
void RunStats::PrintStartUp() const {
  // The times are held in seconds, hence the factor 1000. A load from 0.120 to 0.300 prints as
  // 120.0 to 300.0 ms (180.0 ms).
  std::printf(
      "  start-up           services %.1f ms, window %.1f ms, scene %.1f to %.1f ms (%.1f ms), "
      "ready %.1f ms, first frame %.1f ms\n",
      1000 * m_servicesReady, 1000 * m_windowReady, 1000 * m_sceneBegan, 1000 * m_sceneEnded,
      1000 * (m_sceneEnded - m_sceneBegan), 1000 * m_ready, 1000 * m_firstFrame);
  // Its work on the main thread (decoding and uploading pictures among it), then the wait for
  // the rasteriser to draw it.
  const SdlRunner::FrameTiming& f = m_firstFrameTiming;
  std::printf("  first frame        work %.1f ms, GPU wait %.1f ms, swap %.1f ms\n", 1000 * f.cpu,
              1000 * f.gpu, 1000 * f.swap);
}

void RunStats::PrintFrames(bool fixedDt) const {
  // The field starts at -1 and ScriptEnded sets a time since launch, so this is true only if the
  // script ran out during the run.
  if (m_scriptEnded >= 0)
    std::printf(
        "  frames             %d (%d of the script, fixed dt, unpaced; then real time, paced)\n",
        m_frames, m_scriptFrames);
  else
    std::printf("  frames             %d (%s)\n", m_frames,
                fixedDt ? "fixed dt, unpaced" : "real time, paced");
  m_cpu.Print("frame CPU");
  m_gpu.Print("frame GPU wait");
  m_swap.Print("frame swap");
  m_total.Print("frame interval");
}

void RunStats::PrintMemory() const {
  const ProcessStats::Memory m = m_process->MemoryUse();
  // A negative figure means there is none to show. The private figures are tested separately, so
  // the resident line can appear without them.
  if (m.resident < 0) return;
  std::printf("  memory             resident %ld KiB, peak %ld KiB\n", m.resident, m.peakResident);
  if (m.privateWritten < 0) return;
  std::printf("  private memory     %ld KiB written (heap, buffers), %ld KiB clean (files)\n",
              m.privateWritten, m.privateClean);
  std::printf("  shared memory      %ld KiB\n", m.shared);
}

void RunStats::PrintCpuUse() const {
  const double cpu = m_process->CpuSeconds();
  if (cpu < 0) return;
  // Both differences start at the first frame, so the cost of starting up is left out of the
  // share.
  const double wall = Since() - m_firstFrame;
  // Guards the division. With 1.5 s of CPU time over 10 s of wall time this prints 15.0%.
  if (wall > 0)
    std::printf("  CPU use            %.1f%% of one core over %.2f s after the first frame\n",
                100 * (cpu - m_cpuAtFirstFrame) / wall, wall);
  // The same sum again from the script's end, where the clock changes to real time.
  if (m_scriptEnded < 0) return;
  const double afterWall = Since() - m_scriptEnded;
  if (afterWall > 0)
    std::printf("  after the script   %.1f%% of one core over %.2f s in real time\n",
                100 * (cpu - m_cpuAtScriptEnd) / afterWall, afterWall);
}

}  // namespace tl
