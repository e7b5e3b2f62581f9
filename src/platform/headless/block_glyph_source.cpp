/*
 * Works out glyph sizes and metrics from the pixel size alone, over a small all-white texture.
 */
#include "platform/headless/block_glyph_source.h"

#include <algorithm>

namespace tl {

BlockGlyphSource::BlockGlyphSource() : m_atlas(std::make_shared<Texture>(4, 4)) {
  std::fill(m_atlas->pixels().begin(), m_atlas->pixels().end(), uint8_t(255));
  m_atlas->setName("block glyphs");
}

const GlyphSource::Glyph* BlockGlyphSource::GetGlyph(uint32_t codepoint, int pixelSize) {
  const int size = std::max(1, pixelSize);
  m_glyph = Glyph();
  // At 20 pixels a letter advances 10 with a box 8 wide and 14 high; a space advances the same
  // with an empty box.
  m_glyph.advance = float(size) / 2;
  if (codepoint != ' ') {
    m_glyph.x = m_glyph.y = 1;
    // Size 4 would give a width of 0, so it is raised to 1.
    m_glyph.width = std::max(1, size / 2 - 2);
    m_glyph.height = std::max(1, size * 7 / 10);
    m_glyph.bearingX = 1;
    m_glyph.bearingY = m_glyph.height;
  }
  return &m_glyph;
}

GlyphSource::Metrics BlockGlyphSource::GetMetrics(int pixelSize) {
  const float s = float(std::max(1, pixelSize));
  return {s * 0.8f, -s * 0.2f, s * 1.2f};
}

}  // namespace tl
