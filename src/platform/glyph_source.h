#pragma once

#include <cstdint>
#include <memory>

#include "platform/texture.h"

namespace tl {

// Glyphs in an atlas texture (white, coverage in alpha; rows from the top like every texture),
// by code point and pixel size: what text layout needs of a font.
class GlyphSource {
 public:
  struct Glyph {
    int x = 0, y = 0, width = 0, height = 0;  // atlas pixels, origin top left
    int bearingX = 0, bearingY = 0;           // pen to the bitmap's top left, y upwards
    float advance = 0;
  };
  struct Metrics {
    float ascender = 0, descender = 0, lineHeight = 0;  // pixels; descender is negative
  };
  virtual ~GlyphSource() = default;
  // None for a character the font cannot draw even as its missing-glyph box.
  virtual const Glyph* GetGlyph(uint32_t codepoint, int pixelSize) = 0;
  virtual Metrics GetMetrics(int pixelSize) = 0;
  virtual const std::shared_ptr<Texture>& atlas() const = 0;
};

}  // namespace tl
