#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "platform/texture.h"
#include "platform/vector_canvas.h"

namespace tl {

class GlyphSource;

// Draws a sheet into an RGBA picture on the CPU, antialiased (four sub-rows per pixel row with
// exact coverage along each), so a sheet renders the same without a window or a GPU. Text
// comes from a glyph source (the app's text font) at the nearest whole pixel size.
class RasterCanvas : public VectorCanvas {
 public:
  // Points map to target pixels as (p - origin) * scale. The target and the font must outlive
  // the canvas; a missing font draws no text.
  RasterCanvas(Texture& target, float scale, Vec2 origin, GlyphSource* font);

  void FillRect(RectF rect, Rgba color) override;
  void FillPolygon(std::span<const Vec2> points, Rgba color) override;
  void StrokePolyline(std::span<const Vec2> points, float width, Rgba color) override;
  void Text(Vec2 at, float size, std::string_view utf8, Rgba color) override;
  float TextWidth(float size, std::string_view utf8) override;

  void setOrigin(Vec2 origin) { m_origin = origin; }

 private:
  struct Edge {
    float x0, y0, x1, y1;  // y0 < y1, in pixels
    int winding;
  };
  Vec2 ToPixels(Vec2 p) const { return (p - m_origin) * m_scale; }
  // Adds the outline (in pixels), oriented counter-clockwise so overlapping outlines unite.
  void AddOutline(std::span<const Vec2> pixels);
  void AddDisc(Vec2 centre, float radius);
  // Where a band of half-width h with side normal `before` meets the next with `after`.
  void AddJoin(Vec2 at, Vec2 before, Vec2 after, float h);
  // Fills everything added since the last fill by the non-zero rule, then forgets it.
  void FillEdges(Rgba color);
  // Adds a sub-row's span [a, b) (pixels from the box's left) to the row's coverage.
  void AddSpan(float a, float b);
  void BlendRow(int y, int x0, Rgba color);
  int PixelSize(float size) const;

  Texture& m_target;
  float m_scale;
  Vec2 m_origin;
  GlyphSource* m_font;
  // Scratch, kept between shapes so drawing a sheet allocates only while these grow.
  std::vector<Edge> m_edges;
  std::vector<Edge> m_active;  // the edges that cross the sub-row being filled
  std::vector<Vec2> m_outline;
  std::vector<std::pair<float, int>> m_crossings;
  std::vector<float> m_coverage;  // one row of the shape's box
  // Per column of the box: a rectangle's horizontal share, or the steps of whole-pixel
  // coverage that the row's running sum adds (one more entry than m_coverage then).
  std::vector<float> m_columns;
};

}  // namespace tl
