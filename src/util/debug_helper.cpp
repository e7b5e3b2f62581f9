/*
 * Turns failure messages from the log into analytics events. The log calls HandleCrashReport,
 * which filters by type and time and joins the message to its stack trace; SendCrashReport then
 * adds the version, cuts the text into keyed pieces and flushes.
 */
#include "util/debug_helper.h"

#include "platform/analytics.h"
#include "platform/platform.h"
#include "platform/time.h"

namespace tl {

namespace {
constexpr size_t kPieceLength = 90;
constexpr int kMaxPieces = 5;
const char* const kPieceKeys[kMaxPieces] = {"text", "text1", "text2", "text3", "text4"};

// Bytes of the first `chars` characters of UTF-8 text, so a piece never ends inside a
// character and the analytics file stays valid UTF-8.
size_t PrefixBytes(std::string_view text, size_t chars) {
  size_t i = 0;
  while (i < text.size() && chars > 0) {
    // Steps over a character's first byte, and the loop below over its continuation bytes
    // (10xxxxxx): for "é1" and one character the result is 2.
    ++i;
    while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) ++i;
    --chars;
  }
  return i;
}
}  // namespace

void DebugHelper::InitializeCrashReports() {
  if (s_subscription) return;
  s_subscription = Log::Subscribe(&DebugHelper::HandleCrashReport);
}

void DebugHelper::StopCrashReports() {
  if (!s_subscription) return;
  Log::Unsubscribe(s_subscription);
  s_subscription = 0;
}

void DebugHelper::HandleCrashReport(std::string_view logString, std::string_view stackTrace,
                                    LogType type) {
  if (type != LogType::Error && type != LogType::Assert && type != LogType::Exception) return;
  DateTime now = Time::Now();
  if (now.TotalMinutesSince(m_LastReportTime) < double(m_ReportCooldownMinutes)) return;
  // Set before sending, so an error logged during the send falls within the cooldown and does not
  // start another report.
  m_LastReportTime = now;
  std::string report;
  report.reserve(logString.size() + 2 + stackTrace.size());
  report.append(logString).append(": ").append(stackTrace);
  SendCrashReport(report);
}

void DebugHelper::SendCrashReport(std::string_view report) {
  if (!Platform::Installed() || !Platform::Get().analytics) return;
  std::string s = "v" TRACELING_VERSION ": ";
  s.append(report);
  AnalyticsParams params;
  std::string_view rest = s;
  // Text past 5 x 90 = 450 characters, version prefix included, is dropped; 200 characters make
  // pieces of 90, 90 and 20.
  for (int piece = 0; piece < kMaxPieces && !rest.empty(); ++piece) {
    size_t bytes = PrefixBytes(rest, kPieceLength);
    params[kPieceKeys[piece]] = std::string(rest.substr(0, bytes));
    rest.remove_prefix(bytes);
  }
  Analytics& analytics = *Platform::Get().analytics;
  analytics.CustomEvent("appReport", params);
  analytics.Flush();
}

}  // namespace tl
