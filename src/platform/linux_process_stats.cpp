#ifdef __linux__

#include "platform/linux_process_stats.h"

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace tl {

double LinuxProcessStats::CpuSeconds() const {
  rusage u{};
  if (getrusage(RUSAGE_SELF, &u) != 0) return -1;
  return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

long LinuxProcessStats::StatusKiB(const char* field) {
  std::FILE* f = std::fopen("/proc/self/status", "r");
  if (!f) return -1;
  char line[256];
  long value = -1;
  const size_t n = std::strlen(field);
  while (std::fgets(line, sizeof line, f))
    if (!std::strncmp(line, field, n) && line[n] == ':')
      value = std::strtol(line + n + 1, nullptr, 10);
  std::fclose(f);
  return value;
}

}  // namespace tl

#endif
