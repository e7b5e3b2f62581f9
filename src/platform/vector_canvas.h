#pragma once

#include <span>
#include <string_view>

#include "platform/math.h"

namespace tl {

// Where a printable sheet is drawn: flat shapes and text in points (1/72 inch), origin at the
// top left of the page, y downwards. Colours are opaque; alpha is ignored.
class VectorCanvas {
 public:
  virtual ~VectorCanvas() = default;
  virtual void FillRect(RectF rect, Rgba color) = 0;
  // A simple polygon (it may be concave), filled by the non-zero rule.
  virtual void FillPolygon(std::span<const Vec2> points, Rgba color) = 0;
  // A line through the points with round ends and joins; one point draws a dot.
  virtual void StrokePolyline(std::span<const Vec2> points, float width, Rgba color) = 0;
  // UTF-8 text on a baseline starting at `at`, `size` points high (the em).
  virtual void Text(Vec2 at, float size, std::string_view utf8, Rgba color) = 0;
  virtual float TextWidth(float size, std::string_view utf8) = 0;
};

}  // namespace tl
