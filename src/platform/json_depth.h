#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tl {

// How deeply a JSON text nests its arrays and objects, read before the text is parsed: a
// reader that recurses over the values, or a library that does, stops at a bound instead of
// running out of stack. The scan follows the parser's grammar for strings and comments, so a
// bracket inside either does not count.
class JsonDepth {
 public:
  // As deep as any file of the app goes, with room to spare (scenes reach 10).
  static constexpr int kMax = 64;

  // Empty when the text nests at most `limit` levels; otherwise where it first goes deeper, as
  // "values nested too deeply (more than 64 levels) at line 3, column 17".
  static std::optional<std::string> Check(std::string_view text, int limit = kMax);
};

}  // namespace tl
