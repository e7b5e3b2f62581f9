/*
 * Folds labels byte by byte into a running hash; passes begun by ResetHash with the same labels in
 * the same order end equal.
 */
#include "platform/debug_overlay.h"

namespace tl {

namespace {
uint64_t Mix(uint64_t h, const void* data, size_t n) {
  const unsigned char* p = static_cast<const unsigned char*>(data);
  // The xor comes before the multiply, so the result depends on byte order.
  for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
  return h;
}
}  // namespace

void DebugOverlay::HashLabel(const RectF& rect, std::string_view text, int fontSize, Rgba color,
                             TextAnchor anchor) {
  m_hash = Mix(m_hash, &rect, sizeof rect);
  m_hash = Mix(m_hash, text.data(), text.size());
  m_hash = Mix(m_hash, &fontSize, sizeof fontSize);
  m_hash = Mix(m_hash, &color, sizeof color);
  m_hash = Mix(m_hash, &anchor, sizeof anchor);
}

}  // namespace tl
