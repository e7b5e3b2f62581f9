/*
 * Builds the strokes of a glyph from its font paths and puts them into writing order.
 * LoadLetterStrokes scans each path into a stroke, grows the shared bounds, and gives up on the
 * whole glyph at the first bad path. Once all paths are read, ParseFormationRule checks the rule
 * against the number of strokes and ApplyFormationRule reorders, reverses and drops strokes by it.
 * A glyph without a rule keeps its path order silently; one with an invalid rule keeps it with a
 * warning.
 */
#include "geometry/letter_strokes.h"

#include <algorithm>
#include <cstdlib>

#include "geometry/invariant_number.h"
#include "platform/log.h"

namespace tl {

namespace {
constexpr int kQuoteMax = 40;
int QuoteLength(std::string_view s) {
  return int(std::min<size_t>(s.size(), kQuoteMax));
}
}  // namespace

LetterStrokes LoadLetterStrokes(const GlyphDef& glyph, float zOffset,
                                std::string_view letterFormation, std::string_view source) {
  LetterStrokes result;
  result.bounds = Aabb({0, 0, 0}, {0, 0, 0});
  result.strokes.reserve(glyph.m_paths.size());
  for (size_t p = 0; p < glyph.m_paths.size(); ++p) {
    const std::vector<std::string>& tokens = glyph.m_paths[p];
    auto stroke = std::make_unique<StrokePath>();
    // Every segment starts at a command token; a few more (a skipped Z) cost nothing.
    stroke->ReserveCurves(
        size_t(std::count_if(tokens.begin(), tokens.end(), [](const std::string& t) {
          return !t.empty() && std::string_view("MLHVC").find(t[0]) != std::string_view::npos;
        })));
    PathProblem problem;
    int segments = ScanGlyphPath(tokens, zOffset, stroke.get(), &problem);
    if (segments <= 0) {
      // The reported position can lie past the last token, so it is checked before use and an
      // empty text is quoted instead.
      std::string_view token = problem.token < tokens.size()
                                   ? std::string_view(tokens[problem.token])
                                   : std::string_view("");
      if (segments < 0) {
        Log::Error("%.*s: glyph '%.*s' path %zu token %zu '%.*s': %s; glyph skipped",
                   int(source.size()), source.data(), QuoteLength(glyph.m_id), glyph.m_id.data(),
                   p + 1, problem.token + 1, QuoteLength(token), token.data(), problem.what);
      } else {
        Log::Error("%.*s: glyph '%.*s' path %zu has no segment; glyph skipped", int(source.size()),
                   source.data(), QuoteLength(glyph.m_id), glyph.m_id.data(), p + 1);
      }
      // Strokes from earlier paths are discarded as well, so a caller never gets part of a glyph.
      result.strokes.clear();
      result.bounds = Aabb({0, 0, 0}, {0, 0, 0});
      result.ok = false;
      return result;
    }
    // Must happen before the rule is applied, since the rule may drop this stroke and the bounds
    // still have to cover it.
    stroke->AddToBounds(result.bounds);
    result.strokes.push_back(std::move(stroke));
  }

  auto rule = glyph.m_rules.find(letterFormation);
  if (rule != glyph.m_rules.end()) {
    if (auto entries = ParseFormationRule(rule->second, result.strokes.size())) {
      ApplyFormationRule(result.strokes, *entries);
    } else {
      Log::Warning("%.*s: glyph '%.*s' has an invalid rule for '%.*s'; path order kept",
                   int(source.size()), source.data(), QuoteLength(glyph.m_id), glyph.m_id.data(),
                   QuoteLength(letterFormation), letterFormation.data());
    }
  }
  return result;
}

// With three strokes, {"2", "-1"} is valid and leaves stroke 3 out, {"4"} is beyond the count, and
// {"1", "-1"} names stroke 1 twice. One bad cell rejects the whole rule; no partial result is
// returned.
std::optional<std::vector<int>> ParseFormationRule(const std::vector<std::string>& rule,
                                                   size_t strokeCount) {
  if (rule.empty()) return std::nullopt;
  std::vector<int> entries;
  entries.reserve(rule.size());
  std::vector<bool> listed(strokeCount, false);
  for (const std::string& cell : rule) {
    int k;
    if (!ParseInvariantInt(cell, k) || k == 0) return std::nullopt;
    // |k| computed wide: -INT_MIN does not fit an int.
    long long index = std::llabs(static_cast<long long>(k));
    // The index is at least 1 here because 0 was refused above, so index - 1 below cannot wrap.
    if (static_cast<unsigned long long>(index) > strokeCount) return std::nullopt;
    if (listed[size_t(index - 1)]) return std::nullopt;
    listed[size_t(index - 1)] = true;
    entries.push_back(k);
  }
  return entries;
}

// For strokes A, B, C and entries {3, -1} the result is C, then A reversed; B is destroyed when
// the new list replaces the old.
void ApplyFormationRule(std::vector<std::unique_ptr<StrokePath>>& strokes,
                        const std::vector<int>& entries) {
  std::vector<std::unique_ptr<StrokePath>> ordered;
  ordered.reserve(entries.size());
  for (int k : entries) {
    size_t index = size_t(std::llabs(static_cast<long long>(k))) - 1;
    // A stroke already moved out is null, so a repeated entry is skipped rather than dereferenced.
    // An entry of 0 would wrap to a huge index and be skipped too.
    if (index >= strokes.size() || !strokes[index]) continue;
    std::unique_ptr<StrokePath> stroke = std::move(strokes[index]);
    if (k < 0) stroke->Reverse();
    ordered.push_back(std::move(stroke));
  }
  strokes = std::move(ordered);
}

}  // namespace tl
