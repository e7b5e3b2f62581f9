#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/debug_overlay.h"
#include "platform/glyph_source.h"
#include "platform/math.h"
#include "platform/ui/graphic.h"

namespace tl {

// How a label's text is laid out in its rectangle. Sizes are pixels.
struct TextSettings {
  int pixelSize = 36;
  Rgba color = Rgba::white();
  TextAnchor alignment = TextAnchor::MiddleCenter;
  bool wrap = true;  // break lines between words to fit the width
  float lineSpacing = 1;
  // Pixels per unit of <mspace=N> (the canvas's scale).
  float unitScale = 1;
};

// Lays out one text with the markup <color=#RRGGBB[AA]>...</color> and <mspace=N>...</mspace>
// (every character N units wide, or N em with "em"). An unknown or malformed tag is shown as
// it is written. The buffers are reused, so laying out steady text allocates nothing.
class TextLayout {
 public:
  // Parses the markup; call when the text changes.
  void SetText(std::string_view text, bool richText);
  // The size of the laid-out block; with wrap, lines break to fit wrapWidth.
  Vec2 Measure(GlyphSource& font, const TextSettings& s, float wrapWidth);
  // The largest pixel size in [minSize, maxSize] whose block fits the box (minSize when none
  // does).
  int BestFit(GlyphSource& font, TextSettings s, Vec2 box, int minSize, int maxSize);
  // Appends the glyph quads, laid out in the box (screen pixels, origin bottom left).
  void Emit(GlyphSource& font, const TextSettings& s, const RectF& box, std::vector<UiVertex>& out);

  // Text without markup: what a reader of the screen sees.
  void PlainText(std::string& out) const;
  // "#RRGGBB" or "#RRGGBBAA".
  static bool ParseColor(std::string_view hex, Rgba* out);

 private:
  struct Char {
    uint32_t codepoint;
    bool tinted;
    Rgba color;
    float mspace;  // 0: the glyph's own advance
    bool mspaceEm;
  };
  struct Line {
    size_t begin, end;
    float width;
  };
  float Advance(GlyphSource& font, const Char& c, const TextSettings& s);
  void BreakLines(GlyphSource& font, const TextSettings& s, float wrapWidth);

  std::vector<Char> m_chars;
  std::vector<Line> m_lines;
  std::vector<Rgba> m_colorStack;
};

}  // namespace tl
