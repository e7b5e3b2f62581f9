/*
 * Turns marked-up text into coloured glyph quads. SetText flattens the string into characters that
 * each carry their tint and fixed width, so later steps see no markup. Measure breaks them into
 * lines and sizes the block; BestFit and Emit both go through it, and Emit then walks the lines it
 * left. Those lines are overwritten by each measuring, so they match only the last settings and
 * width used.
 */
#include "platform/ui/text_layout.h"

#include <algorithm>
#include <cmath>

#include "platform/read_number.h"
#include "platform/text_markup.h"

namespace tl {

bool TextLayout::ParseColor(std::string_view hex, Rgba* out) {
  return hex.starts_with('#') && ParseHexColor(hex, out);
}

void TextLayout::SetText(std::string_view text, bool richText) {
  m_chars.clear();
  m_colorStack.clear();
  float mspace = 0;
  bool mspaceEm = false;
  size_t i = 0;
  while (i < text.size()) {
    // Only a tag understood in full is skipped. Otherwise i stays at the '<', which is decoded
    // below as an ordinary character, so a<5 keeps all three.
    if (richText && text[i] == '<') {
      const size_t close = text.find('>', i);
      if (close != std::string_view::npos) {
        const std::string_view tag = text.substr(i + 1, close - i - 1);
        bool known = true;
        Rgba c;
        if (tag.starts_with("color=") && ParseColor(tag.substr(6), &c)) {
          m_colorStack.push_back(c);
        } else if (tag == "/color") {
          if (!m_colorStack.empty()) m_colorStack.pop_back();
        } else if (tag.starts_with("mspace=")) {
          std::string_view n = tag.substr(7);
          const bool em = n.ends_with("em");
          if (em) n.remove_suffix(2);
          float v = 0;
          known = ReadFloat(n, v) && v >= 0;
          if (known) {
            mspace = v;
            mspaceEm = em;
          }
        } else if (tag == "/mspace") {
          // Unlike colours, widths do not nest: closing an inner one returns to the glyphs' own
          // advances, not to the outer width.
          mspace = 0;
        } else {
          known = false;
        }
        if (known) {
          i = close + 1;
          continue;
        }
      }
    }
    const uint32_t cp = DecodeUtf8(text, i);
    const bool tinted = !m_colorStack.empty();
    m_chars.push_back({cp, tinted, tinted ? m_colorStack.back() : Rgba::white(), mspace, mspaceEm});
  }
}

void TextLayout::PlainText(std::string& out) const {
  out.clear();
  for (const Char& c : m_chars) AppendUtf8(out, c.codepoint);
}

// At pixel size 36 a width of 0.5em gives 18 pixels; a plain 20 at unit scale 1.5 gives 30. A
// character without a glyph takes no room unless its width is fixed.
float TextLayout::Advance(GlyphSource& font, const Char& c, const TextSettings& s) {
  if (c.mspace > 0) return c.mspaceEm ? c.mspace * float(s.pixelSize) : c.mspace * s.unitScale;
  const GlyphSource::Glyph* g = font.GetGlyph(c.codepoint, s.pixelSize);
  return g ? g->advance : 0;
}

// Greedy: a line ends at '\n', or before the word that would pass the width (or before the
// character, for a word wider than the whole line). The space at a break is dropped.
void TextLayout::BreakLines(GlyphSource& font, const TextSettings& s, float wrapWidth) {
  m_lines.clear();
  const bool wrap = s.wrap && wrapWidth > 0;
  size_t begin = 0, lastSpace = SIZE_MAX;
  float width = 0, widthAtSpace = 0;
  for (size_t i = 0; i < m_chars.size(); ++i) {
    const uint32_t cp = m_chars[i].codepoint;
    if (cp == '\n') {
      m_lines.push_back({begin, i, width});
      begin = i + 1;
      width = 0;
      lastSpace = SIZE_MAX;
      continue;
    }
    const float a = Advance(font, m_chars[i], s);
    if (cp == ' ') {
      lastSpace = i;
      // Taken before the space is added, so a line broken here does not count it.
      widthAtSpace = width;
    }
    // A space never forces a break and may hang past the edge; i > begin keeps at least one
    // character on a line. With characters 10 wide and a limit of 50, "ab cde" breaks at 'e': "ab"
    // closes at width 20, 'c' and 'd' are added up again as 20, and 'e' makes 30.
    if (wrap && cp != ' ' && width + a > wrapWidth && i > begin) {
      if (lastSpace != SIZE_MAX) {
        m_lines.push_back({begin, lastSpace, widthAtSpace});
        begin = lastSpace + 1;
        width = 0;
        for (size_t k = begin; k < i; ++k) width += Advance(font, m_chars[k], s);
      } else {
        m_lines.push_back({begin, i, width});
        begin = i;
        width = 0;
      }
      lastSpace = SIZE_MAX;
    }
    width += a;
  }
  // Runs for empty text too, which therefore measures one line high; a final '\n' likewise adds an
  // empty line.
  m_lines.push_back({begin, m_chars.size(), width});
}

Vec2 TextLayout::Measure(GlyphSource& font, const TextSettings& s, float wrapWidth) {
  BreakLines(font, s, wrapWidth);
  float widest = 0;
  for (const Line& l : m_lines) widest = std::max(widest, l.width);
  const float lineHeight = font.GetMetrics(s.pixelSize).lineHeight * s.lineSpacing;
  return {widest, lineHeight * float(m_lines.size())};
}

// A binary search, which takes it that once a size fails the larger ones fail too. For 10 to 40
// with 30 the largest that fits, it tries 25, 33, 29, 31, 30. The lines left behind belong to the
// last size tried, not to the one returned.
int TextLayout::BestFit(GlyphSource& font, TextSettings s, Vec2 box, int minSize, int maxSize) {
  minSize = std::max(1, minSize);
  maxSize = std::max(minSize, maxSize);
  int lo = minSize, hi = maxSize, best = minSize;
  while (lo <= hi) {
    const int mid = (lo + hi) / 2;
    s.pixelSize = mid;
    const Vec2 size = Measure(font, s, box.x);
    if (size.x <= box.x + 0.5f && size.y <= box.y + 0.5f) {
      best = mid;
      lo = mid + 1;
    } else {
      hi = mid - 1;
    }
  }
  return best;
}

void TextLayout::Emit(GlyphSource& font, const TextSettings& s, const RectF& box,
                      std::vector<UiVertex>& out) {
  // Measuring first rasterizes every glyph, so an atlas that grows on the way leaves no quad
  // of this text with stale texture coordinates.
  const Vec2 block = Measure(font, s, box.width);
  const GlyphSource::Metrics m = font.GetMetrics(s.pixelSize);
  const float lineHeight = m.lineHeight * s.lineSpacing;
  // Reads the alignment as a grid numbered row by row: 4 gives column 1 and row 1, centred both
  // ways.
  const int column = int(s.alignment) % 3, row = int(s.alignment) / 3;
  float top = box.yMax();
  if (row == 1) top -= (box.height - block.y) / 2;
  if (row == 2) top -= box.height - block.y;
  const float atlasW = float(std::max(1, font.atlas()->width()));
  const float atlasH = float(std::max(1, font.atlas()->height()));
  for (size_t li = 0; li < m_lines.size(); ++li) {
    const Line& line = m_lines[li];
    float x = box.x;
    if (column == 1) x += (box.width - line.width) / 2;
    if (column == 2) x += box.width - line.width;
    // Each line is rounded from the exact top, so rounding errors do not add up down the block.
    const float baseline = std::round(top - float(li) * lineHeight - m.ascender);
    for (size_t i = line.begin; i < line.end; ++i) {
      const Char& c = m_chars[i];
      const GlyphSource::Glyph* g = font.GetGlyph(c.codepoint, s.pixelSize);
      const float advance = Advance(font, c, s);
      if (g && g->width > 0) {
        // A glyph of fixed width is centred in its cell: advance 12 in a cell of 20 shifts it by
        // 4.
        const float offset = c.mspace > 0 ? (advance - g->advance) / 2 : 0;
        const float x0 = std::round(x + offset) + float(g->bearingX);
        const float y1 = baseline + float(g->bearingY);
        const RectF quad(x0, y1 - float(g->height), float(g->width), float(g->height));
        // Atlas rows run from the top, texture coordinate v from the bottom.
        const RectF uv(float(g->x) / atlasW, 1 - float(g->y + g->height) / atlasH,
                       float(g->width) / atlasW, float(g->height) / atlasH);
        Rgba col = c.tinted ? c.color : s.color;
        // A tint replaces the label's colour but keeps its alpha, so fading the label fades tinted
        // text as well.
        if (c.tinted) col.a *= s.color.a;
        Graphic::AddQuad(out, quad, uv, col);
      }
      x += advance;
    }
  }
}

}  // namespace tl
