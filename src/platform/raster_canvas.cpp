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

// Rounds a value in [0, 255] to the nearest byte (adding a half and truncating: a library
// call per channel would cost more than all the rest of the blend).
uint8_t Byte(float v) {
  return uint8_t(std::clamp(v, 0.0f, 255.0f) + 0.5f);
}

uint8_t Mix(uint8_t under, float over, float coverage) {
  return Byte(float(under) + (std::clamp(over, 0.0f, 1.0f) * 255 - float(under)) * coverage);
}

// The coverage of the pixel span [i, i + 1) by the interval [a, b).
float Overlap(float a, float b, int i) {
  return std::max(0.0f, std::min(b, float(i + 1)) - std::max(a, float(i)));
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

// An upright rectangle's coverage is exact and separable: its share of each column times its
// share of each row, with no edges to sort.
void RasterCanvas::FillRect(RectF r, Rgba color) {
  const Vec2 a = ToPixels({r.x, r.y}), b = ToPixels({r.x + r.width, r.y + r.height});
  const float left = std::min(a.x, b.x), right = std::max(a.x, b.x);
  const float top = std::min(a.y, b.y), bottom = std::max(a.y, b.y);
  const int x0 = std::max(0, int(std::floor(left)));
  const int x1 = std::min(m_target.width(), int(std::ceil(right)));
  const int y0 = std::max(0, int(std::floor(top)));
  const int y1 = std::min(m_target.height(), int(std::ceil(bottom)));
  if (x0 >= x1 || y0 >= y1) return;
  m_columns.resize(size_t(x1 - x0));
  for (int x = x0; x < x1; ++x) m_columns[size_t(x - x0)] = Overlap(left, right, x);
  m_coverage.resize(m_columns.size());
  for (int y = y0; y < y1; ++y) {
    const float share = Overlap(top, bottom, y);
    for (size_t i = 0; i < m_columns.size(); ++i) m_coverage[i] = m_columns[i] * share;
    BlendRow(y, x0, color);
  }
}

void RasterCanvas::FillPolygon(std::span<const Vec2> points, Rgba color) {
  m_outline.clear();
  for (Vec2 p : points) m_outline.push_back(ToPixels(p));
  // A concave outline keeps its own turns: only its overall direction is made counter-clockwise.
  AddOutline(m_outline);
  FillEdges(color);
}

// A pen of round tip: a band along each segment, a disc at both ends and at every sharp turn.
// Where the line bends gently (as a finger's samples mostly do), a triangle fills the gap on
// the outer side of the bend instead of a disc: it differs from the round join by well under a
// tenth of a pixel and costs a quarter of the edges.
void RasterCanvas::StrokePolyline(std::span<const Vec2> points, float width, Rgba color) {
  if (points.empty()) return;
  const float h = width * m_scale / 2;
  Vec2 last = ToPixels(points[0]), lastSide;  // lastSide: the previous band's half-width normal
  bool hasBand = false;
  AddDisc(last, h);
  for (size_t i = 1; i < points.size(); ++i) {
    const Vec2 p = ToPixels(points[i]);
    const Vec2 d = p - last;
    const float length = d.magnitude();
    if (length <= 1e-4f) continue;
    const Vec2 side = Vec2(-d.y, d.x) * (h / length);
    if (hasBand) AddJoin(last, lastSide, side, h);
    const Vec2 band[4] = {last + side, p + side, p - side, last - side};
    AddOutline(band);
    last = p;
    lastSide = side;
    hasBand = true;
  }
  if (hasBand) AddDisc(last, h);
  FillEdges(color);
}

void RasterCanvas::AddJoin(Vec2 at, Vec2 before, Vec2 after, float h) {
  constexpr float kGentle = 0.866f;  // the cosine of 30 degrees
  if (Vec2::Dot(before, after) < kGentle * h * h) {
    AddDisc(at, h);
    return;
  }
  // Turning left (counter-clockwise) opens the gap on the right side, and the other way round.
  const float sign = before.x * after.y - before.y * after.x > 0 ? -1.0f : 1.0f;
  const Vec2 wedge[3] = {at, at + before * sign, at + after * sign};
  AddOutline(wedge);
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
  const size_t width = size_t(x1 - x0);
  m_coverage.assign(width, 0);
  m_columns.assign(width + 1, 0);
  size_t next = 0;
  std::vector<Edge>& active = m_active;
  active.clear();
  for (int y = y0; y < y1; ++y) {
    std::fill(m_coverage.begin(), m_coverage.end(), 0.0f);
    std::fill(m_columns.begin(), m_columns.end(), 0.0f);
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
        AddSpan(std::clamp(m_crossings[i].first - float(x0), 0.0f, float(width)),
                std::clamp(m_crossings[i + 1].first - float(x0), 0.0f, float(width)));
      }
    }
    float inside = 0;  // the share of whole pixels from the spans open at column i
    for (size_t i = 0; i < width; ++i) {
      inside += m_columns[i];
      m_coverage[i] += inside;
    }
    BlendRow(y, x0, color);
  }
  m_edges.clear();
}

// The end pixels of a span get their share directly; the whole pixels between them get theirs
// through the running sum of m_columns, so a wide span costs no more than a narrow one.
void RasterCanvas::AddSpan(float a, float b) {
  constexpr float kShare = 1.0f / kSubRows;
  const size_t width = m_coverage.size();
  const size_t first = size_t(a), last = size_t(b);
  if (first >= width || a >= b) return;
  if (first == last) {
    m_coverage[first] += (b - a) * kShare;
    return;
  }
  m_coverage[first] += (float(first + 1) - a) * kShare;
  m_columns[first + 1] += kShare;
  m_columns[last] -= kShare;
  if (last < width) m_coverage[last] += (b - float(last)) * kShare;
}

void RasterCanvas::BlendRow(int y, int x0, Rgba color) {
  uint8_t* row = m_target.pixels().data() + size_t(y) * size_t(m_target.width()) * 4;
  const uint8_t solid[4] = {Byte(color.r * 255), Byte(color.g * 255), Byte(color.b * 255), 255};
  for (size_t i = 0; i < m_coverage.size(); ++i) {
    const float c = std::min(m_coverage[i], 1.0f);
    if (c <= 0) continue;
    uint8_t* px = row + (size_t(x0) + i) * 4;
    if (c >= 0.999f) {
      std::copy(solid, solid + 4, px);
      continue;
    }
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
