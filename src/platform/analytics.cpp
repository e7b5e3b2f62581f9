#include "platform/analytics.h"

#include <nlohmann/json.hpp>

#include "platform/date_time.h"
#include "platform/log.h"

namespace tl {

JsonLinesAnalytics::JsonLinesAnalytics(std::string path) : m_path(std::move(path)) {}

JsonLinesAnalytics::~JsonLinesAnalytics() {
  if (m_file) std::fclose(m_file);
}

void JsonLinesAnalytics::CustomEvent(const std::string& name, const AnalyticsParams& params) {
  if (!m_file) {
    m_file = std::fopen(m_path.c_str(), "a");
    if (!m_file) {
      Log::Warning("Cannot open the analytics file %s", m_path.c_str());
      return;
    }
  }
  nlohmann::json p = nlohmann::json::object();
  for (auto& entry : params) {
    const std::string& key = entry.first;
    std::visit([&](auto& v) { p[key] = v; }, entry.second);
  }
  nlohmann::json line = {{"event", name}, {"time", DateTime::Now().ToIsoString()}, {"params", p}};
  std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  std::fprintf(m_file, "%s\n", text.c_str());
}

void JsonLinesAnalytics::Flush() {
  if (m_file) std::fflush(m_file);
}

int RecordingAnalytics::CountOf(const std::string& name) const {
  int n = 0;
  for (auto& e : events) n += e.name == name;
  return n;
}

}  // namespace tl
