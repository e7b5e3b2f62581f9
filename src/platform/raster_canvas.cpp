#include "platform/raster_canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/glyph_source.h"
#include "platform/text_markup.h"

namespace tl {

namespace {

constexpr int kSubRows = 4;

float SignedArea(std::span<const Vec2> p) {
  float a = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    const Vec2 q = p[i], r = p[(i + 1) % p.size()];
    a += q.x * r.y - r.x * q.y;
  }
  return a / 2;
}

uint8_t Mix(uint8_t under, float over, float coverage) {
  const float v = float(under) + (std::clamp(over, 0.0f, 1.0f) * 255 - float(under)) * coverage;
  return uint8_t(std::lround(std::clamp(v, 0.0f, 255.0f)));
}

}  // namespace

RasterCanvas::RasterCanvas(Texture& target, float scale, Vec2 origin, GlyphSource* font)
    : m_target(target), m_scale(scale), m_origin(origin), m_font(font) {}

void RasterCanvas::AddOutline(std::span<const Vec2> pixels) {
  if (pixels.size() < 3) return;
  const bool reversed = SignedArea(pixels) < 0;
  for (size_t i = 0; i < pixels.size(); ++i) {
    Vec2 a = pixels[i], b = pixels[(i + 1) % pixels.size()];
    if (reversed) std::swap(a, b);
    if (a.y == b.y) continue;
    if (a.y < b.y)
      m_edges.push_back({a.x, a.y, b.x, b.y, 1});
    else
      m_edges.push_back({b.x, b.y, a.x, a.y, -1});
  }
}

void RasterCanvas::AddDisc(Vec2 centre, float radius) {
  const int n = std::clamp(int(radius * 1.5f) + 8, 8, 48);
  m_outline.clear();
  for (int i = 0; i < n; ++i) {
    const float a = 2 * kPi * float(i) / float(n);
    m_outline.push_back(centre + Vec2(std::cos(a), std::sin(a)) * radius);
  }
  AddOutline(m_outline);
}

void RasterCanvas::FillRect(RectF r, Rgba color) {
  const Vec2 corners[4] = {ToPixels({r.x, r.y}), ToPixels({r.x + r.width, r.y}),
                           ToPixels({r.x + r.width, r.y + r.height}),
                           ToPixels({r.x, r.y + r.height})};
  AddOutline(corners);
  FillEdges(color);
}

void RasterCanvas::FillPolygon(std::span<const Vec2> points, Rgba color) {
  m_outline.clear();
  for (Vec2 p : points) m_outline.push_back(ToPixels(p));
  // A concave outline keeps its own turns: only its overall direction is made counter-clockwise.
  AddOutline(m_outline);
  FillEdges(color);
}

void RasterCanvas::StrokePolyline(std::span<const Vec2> points, float width, Rgba color) {
  if (points.empty()) return;
  const float h = width * m_scale / 2;
  for (size_t i = 0; i < points.size(); ++i) {
    const Vec2 p = ToPixels(points[i]);
    AddDisc(p, h);
    if (i == 0) continue;
    const Vec2 q = ToPixels(points[i - 1]);
    const Vec2 d = p - q;
    const float length = d.magnitude();
    if (length <= 1e-4f) continue;
    const Vec2 n = Vec2(-d.y, d.x) * (h / length);
    const Vec2 quad[4] = {q + n, p + n, p - n, q - n};
    AddOutline(quad);
  }
  FillEdges(color);
}

void RasterCanvas::FillEdges(Rgba color) {
  if (m_edges.empty()) return;
  float top = m_edges[0].y0, bottom = m_edges[0].y1, left = m_edges[0].x0, right = left;
  for (const Edge& e : m_edges) {
    top = std::min(top, e.y0);
    bottom = std::max(bottom, e.y1);
    left = std::min({left, e.x0, e.x1});
    right = std::max({right, e.x0, e.x1});
  }
  const int y0 = std::max(0, int(std::floor(top)));
  const int y1 = std::min(m_target.height(), int(std::ceil(bottom)));
  const int x0 = std::max(0, int(std::floor(left)));
  const int x1 = std::min(m_target.width(), int(std::ceil(right)) + 1);
  if (y0 >= y1 || x0 >= x1) {
    m_edges.clear();
    return;
  }
  std::sort(m_edges.begin(), m_edges.end(),
            [](const Edge& a, const Edge& b) { return a.y0 < b.y0; });
  m_coverage.assign(size_t(x1 - x0), 0);
  size_t next = 0;
  std::vector<Edge>& active = m_active;
  active.clear();
  for (int y = y0; y < y1; ++y) {
    std::fill(m_coverage.begin(), m_coverage.end(), 0.0f);
    for (int s = 0; s < kSubRows; ++s) {
      const float sy = float(y) + (float(s) + 0.5f) / kSubRows;
      while (next < m_edges.size() && m_edges[next].y0 <= sy) active.push_back(m_edges[next++]);
      std::erase_if(active, [&](const Edge& e) { return e.y1 <= sy; });
      m_crossings.clear();
      for (const Edge& e : active)
        if (e.y0 <= sy)
          m_crossings.push_back({e.x0 + (sy - e.y0) / (e.y1 - e.y0) * (e.x1 - e.x0), e.winding});
      std::sort(m_crossings.begin(), m_crossings.end());
      int winding = 0;
      for (size_t i = 0; i + 1 < m_crossings.size(); ++i) {
        winding += m_crossings[i].second;
        if (winding == 0) continue;
        const float a = std::clamp(m_crossings[i].first - float(x0), 0.0f, float(x1 - x0));
        const float b = std::clamp(m_crossings[i + 1].first - float(x0), 0.0f, float(x1 - x0));
        for (int px = int(a); px < int(std::ceil(b)) && px < x1 - x0; ++px) {
          const float cover = std::min(b, float(px + 1)) - std::max(a, float(px));
          if (cover > 0) m_coverage[size_t(px)] += cover / kSubRows;
        }
      }
    }
    BlendRow(y, x0, color);
  }
  m_edges.clear();
}

void RasterCanvas::BlendRow(int y, int x0, Rgba color) {
  uint8_t* row = m_target.pixels().data() + size_t(y) * size_t(m_target.width()) * 4;
  for (size_t i = 0; i < m_coverage.size(); ++i) {
    const float c = std::min(m_coverage[i], 1.0f);
    if (c <= 0) continue;
    uint8_t* px = row + (size_t(x0) + i) * 4;
    px[0] = Mix(px[0], color.r, c);
    px[1] = Mix(px[1], color.g, c);
    px[2] = Mix(px[2], color.b, c);
    px[3] = Mix(px[3], 1, c);
  }
}

int RasterCanvas::PixelSize(float size) const {
  return std::max(1, int(std::lround(size * m_scale)));
}

void RasterCanvas::Text(Vec2 at, float size, std::string_view utf8, Rgba color) {
  if (!m_font) return;
  const int pixelSize = PixelSize(size);
  Vec2 pen = ToPixels(at);
  for (size_t i = 0; i < utf8.size();) {
    const GlyphSource::Glyph* found = m_font->GetGlyph(DecodeUtf8(utf8, i), pixelSize);
    if (!found) continue;
    // A later glyph may grow the atlas, so this one is read before asking for another.
    const GlyphSource::Glyph g = *found;
    const Texture& atlas = *m_font->atlas();
    const int left = int(std::lround(pen.x)) + g.bearingX;
    const int topRow = int(std::lround(pen.y)) - g.bearingY;
    for (int row = 0; row < g.height; ++row) {
      const int y = topRow + row;
      if (y < 0 || y >= m_target.height()) continue;
      for (int col = 0; col < g.width; ++col) {
        const int x = left + col;
        if (x < 0 || x >= m_target.width()) continue;
        const float c = atlas.GetPixel(g.x + col, g.y + row).a;
        if (c <= 0) continue;
        uint8_t* px =
            m_target.pixels().data() + (size_t(y) * size_t(m_target.width()) + size_t(x)) * 4;
        px[0] = Mix(px[0], color.r, c);
        px[1] = Mix(px[1], color.g, c);
        px[2] = Mix(px[2], color.b, c);
        px[3] = Mix(px[3], 1, c);
      }
    }
    pen.x += g.advance;
  }
}

float RasterCanvas::TextWidth(float size, std::string_view utf8) {
  if (!m_font) return 0;
  const int pixelSize = PixelSize(size);
  float width = 0;
  for (size_t i = 0; i < utf8.size();)
    if (const GlyphSource::Glyph* g = m_font->GetGlyph(DecodeUtf8(utf8, i), pixelSize))
      width += g->advance;
  return width / m_scale;
}

}  // namespace tl
