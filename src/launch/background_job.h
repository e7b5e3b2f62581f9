#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <thread>

namespace tl {

// One job run on a thread of its own while the caller goes on, or at once in the constructor
// where there are no threads (the browser). What the job writes is the caller's to read once
// Wait has returned; until then the caller must not touch it, nor write what the job reads.
class BackgroundJob {
 public:
  using Clock = std::chrono::steady_clock;
  // True when it succeeded, else false with the reason in *error; it does not throw.
  using Job = std::function<bool(std::string* error)>;

  explicit BackgroundJob(Job job);
  // Waits for the job, so nothing it uses goes before it ends.
  ~BackgroundJob();
  BackgroundJob(const BackgroundJob&) = delete;
  BackgroundJob& operator=(const BackgroundJob&) = delete;

  // Waits for the job (once; later calls only report); false with its reason.
  bool Wait(std::string* error);
  // When the job began and ended; valid once Wait has returned.
  Clock::time_point began() const { return m_began; }
  Clock::time_point ended() const { return m_ended; }

 private:
  void Run();

  Job m_job;
  // Written by the job's thread only, read by the caller after the join.
  bool m_ok = false;
  std::string m_error;
  Clock::time_point m_began, m_ended;
  std::thread m_thread;  // joinable until Wait
};

}  // namespace tl
