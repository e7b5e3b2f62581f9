#pragma once

#include "platform/process_stats.h"

namespace tl {

// The figures from getrusage, /proc/self/smaps_rollup, /proc/self/status and /proc/self/stat.
class LinuxProcessStats : public ProcessStats {
 public:
  double CpuSeconds() const override;
  Memory MemoryUse() const override;
  double SecondsSinceStart() const override;

 private:
  // The "Name: value kB" lines of a /proc file; each field stays -1 when missing.
  struct Field {
    const char* name;
    long* value;
  };
  static void ReadKiB(const char* path, Field* fields, int count);
};

}  // namespace tl
