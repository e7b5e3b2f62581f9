/*
 * Appends each event as one line of JSON to a file that the first event opens and the destructor
 * closes. Between events, text may wait in the stdio buffer until Flush. The recording variant
 * keeps events in memory and counts them by name.
 */
#include "platform/analytics.h"

#include <type_traits>

#include <nlohmann/json.hpp>

#include "platform/date_time.h"
#include "platform/log.h"
#include "platform/private_files.h"

namespace tl {

JsonLinesAnalytics::JsonLinesAnalytics(std::string path) : m_path(std::move(path)) {
  size_t slash = m_path.find_last_of('/');
  // "data/a.log" gives "data"; a path without a slash gives an empty folder.
  m_folder = slash == std::string::npos ? std::string() : m_path.substr(0, slash);
}

JsonLinesAnalytics::~JsonLinesAnalytics() {
  if (m_file) std::fclose(m_file);
}

void JsonLinesAnalytics::CustomEvent(const std::string& name, const AnalyticsParams& params) {
  if (!m_file) {
    // A failed open drops this event but leaves m_file null, so the next event tries again.
    m_file = PrivateFiles::OpenForAppend(m_path);
    if (!m_file) {
      Log::Warning("Cannot open the analytics file %s",
                   PrivateFiles::ForLog(m_path, m_folder).c_str());
      return;
    }
  }
  nlohmann::json p = nlohmann::json::object();
  for (auto& entry : params) {
    const std::string& key = entry.first;
    std::visit(
        [&](auto& v) {
          // Reports quote log lines, which may name files: never the home folder.
          if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::string>)
            p[key] = PrivateFiles::HidePaths(v, m_folder);
          else
            p[key] = v;
        },
        entry.second);
  }
  nlohmann::json line = {{"event", name}, {"time", DateTime::Now().ToIsoString()}, {"params", p}};
  // Indent -1 keeps the object on one line; with the replace handler, invalid UTF-8 becomes U+FFFD
  // instead of making dump throw.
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
