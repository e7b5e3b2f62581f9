#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/texture_levels.h"

namespace tl {

// A picture's levels made ahead of their upload, each kept: byte for byte what
// TextureLevels::Make hands out one at a time, so that they can be made on one thread and
// uploaded on another.
class TextureLevelChain {
 public:
  // Level 0 from straight-alpha rows from the top (w * h * 4 bytes), and with mipmaps every
  // smaller level down to one texel.
  void Make(const uint8_t* src, int w, int h, bool mipmaps);
  // The same from pixels that are given up (w * h * 4 bytes): level 0 is made in their own
  // bytes, so that no second picture-sized buffer is written.
  void MakeInPlace(std::vector<uint8_t> pixels, int w, int h, bool mipmaps);

  int levelCount() const { return m_levels; }
  // Calls level(index, width, height, pixels) for each level, the largest first.
  template <class Level>
  void ForEach(Level&& level) const {
    if (m_levels == 0) return;
    int w = m_width, h = m_height;
    level(0, w, h, static_cast<const uint8_t*>(m_base.data()));
    const uint8_t* px = m_smaller.data();
    for (int index = 1; index < m_levels; ++index) {
      w = std::max(1, w / 2);
      h = std::max(1, h / 2);
      level(index, w, h, px);
      px += size_t(w) * size_t(h) * 4;
    }
  }

 private:
  void MakeSmaller();

  int m_width = 0, m_height = 0;
  int m_levels = 0;             // 0 before Make; then 1 (level 0 alone) or down to one texel
  std::vector<uint8_t> m_base;  // level 0: rows from the bottom, premultiplied
  // Levels 1 to the last, one after another (none without mipmaps).
  std::vector<uint8_t> m_smaller;
};

}  // namespace tl
