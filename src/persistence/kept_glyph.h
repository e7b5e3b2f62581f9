#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "persistence/kept_trace.h"

namespace tl {

// What the report keeps of one glyph of one profile.
struct KeptGlyph {
  std::string id;
  std::optional<KeptTrace> best;    // the most stars, then the highest real score
  std::optional<KeptTrace> latest;  // the last trace finished
  // (day, traces finished that day), oldest first, one entry per day practised.
  std::vector<std::pair<int32_t, uint16_t>> days;

  int32_t lastDay() const { return days.empty() ? 0 : days.back().first; }
  friend bool operator==(const KeptGlyph&, const KeptGlyph&) = default;
};

}  // namespace tl
