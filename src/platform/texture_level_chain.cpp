/*
 * Builds level 0 flipped and premultiplied in one buffer, then halves it step by step into a
 * second, raising the level count only after the texels it covers; refused input leaves the count
 * at zero, so ForEach visits nothing.
 */
#include "platform/texture_level_chain.h"

#include <utility>

namespace tl {

void TextureLevelChain::Make(const uint8_t* src, int w, int h, bool mipmaps) {
  m_levels = 0;
  m_smaller.clear();
  if (w <= 0 || h <= 0) return;
  m_width = w;
  m_height = h;
  m_base.resize(size_t(w) * size_t(h) * 4);
  TextureLevels::FlipPremultiplied(src, w, h, m_base.data());
  m_levels = 1;
  if (mipmaps) MakeSmaller();
}

void TextureLevelChain::MakeInPlace(std::vector<uint8_t> pixels, int w, int h, bool mipmaps) {
  m_levels = 0;
  m_smaller.clear();
  if (w <= 0 || h <= 0 || pixels.size() < size_t(w) * size_t(h) * 4) return;
  m_width = w;
  m_height = h;
  m_base = std::move(pixels);
  TextureLevels::FlipPremultipliedInPlace(m_base.data(), w, h);
  m_levels = 1;
  if (mipmaps) MakeSmaller();
}

void TextureLevelChain::MakeSmaller() {
  const int count = TextureLevels::CountFor(m_width, m_height);
  // The sizes are added up first so that one resize serves all the levels and dst stays valid
  // throughout: 5 x 3 gives 2 x 1 and 1 x 1, 12 bytes.
  size_t bytes = 0;
  for (int w = m_width, h = m_height, i = 1; i < count; ++i) {
    w = std::max(1, w / 2);
    h = std::max(1, h / 2);
    bytes += size_t(w) * size_t(h) * 4;
  }
  m_smaller.resize(bytes);
  const uint8_t* src = m_base.data();
  uint8_t* dst = m_smaller.data();
  for (int w = m_width, h = m_height, i = 1; i < count; ++i) {
    const int w2 = std::max(1, w / 2), h2 = std::max(1, h / 2);
    TextureLevels::Halve(src, w, h, dst, w2, h2);
    src = dst;
    dst += size_t(w2) * size_t(h2) * 4;
    w = w2;
    h = h2;
  }
  m_levels = count;
}

}  // namespace tl
