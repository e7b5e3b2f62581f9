/*
 * Sends each message to stderr and then to the subscribed listeners. The printf-style calls format
 * into a fixed buffer and end in Message, where echo and dispatch are decided. Listeners, the echo
 * switch and the dispatch flag live in one process-wide state, which LogCapture also uses through
 * Subscribe and SetEcho.
 */
#include "platform/log.h"

#include <cstdio>
#include <map>

namespace tl {

namespace {
struct LogState {
  std::map<int, Log::Listener> listeners;
  int next = 1;
  bool echo = true;
  bool dispatching = false;
};
// Built at first use, so logging from another file's static initialiser works.
LogState& State() {
  static LogState s;
  return s;
}
const char* TypeName(LogType t) {
  switch (t) {
    case LogType::Error:
      return "error";
    case LogType::Assert:
      return "assert";
    case LogType::Warning:
      return "warning";
    case LogType::Log:
      return "info";
    case LogType::Exception:
      return "exception";
  }
  return "?";
}
}  // namespace

void Log::Formatted(LogType type, const char* fmt, va_list args) {
  // Longer messages are cut to 2047 bytes plus the terminator.
  char buffer[2048];
  std::vsnprintf(buffer, sizeof buffer, fmt, args);
  Message(type, buffer);
}

void Log::Info(const char* fmt, ...) {
  va_list a;
  va_start(a, fmt);
  Formatted(LogType::Log, fmt, a);
  va_end(a);
}
void Log::Warning(const char* fmt, ...) {
  va_list a;
  va_start(a, fmt);
  Formatted(LogType::Warning, fmt, a);
  va_end(a);
}
void Log::Error(const char* fmt, ...) {
  va_list a;
  va_start(a, fmt);
  Formatted(LogType::Error, fmt, a);
  va_end(a);
}

void Log::Message(LogType type, std::string_view text, std::string_view stackTrace) {
  LogState& s = State();
  // The view need not end in a zero byte, so its length is passed along. Echo comes before the
  // dispatch check, so a message logged by a listener still reaches stderr.
  if (s.echo) std::fprintf(stderr, "[%s] %.*s\n", TypeName(type), int(text.size()), text.data());
  // A listener that logs must not recurse into itself.
  if (s.dispatching) return;
  s.dispatching = true;
  // Iterates over a copy, so a listener may subscribe or unsubscribe during the call; the change
  // counts from the next message.
  auto listeners = s.listeners;
  for (auto& [handle, listener] : listeners) listener(text, stackTrace, type);
  s.dispatching = false;
}

int Log::Subscribe(Listener listener) {
  LogState& s = State();
  // Handles rise from 1 and are not reused; the map's order therefore calls listeners in the order
  // they subscribed.
  int h = s.next++;
  s.listeners.emplace(h, std::move(listener));
  return h;
}

void Log::Unsubscribe(int handle) {
  State().listeners.erase(handle);
}
void Log::SetEcho(bool on) {
  State().echo = on;
}

LogCapture::LogCapture(bool echo) {
  Log::SetEcho(echo);
  m_handle = Log::Subscribe([this](std::string_view text, std::string_view, LogType type) {
    m_entries.push_back({type, std::string(text)});
  });
}

LogCapture::~LogCapture() {
  Log::Unsubscribe(m_handle);
  // Turns echo on whatever it was before the capture.
  Log::SetEcho(true);
}

bool LogCapture::Contains(std::string_view fragment) const {
  for (auto& e : m_entries)
    if (e.text.find(fragment) != std::string::npos) return true;
  return false;
}

int LogCapture::CountOf(LogType type) const {
  int n = 0;
  for (auto& e : m_entries) n += e.type == type;
  return n;
}

}  // namespace tl
