#pragma once

#include "platform/process_stats.h"

namespace tl {

// The figures from getrusage and /proc/self/status.
class LinuxProcessStats : public ProcessStats {
 public:
  double CpuSeconds() const override;
  long ResidentKiB() const override { return StatusKiB("VmRSS"); }
  long PeakResidentKiB() const override { return StatusKiB("VmHWM"); }

 private:
  // A "Name: value kB" line of /proc/self/status; -1 when it cannot be read.
  static long StatusKiB(const char* field);
};

}  // namespace tl
