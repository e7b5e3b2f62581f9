#pragma once

#include <cstdio>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace tl {

using AnalyticsValue = std::variant<std::string, int, float, bool>;
using AnalyticsParams = std::map<std::string, AnalyticsValue>;

// The analytics service: events stay on the device (a JSON-lines file in the data folder).
class Analytics {
 public:
  virtual ~Analytics() = default;
  virtual void ResumeInitialization() {}
  virtual void CustomEvent(const std::string& name, const AnalyticsParams& params) = 0;
  // Sends the queued events at once.
  virtual void Flush() {}
};

// One JSON object per line: {"event": name, "time": iso, "params": {...}}. The file is private
// to its user, and text values name files relative to its folder, the home folder as "~".
class JsonLinesAnalytics : public Analytics {
 public:
  explicit JsonLinesAnalytics(std::string path);
  ~JsonLinesAnalytics() override;
  void CustomEvent(const std::string& name, const AnalyticsParams& params) override;
  void Flush() override;
  const std::string& path() const { return m_path; }

 private:
  std::string m_path;
  std::string m_folder;  // the data folder the file is in
  std::FILE* m_file = nullptr;
};

// Keeps every event for tests to read.
class RecordingAnalytics : public Analytics {
 public:
  struct Event {
    std::string name;
    AnalyticsParams params;
  };
  void ResumeInitialization() override { ++resumed; }
  void CustomEvent(const std::string& name, const AnalyticsParams& params) override {
    events.push_back({name, params});
  }
  void Flush() override { ++flushes; }
  int CountOf(const std::string& name) const;

  std::vector<Event> events;
  int flushes = 0;
  int resumed = 0;
};

}  // namespace tl
