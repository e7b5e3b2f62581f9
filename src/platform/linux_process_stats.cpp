/*
 * Reads what this process has used from the Linux kernel: CPU time from getrusage, memory from two
 * /proc files and age from a third. The methods share no state and open their file afresh at each
 * call, so every answer is current. A figure that can't be read comes back as -1, never as an
 * error.
 */
#ifdef __linux__

#include "platform/linux_process_stats.h"

#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace tl {

// User and system time together: 1.9 s of user and 0.3 s of system time give 1 + 1200000 * 1e-6 =
// 2.2.
double LinuxProcessStats::CpuSeconds() const {
  rusage u{};
  if (getrusage(RUSAGE_SELF, &u) != 0) return -1;
  return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

void LinuxProcessStats::ReadKiB(const char* path, Field* fields, int count) {
  std::FILE* f = std::fopen(path, "r");
  if (!f) return;
  char line[256];
  while (std::fgets(line, sizeof line, f))
    for (int i = 0; i < count; ++i) {
      const size_t n = std::strlen(fields[i].name);
      // The colon must follow at once, or a name would also match a longer one that begins with
      // it. The number parse skips the padding and stops before "kB".
      if (!std::strncmp(line, fields[i].name, n) && line[n] == ':')
        *fields[i].value = std::strtol(line + n + 1, nullptr, 10);
    }
  std::fclose(f);
}

ProcessStats::Memory LinuxProcessStats::MemoryUse() const {
  Memory m;
  long sharedClean = -1, sharedDirty = -1;
  Field rollup[] = {{"Rss", &m.resident},
                    {"Private_Dirty", &m.privateWritten},
                    {"Private_Clean", &m.privateClean},
                    {"Shared_Clean", &sharedClean},
                    {"Shared_Dirty", &sharedDirty}};
  ReadKiB("/proc/self/smaps_rollup", rollup, 5);
  // A sum with a missing half would mislead, so both must have been read.
  if (sharedClean >= 0 && sharedDirty >= 0) m.shared = sharedClean + sharedDirty;
  Field status[] = {{"VmHWM", &m.peakResident}, {"VmRSS", &m.resident}};
  // Kernels without smaps_rollup still tell the resident total.
  ReadKiB("/proc/self/status", status, m.resident >= 0 ? 1 : 2);
  return m;
}

double LinuxProcessStats::SecondsSinceStart() const {
  // Field 22 of /proc/self/stat is the start in clock ticks since boot; the command name
  // before it may hold spaces, so count from its closing parenthesis.
  std::FILE* f = std::fopen("/proc/self/stat", "r");
  if (!f) return -1;
  char buf[1024];
  const size_t n = std::fread(buf, 1, sizeof buf - 1, f);
  std::fclose(f);
  buf[n] = 0;
  const char* p = std::strrchr(buf, ')');
  if (!p) return -1;
  // The parenthesis closes field 2, so twenty spaces further on p stands just before field 22.
  for (int field = 2; field < 22 && p; ++field) p = std::strchr(p + 1, ' ');
  if (!p) return -1;
  const double started = double(std::strtoull(p + 1, nullptr, 10)) / double(sysconf(_SC_CLK_TCK));
  // Boot time also counts while the machine is suspended, as the start ticks do.
  timespec now{};
  if (clock_gettime(CLOCK_BOOTTIME, &now) != 0) return -1;
  return double(now.tv_sec) + double(now.tv_nsec) * 1e-9 - started;
}

}  // namespace tl

#endif
