/*
 * Reads glyph definitions from SVG text. Load fetches the text and hands it to Parse, which walks
 * the XML tree and gives each "g" element to ReadGroup. ReadGroup splits every path into tokens
 * and runs ScanGlyphPath without a stroke, purely as a check, so a group is stored only when all
 * its paths pass. Given a stroke, the same scan builds the segments, which keeps checking and
 * building on one grammar.
 */
#include "geometry/svg.h"

#include <algorithm>
#include <cstring>
#include <pugixml.hpp>
#include <utility>

#include "geometry/invariant_number.h"
#include "geometry/stroke_path.h"
#include "platform/log.h"
#include "platform/platform.h"
#include "platform/resource_store.h"

namespace tl {

namespace {

// Tokens and ids come from outside; keep messages short whatever they hold.
constexpr int kQuoteMax = 40;

// Returns int because the precision in "%.*s" must be one; a token of 100 bytes prints its first
// 40.
int QuoteLength(std::string_view s) {
  return int(std::min<size_t>(s.size(), kQuoteMax));
}

// Line numbers for messages. Problems are met in document order, so counting goes on from
// the last one instead of from the start each time.
class LineCounter {
 public:
  // Holds only a view, so the text must outlive the counter.
  explicit LineCounter(std::string_view text) : m_text(text) {}
  size_t LineOf(ptrdiff_t offset) {
    if (offset < 0) return 0;
    size_t end = std::min<size_t>(size_t(offset), m_text.size());
    if (end < m_offset) m_offset = 0, m_line = 1;
    for (; m_offset < end; ++m_offset) m_line += m_text[m_offset] == '\n';
    return m_line;
  }

 private:
  std::string_view m_text;
  size_t m_offset = 0;
  size_t m_line = 1;
};

// Checks the index itself, so callers may ask for i + 1 or i + 2 without looking at the size
// first.
bool Number(const std::vector<std::string>& tokens, size_t i, float& out, PathProblem* problem) {
  if (i >= tokens.size()) {
    if (problem) *problem = {i, "missing operand"};
    return false;
  }
  if (!ParseInvariantFloat(tokens[i], out)) {
    if (problem) *problem = {i, "operand is not a number"};
    return false;
  }
  return true;
}

// Reads one "g" element; false when the group breaks the format (already logged).
bool ReadGroup(const pugi::xml_node& group, LineCounter& lines, std::string_view source,
               GlyphDef& def) {
  pugi::xml_attribute id = group.attribute("id");
  if (!id) {
    Log::Error("%.*s:%zu: glyph group without an \"id\"; skipped", int(source.size()),
               source.data(), lines.LineOf(group.offset_debug()));
    return false;
  }
  def.m_id = id.value();
  size_t pathIndex = 0;
  for (pugi::xml_node child : group.children()) {
    // Only direct "path" children count towards this glyph; those inside a nested "g" belong to
    // that group, which Parse visits separately.
    if (child.type() != pugi::node_element || std::strcmp(child.name(), "path") != 0) continue;
    ++pathIndex;
    pugi::xml_attribute d = child.attribute("d");
    if (!d) {
      Log::Error("%.*s:%zu: glyph '%.*s' path %zu has no \"d\"; glyph skipped", int(source.size()),
                 source.data(), lines.LineOf(child.offset_debug()), QuoteLength(def.m_id),
                 def.m_id.data(), pathIndex);
      return false;
    }
    std::vector<std::string> tokens = TokenizePath(d.value());
    PathProblem problem;
    if (ScanGlyphPath(tokens, 0, nullptr, &problem) < 0) {
      // A missing operand's index lies past the last token, so there is nothing to quote: "M 3"
      // has two tokens and reports index 2.
      std::string_view token = problem.token < tokens.size()
                                   ? std::string_view(tokens[problem.token])
                                   : std::string_view("");
      Log::Error("%.*s:%zu: glyph '%.*s' path %zu token %zu '%.*s': %s; glyph skipped",
                 int(source.size()), source.data(), lines.LineOf(child.offset_debug()),
                 QuoteLength(def.m_id), def.m_id.data(), pathIndex, problem.token + 1,
                 QuoteLength(token), token.data(), problem.what);
      return false;
    }
    def.m_paths.push_back(std::move(tokens));
  }
  return true;
}

}  // namespace

std::vector<std::string> TokenizePath(std::string_view d) {
  std::vector<std::string> tokens;
  // The reserved size is exact: "M 1,2" has two separators and gives three tokens.
  tokens.reserve(
      1 + size_t(std::count_if(d.begin(), d.end(), [](char c) { return c == ' ' || c == ','; })));
  size_t start = 0;
  // Running to i == d.size() emits the last token. Empty text, or a separator at the very end,
  // therefore yields an empty token, which ScanGlyphPath rejects.
  for (size_t i = 0; i <= d.size(); ++i) {
    if (i == d.size() || d[i] == ' ' || d[i] == ',') {
      tokens.emplace_back(d.substr(start, i - start));
      start = i + 1;
    }
  }
  return tokens;
}

int ScanGlyphPath(const std::vector<std::string>& tokens, float zOffset, StrokePath* stroke,
                  PathProblem* problem) {
  int segments = 0;
  size_t n = tokens.size();
  // Empty tokens are ruled out first, because the code below reads character 0 of tokens without
  // checking, and so that nothing is added to the stroke before this test has passed.
  for (size_t i = 0; i < n; ++i) {
    if (tokens[i].empty()) {
      if (problem) *problem = {i, "empty token (two separators in a row)"};
      return -1;
    }
  }
  size_t i = 0;
  while (i < n) {
    float c[6];
    // The first character alone picks the command, so letter and number must be separate tokens:
    // "M10" counts as M, and its operands are the two tokens after it.
    switch (tokens[i][0]) {
      case 'M':
        if (!Number(tokens, i + 1, c[0], problem) || !Number(tokens, i + 2, c[1], problem)) {
          return -1;
        }
        // Guards the look at tokens[i + 3] below.
        if (i + 3 >= n) {
          if (problem) *problem = {i, "move-to needs a token after its operands"};
          return -1;
        }
        if (stroke) stroke->MoveTo(FontToGlyph(c[0], c[1], zOffset));
        // The Z is not consumed here; the default case steps over it on the next round.
        if (tokens[i + 3][0] == 'Z') {
          if (stroke) stroke->AddPoint();
          ++segments;
        }
        i += 3;
        break;
      case 'L':
        if (!Number(tokens, i + 1, c[0], problem) || !Number(tokens, i + 2, c[1], problem)) {
          return -1;
        }
        if (stroke) stroke->AddLine(FontToGlyph(c[0], c[1], zOffset));
        ++segments;
        i += 3;
        break;
      case 'H':
        if (!Number(tokens, i + 1, c[0], problem)) return -1;
        // The y of 0 is a filler: AddLineH uses only x and keeps the pen's height. V fills in x
        // the same way.
        if (stroke) stroke->AddLineH(FontToGlyph(c[0], 0, zOffset));
        ++segments;
        i += 2;
        break;
      case 'V':
        if (!Number(tokens, i + 1, c[0], problem)) return -1;
        if (stroke) stroke->AddLineV(FontToGlyph(0, c[0], zOffset));
        ++segments;
        i += 2;
        break;
      case 'C':
        for (size_t k = 0; k < 6; ++k) {
          if (!Number(tokens, i + 1 + k, c[k], problem)) return -1;
        }
        if (stroke) {
          stroke->AddCubicBezier(FontToGlyph(c[0], c[1], zOffset), FontToGlyph(c[2], c[3], zOffset),
                                 FontToGlyph(c[4], c[5], zOffset));
        }
        ++segments;
        // The operands left unread are numbers, which the scan passes over.
        i += 3;
        break;
      default:
        ++i;
        break;
    }
  }
  return segments;
}

std::shared_ptr<SVG> SVG::Load(std::string_view path) {
  // A missing platform or resource store is answered like a missing resource, with null.
  if (!Platform::Installed() || !Platform::Get().resources) return nullptr;
  std::optional<std::string> text = Platform::Get().resources->LoadText(path);
  if (!text) return nullptr;
  return Parse(*text, path);
}

std::shared_ptr<SVG> SVG::Parse(std::string_view text, std::string_view source) {
  // load_buffer works on its own copy of the text, and the document dies with this call, so
  // whatever the font keeps is copied into strings.
  pugi::xml_document doc;
  pugi::xml_parse_result result = doc.load_buffer(text.data(), text.size());
  if (!result) {
    Log::Error("%.*s:%zu: not a well-formed font: %s (offset %td)", int(source.size()),
               source.data(), LineCounter(text).LineOf(result.offset), result.description(),
               result.offset);
    return nullptr;
  }
  auto font = std::make_shared<SVG>();
  font->m_source = source;
  LineCounter lines(text);
  // Depth first, in document order, without recursion: nesting depth is the file's to choose.
  pugi::xml_node node = doc.first_child();
  while (node) {
    if (node.type() == pugi::node_element && std::strcmp(node.name(), "g") == 0) {
      GlyphDef def;
      // A rejected group loses its whole definition, including paths already read, but the walk
      // still goes down into its children.
      if (ReadGroup(node, lines, source, def)) font->m_glyphs.push_back(std::move(def));
    }
    if (node.first_child()) {
      node = node.first_child();
      continue;
    }
    while (node && !node.next_sibling()) node = node.parent();
    // The climb stops at an ancestor with a next sibling; above the document parent() gives a null
    // node, which ends both loops.
    if (node) node = node.next_sibling();
  }
  return font;
}

// The result points into m_glyphs, so adding or removing glyphs can leave it dangling.
const GlyphDef* SVG::FindGlyph(std::string_view id) const {
  for (const GlyphDef& def : m_glyphs) {
    if (def.m_id == id) return &def;
  }
  return nullptr;
}

GlyphDef* SVG::FindGlyph(std::string_view id) {
  return const_cast<GlyphDef*>(std::as_const(*this).FindGlyph(id));
}

}  // namespace tl
