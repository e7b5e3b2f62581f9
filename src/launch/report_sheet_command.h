#pragma once

#include <string>

namespace tl {

struct AppOptions;

// `--report-sheet PROFILE -o FILE`: once the app's scene has started, draws the report of the
// profile (a slot 0-2 or the name shown for it) into the file, with the app's text font.
class ReportSheetCommand {
 public:
  // False with the reason in *error: no controller, no such profile, or the file not written.
  static bool Run(const AppOptions& o, std::string* error);
  // The slot of PROFILE: "0".."2", or the slot whose shown name it is; -1 when none.
  static int FindProfile(const std::string& profile);
};

}  // namespace tl
