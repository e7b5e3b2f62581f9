#include "launch/background_job.h"

namespace tl {

BackgroundJob::BackgroundJob(Job job) : m_job(std::move(job)) {
#ifdef __EMSCRIPTEN__
  // The web build has no threads: the job runs before the caller goes on.
  Run();
#else
  m_thread = std::thread([this] { Run(); });
#endif
}

BackgroundJob::~BackgroundJob() {
  if (m_thread.joinable()) m_thread.join();
}

bool BackgroundJob::Wait(std::string* error) {
  if (m_thread.joinable()) m_thread.join();
  if (!m_ok && error) *error = m_error;
  return m_ok;
}

void BackgroundJob::Run() {
  m_began = Clock::now();
  m_ok = m_job(&m_error);
  m_ended = Clock::now();
}

}  // namespace tl
