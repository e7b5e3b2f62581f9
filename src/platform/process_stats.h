#pragma once

#include <memory>

namespace tl {

// What the running process has used, for the statistics of a run. Each figure is negative
// where the system does not tell it; this base class tells none.
class ProcessStats {
 public:
  // Resident memory in KiB, told apart by who holds it.
  struct Memory {
    long resident = -1;
    // Pages no other process maps: what the process itself costs the system.
    long privateWritten = -1;  // heap, stacks, buffers: dirty, only swap can free them
    long privateClean = -1;    // file pages (library code) mapped by this process alone
    long shared = -1;          // pages other processes map too (shared libraries)
    long peakResident = -1;
  };

  virtual ~ProcessStats() = default;
  // The figures of the system the app was built for.
  static std::unique_ptr<ProcessStats> ForThisSystem();

  // CPU time, user and system, since the process started.
  virtual double CpuSeconds() const { return -1; }
  virtual Memory MemoryUse() const { return {}; }
  long ResidentKiB() const { return MemoryUse().resident; }
  long PeakResidentKiB() const { return MemoryUse().peakResident; }
  // Wall time since the process started (before main: loading its libraries counts).
  virtual double SecondsSinceStart() const { return -1; }
};

}  // namespace tl
