#pragma once

#include <cstdarg>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tl {

// Message types of the platform log, with the values crash reporting filters on.
enum class LogType { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

// The platform log. Every message goes to stderr (unless echo is off) and to every listener,
// which is how error messages become crash reports.
class Log {
 public:
  using Listener =
      std::function<void(std::string_view text, std::string_view stackTrace, LogType type)>;

  static void Info(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
  static void Warning(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
  static void Error(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
  static void Message(LogType type, std::string_view text, std::string_view stackTrace = {});

  // Returns a handle for Unsubscribe.
  static int Subscribe(Listener listener);
  static void Unsubscribe(int handle);
  // Tests that provoke errors on purpose switch the echo off to keep their output readable.
  static void SetEcho(bool on);

 private:
  static void Formatted(LogType type, const char* fmt, va_list args);
};

// Collects log messages while alive; tests use it to assert what was reported.
class LogCapture {
 public:
  struct Entry {
    LogType type;
    std::string text;
  };
  explicit LogCapture(bool echo = false);
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<Entry>& entries() const { return m_entries; }
  bool Contains(std::string_view fragment) const;
  int CountOf(LogType type) const;

 private:
  std::vector<Entry> m_entries;
  int m_handle;
};

}  // namespace tl
