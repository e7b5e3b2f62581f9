#pragma once

#include <string>
#include <string_view>

#include "platform/date_time.h"
#include "platform/log.h"

namespace tl {

// Forwards error, assertion and exception messages of the platform log as analytics reports,
// at most one every m_ReportCooldownMinutes, so a fault that repeats every frame sends one
// report and not thousands.
class DebugHelper {
 public:
  static inline float m_ReportCooldownMinutes = 5;
  // The smallest date, so that the first report always passes.
  static inline DateTime m_LastReportTime = DateTime::MinValue();

  // Subscribes HandleCrashReport to the log; a second call changes nothing.
  static void InitializeCrashReports();
  // Ends the subscription (tests and shutdown of a test platform).
  static void StopCrashReports();

  static void HandleCrashReport(std::string_view logString, std::string_view stackTrace,
                                LogType type);
  // Sends "v" + the app's version + ": " + report as the event "appReport", cut into at most
  // five pieces of 90 characters under "text", "text1" .. "text4", and flushes the queue.
  static void SendCrashReport(std::string_view report);

 private:
  static inline int s_subscription = 0;
};

}  // namespace tl
