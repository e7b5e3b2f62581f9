#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "persistence/kept_trace.h"
#include "platform/math.h"

namespace tl {

class SceneController;

// What a parents' report sheet shows of one profile, gathered from the controller, the save
// data and the kept traces, so that the sheet itself is plain layout and drawing.
struct ReportSheetInput {
  static constexpr int kWeeks = 5;  // the bars cover the last 30 days and a little more

  struct Level {
    std::string name;
    Rgba color;
  };
  struct Glyph {
    std::string id;
    int level = -1;  // progression level index; -1: never practised
    int maxStars = 5;
    std::vector<std::vector<Vec2>> model;  // the font's strokes as lines, glyph-local units
    Vec2 low, high;                        // the model's box
    std::optional<KeptTrace> best;
    int32_t lastDay = 0;  // 0: never practised
  };
  struct Set {
    std::string title;
    std::vector<Glyph> glyphs;
    std::array<int, kWeeks> tracesPerWeek{};  // oldest week first; the last ends today
  };

  std::string childName;
  int32_t today = 0;  // local day number
  std::vector<Level> levels;
  std::vector<Set> sets;
  // The sheet's own words, in the selected language.
  std::string notYetText = "not yet", weeksText = "Traces per week";

  // The sheet of the profile slot 0..2; none when the slot holds no profile.
  static std::optional<ReportSheetInput> FromController(SceneController& c, int profile);
  // "2027-01-04" for a local day number.
  static std::string DateText(int32_t day);
  static int32_t Today();
};

}  // namespace tl
