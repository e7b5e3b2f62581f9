/*
 * Chooses the statistics reader at build time: the Linux one, or the base class that knows no
 * figures.
 */
#include "platform/process_stats.h"

#ifdef __linux__
#include "platform/linux_process_stats.h"
#endif

namespace tl {

std::unique_ptr<ProcessStats> ProcessStats::ForThisSystem() {
#ifdef __linux__
  return std::make_unique<LinuxProcessStats>();
#else
  return std::make_unique<ProcessStats>();
#endif
}

}  // namespace tl
