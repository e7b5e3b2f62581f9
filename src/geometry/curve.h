#pragma once

#include "platform/math.h"

namespace tl {

// What a segment is, for code that inspects or serialises strokes (tools, tests).
enum class CurveKind { None = 0, Point = 1, Line = 2, QuadraticBezier = 3, CubicBezier = 4 };

// One segment of a stroke: a parametric curve on t in [0, 1] (t is not clamped). Positions are
// glyph units; glyph strokes lie in the plane z = 0.
class Curve {
 public:
  virtual ~Curve() = default;

  // Reverses the direction of travel: the new position at t is the old one at 1 - t.
  virtual void Reverse() {}
  // Grows the box so that it holds the segment.
  virtual void AddToBounds(Aabb& bounds) const { (void)bounds; }
  virtual Vec3 GetPosition(float t) const {
    (void)t;
    return {};
  }
  virtual Vec3 GetVelocity(float t) const {
    (void)t;
    return {};
  }

  virtual CurveKind kind() const { return CurveKind::None; }
  // The control points in order (at most 4 are written); returns how many there are.
  virtual int GetControlPoints(Vec3 out[4]) const {
    (void)out;
    return 0;
  }

  // The velocity normalised (zero where the velocity is shorter than the normalising epsilon).
  Vec3 GetTangent(float t) const { return GetVelocity(t).normalized(); }
  // The tangent turned a quarter turn anticlockwise in the xy plane, z kept.
  Vec3 GetNormal(float t) const;
  // Font control points often coincide with end points, which makes the velocity exactly zero
  // there; stepping epsilon into the segment gives the direction the curve really takes.
  Vec3 GetVelocitySafe(float t, float epsilon) const;
  // As GetVelocitySafe, normalised; the unit x vector when that is still exactly zero.
  Vec3 GetTangentSafe(float t, float epsilon) const;
  Vec3 GetNormalSafe(float t, float epsilon) const;
};

// A dot: no extent, but a defined direction (tangent up, normal to the left) so that it is
// meshed and animated like any other stroke.
class Point : public Curve {
 public:
  explicit Point(Vec3 p) : m_P(p) {}
  void AddToBounds(Aabb& bounds) const override { bounds.Encapsulate(m_P); }
  Vec3 GetPosition(float) const override { return m_P; }
  Vec3 GetVelocity(float) const override { return {0, 0.0001f, 0}; }
  CurveKind kind() const override { return CurveKind::Point; }
  int GetControlPoints(Vec3 out[4]) const override;

 private:
  Vec3 m_P;
};

class Line : public Curve {
 public:
  Line(Vec3 p0, Vec3 p1) : m_P0(p0), m_P1(p1) {}
  void Reverse() override;
  void AddToBounds(Aabb& bounds) const override;
  Vec3 GetPosition(float t) const override { return m_P0 * (1 - t) + m_P1 * t; }
  Vec3 GetVelocity(float) const override { return m_P1 - m_P0; }
  CurveKind kind() const override { return CurveKind::Line; }
  int GetControlPoints(Vec3 out[4]) const override;

 private:
  Vec3 m_P0, m_P1;
};

class QuadraticBezier : public Curve {
 public:
  QuadraticBezier(Vec3 p0, Vec3 p1, Vec3 p2) : m_P0(p0), m_P1(p1), m_P2(p2) {}
  void Reverse() override;
  // The hull of 16 samples (both ends included), not the exact extremum of the curve.
  void AddToBounds(Aabb& bounds) const override;
  Vec3 GetPosition(float t) const override;
  Vec3 GetVelocity(float t) const override;
  CurveKind kind() const override { return CurveKind::QuadraticBezier; }
  int GetControlPoints(Vec3 out[4]) const override;

 private:
  Vec3 m_P0, m_P1, m_P2;
};

class CubicBezier : public Curve {
 public:
  CubicBezier(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3) : m_P0(p0), m_P1(p1), m_P2(p2), m_P3(p3) {}
  void Reverse() override;
  // The hull of 16 samples (both ends included), not the exact extremum of the curve.
  void AddToBounds(Aabb& bounds) const override;
  Vec3 GetPosition(float t) const override;
  Vec3 GetVelocity(float t) const override;
  CurveKind kind() const override { return CurveKind::CubicBezier; }
  int GetControlPoints(Vec3 out[4]) const override;

 private:
  Vec3 m_P0, m_P1, m_P2, m_P3;
};

// "Point", "Line", "QuadraticBezier", "CubicBezier" (or "None").
const char* CurveKindName(CurveKind kind);

}  // namespace tl
