#pragma once

#include <memory>

namespace tl {

// What the running process has used, for the statistics of a run. Each figure is negative
// where the system does not tell it; this base class tells none.
class ProcessStats {
 public:
  virtual ~ProcessStats() = default;
  // The figures of the system the app was built for.
  static std::unique_ptr<ProcessStats> ForThisSystem();

  // CPU time, user and system, since the process started.
  virtual double CpuSeconds() const { return -1; }
  // Resident memory now and at its peak.
  virtual long ResidentKiB() const { return -1; }
  virtual long PeakResidentKiB() const { return -1; }
};

}  // namespace tl
