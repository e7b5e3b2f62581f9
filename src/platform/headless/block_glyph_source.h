#pragma once

#include "platform/glyph_source.h"

namespace tl {

// A font for headless layout: every character but the space a solid box half the pixel size
// wide, so text measures the same on every machine without a font file.
class BlockGlyphSource : public GlyphSource {
 public:
  BlockGlyphSource();
  const Glyph* GetGlyph(uint32_t codepoint, int pixelSize) override;
  Metrics GetMetrics(int pixelSize) override;
  const std::shared_ptr<Texture>& atlas() const override { return m_atlas; }

 private:
  std::shared_ptr<Texture> m_atlas;
  Glyph m_glyph;  // the last one asked for; valid until the next call
};

}  // namespace tl
