#pragma once

#include <memory>
#include <vector>

#include "geometry/curve.h"
#include "platform/math.h"

namespace tl {

// The path of one continuous pen movement: its segments in writing order, built with a pen
// that always continues from the end of the last segment. A plain curve list; showing and
// tracing it belong to the glyph's Stroke (render/stroke.h).
class StrokePath {
 public:
  StrokePath();
  ~StrokePath();
  StrokePath(StrokePath&&) noexcept;
  StrokePath& operator=(StrokePath&&) noexcept;
  StrokePath(const StrokePath&) = delete;
  StrokePath& operator=(const StrokePath&) = delete;

  const std::vector<std::unique_ptr<Curve>>& curves() const { return m_Curves; }

  // Building. Every Add appends one segment; the pen is the end of the last segment.
  Vec3 GetLastPos() const;
  // Sets the pen; once the path has a segment the next one still starts where it ended.
  void MoveTo(Vec3 p) { m_lastPos = p; }
  void AddCurve(std::unique_ptr<Curve> curve);
  void AddPoint();
  void AddPoint(Vec3 p0);
  void AddLine(Vec3 p0, Vec3 p1);
  void AddLine(Vec3 p1);
  // From the pen to p1.x at the pen's height (z 0).
  void AddLineH(Vec3 p1);
  // From the pen to p1.y at the pen's x (z 0).
  void AddLineV(Vec3 p1);
  void AddQuadraticBezier(Vec3 p0, Vec3 p1, Vec3 p2);
  void AddQuadraticBezier(Vec3 p1, Vec3 p2);
  void AddCubicBezier(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3);
  void AddCubicBezier(Vec3 p1, Vec3 p2, Vec3 p3);

  // Room for `count` segments, so building a glyph allocates once per stroke.
  void ReserveCurves(size_t count) { m_Curves.reserve(count); }

  // Written from its old end to its old start.
  void Reverse();
  void AddToBounds(Aabb& bounds) const;

  bool IsPoint() const;
  // Start and end of the path. A path without segments is malformed; it answers zero.
  Vec3 GetStartPos() const;
  Vec3 GetStartDir() const;  // the plain tangent, which is zero where the velocity vanishes
  Vec3 GetEndPos() const;
  Vec3 GetEndDir() const;

 protected:
  // Back to an unset pen; the segments stay.
  void ResetPen() { m_lastPos = {}; }

 private:
  std::vector<std::unique_ptr<Curve>> m_Curves;
  // The pen while the path has no segment yet.
  Vec3 m_lastPos;
};

}  // namespace tl
