/*
 * Caches each graphic's quads together with the rectangle and scale they were built for, and calls
 * the subclass's Populate when one of these or the content has changed.
 */
#include "platform/ui/graphic.h"

#include <algorithm>

#include "platform/ui/rect_transform.h"

namespace tl {

void Graphic::setColor(Rgba c) {
  if (c.r == m_color.r && c.g == m_color.g && c.b == m_color.b && c.a == m_color.a) return;
  m_color = c;
  SetDirty();
}

bool Graphic::Rebuild(const RectTransform& rect) {
  const RectF& r = rect.drawRect();
  const Vec2 scale = rect.drawPixelScale();
  // The scale is compared too, since content such as sliced borders depends on it even when the
  // rectangle stays the same.
  if (!m_dirty && r == m_builtRect && scale == m_builtScale && !NeedsRebuild()) return false;
  m_dirty = false;
  m_builtRect = r;
  m_builtScale = scale;
  m_vertices.clear();
  Populate(r, scale, m_vertices);
  if (m_vertices.empty()) {
    // Without vertices the bounds collapse to an empty rectangle at the corner, which also avoids
    // reading the first vertex.
    m_bounds = RectF(r.x, r.y, 0, 0);
  } else {
    float x0 = m_vertices[0].position.x, x1 = x0, y0 = m_vertices[0].position.y, y1 = y0;
    for (const UiVertex& v : m_vertices) {
      x0 = std::min(x0, v.position.x);
      x1 = std::max(x1, v.position.x);
      y0 = std::min(y0, v.position.y);
      y1 = std::max(y1, v.position.y);
    }
    m_bounds = RectF(x0, y0, x1 - x0, y1 - y0);
  }
  ++m_version;
  return true;
}

void Graphic::AddQuad(std::vector<UiVertex>& out, const RectF& p, const RectF& uv, Rgba c) {
  out.push_back({{p.x, p.y}, {uv.x, uv.y}, c});
  out.push_back({{p.xMax(), p.y}, {uv.xMax(), uv.y}, c});
  out.push_back({{p.xMax(), p.yMax()}, {uv.xMax(), uv.yMax()}, c});
  out.push_back({{p.x, p.yMax()}, {uv.x, uv.yMax()}, c});
}

}  // namespace tl
