/*
 * Turns guide-line definitions from a font into straight lines behind the glyph, and reads a line
 * type out of a definition's id. BuildGuideLines handles each path by itself: it checks the start
 * point and command, maps font coordinates through FontToGlyph and adds one line. A path that
 * fails is logged and left out, so the result can hold fewer lines than there are paths.
 */
#include "geometry/guide_lines.h"

#include <algorithm>
#include <cmath>

#include "geometry/invariant_number.h"
#include "platform/log.h"

namespace tl {

namespace {
constexpr int kQuoteMax = 40;
int QuoteLength(std::string_view s) {
  return int(std::min<size_t>(s.size(), kQuoteMax));
}
constexpr float kGuideHalfSpan = 20;

// Covers a missing token as well as a bad number, so callers can ask for an operand without
// checking the token count first.
bool Operand(const std::vector<std::string>& tokens, size_t i, float& out) {
  return i < tokens.size() && ParseInvariantFloat(tokens[i], out);
}
}  // namespace

std::optional<int> GuideLineType(std::string_view id, std::string_view guideName) {
  // An id shorter than the name fails here too, so the substr below never starts past the end. For
  // the name "guide", "guide2" gives 2, "guide-1" gives -1 and "guidex" gives none.
  if (id.substr(0, guideName.size()) != guideName) return std::nullopt;
  std::string_view rest = id.substr(guideName.size());
  if (rest.empty()) return 0;
  int type;
  if (!ParseInvariantInt(rest, type)) return std::nullopt;
  return type;
}

std::vector<Line> BuildGuideLines(const GlyphDef& guides, float zOffset, float firstLayerWeight,
                                  std::string_view source) {
  std::vector<Line> lines;
  lines.reserve(guides.m_paths.size());
  for (size_t p = 0; p < guides.m_paths.size(); ++p) {
    const std::vector<std::string>& tokens = guides.m_paths[p];
    float x0, y0;
    // The size test must precede the look at tokens[3], which is read again below as the command.
    if (!Operand(tokens, 1, x0) || !Operand(tokens, 2, y0) || tokens.size() < 4 ||
        tokens[3].empty()) {
      Log::Error("%.*s: guide lines '%.*s' path %zu: expected a move, x, y and a command; skipped",
                 int(source.size()), source.data(), QuoteLength(guides.m_id), guides.m_id.data(),
                 p + 1);
      continue;
    }
    Vec3 start = FontToGlyph(x0, y0, zOffset, kGuideLineZ);
    char command = tokens[3][0];
    if (command == 'H' || command == 'h') {
      // With a weight of 2, a height of 3 becomes 4 and -3 becomes -4, while a height of exactly 1
      // stays.
      float y = start.y;
      // Lines away from the mid line sit outside the stroke's ribbon, not under its centre.
      if (std::fabs(y) > 1) y += 0.5f * firstLayerWeight * (y > 0 ? 1.0f : -1.0f);
      lines.emplace_back(Vec3(-kGuideHalfSpan, y, kGuideLineZ),
                         Vec3(kGuideHalfSpan, y, kGuideLineZ));
    } else if (command == 'L' || command == 'V') {
      // V replaces y alone and so keeps x0; L replaces both. They stay in font units until
      // FontToGlyph maps them.
      float x = x0, y = 0;
      bool ok =
          command == 'L' ? Operand(tokens, 4, x) && Operand(tokens, 5, y) : Operand(tokens, 4, y);
      if (!ok) {
        Log::Error(
            "%.*s: guide lines '%.*s' path %zu token 4 '%.*s': missing or bad operand; "
            "skipped",
            int(source.size()), source.data(), QuoteLength(guides.m_id), guides.m_id.data(), p + 1,
            QuoteLength(tokens[3]), tokens[3].data());
        continue;
      }
      lines.emplace_back(start, FontToGlyph(x, y, zOffset, kGuideLineZ));
    } else {
      lines.emplace_back(start, start);
    }
  }
  return lines;
}

}  // namespace tl
