/*
 * Evaluates the segments that strokes are made of: Bezier positions and velocities, reversal in
 * place, and bounding boxes. The base class derives directions from the virtual GetVelocity: the
 * tangent normalises it and the normal turns the tangent. The Safe variants follow the same chain
 * but start from GetVelocitySafe, which tries a neighbouring t where the velocity is zero.
 */
#include "geometry/curve.h"

#include <utility>

namespace tl {

namespace {
constexpr int kBoundsSamples = 16;

void AddSamples(const Curve& curve, Aabb& bounds) {
  for (int i = 0; i < kBoundsSamples; ++i) {
    // Dividing by 15, not 16, puts the samples at t = 0, 1/15, ... 1, so the end point is
    // included.
    bounds.Encapsulate(curve.GetPosition(float(i) / float(kBoundsSamples - 1)));
  }
}
}  // namespace

Vec3 Curve::GetNormal(float t) const {
  Vec3 tangent = GetTangent(t);
  return {-tangent.y, tangent.x, tangent.z};
}

Vec3 Curve::GetVelocitySafe(float t, float epsilon) const {
  Vec3 v = GetVelocity(t);
  if (v.magnitude() != 0) return v;
  // Steps back where a step forward would leave the segment: with epsilon 0.01, t = 1 reads 0.99
  // and t = 0 reads 0.01. The result is still zero when all control points coincide.
  float t2 = t + epsilon > 1 ? t - epsilon : t + epsilon;
  return GetVelocity(t2);
}

Vec3 Curve::GetTangentSafe(float t, float epsilon) const {
  Vec3 v = GetVelocitySafe(t, epsilon);
  if (v.magnitude() != 0) return v.normalized();
  return {1, 0, 0};
}

Vec3 Curve::GetNormalSafe(float t, float epsilon) const {
  Vec3 tangent = GetTangentSafe(t, epsilon);
  return {-tangent.y, tangent.x, tangent.z};
}

int Point::GetControlPoints(Vec3 out[4]) const {
  out[0] = m_P;
  return 1;
}

void Line::Reverse() {
  std::swap(m_P0, m_P1);
}

void Line::AddToBounds(Aabb& bounds) const {
  bounds.Encapsulate(m_P0);
  bounds.Encapsulate(m_P1);
}

int Line::GetControlPoints(Vec3 out[4]) const {
  out[0] = m_P0;
  out[1] = m_P1;
  return 2;
}

void QuadraticBezier::Reverse() {
  // The middle point stays, since its weight 2ut is the same for t and 1 - t.
  std::swap(m_P0, m_P2);
}

void QuadraticBezier::AddToBounds(Aabb& bounds) const {
  AddSamples(*this, bounds);
}

Vec3 QuadraticBezier::GetPosition(float t) const {
  float u = 1 - t;
  return m_P0 * (u * u) + m_P1 * (2 * u * t) + m_P2 * (t * t);
}

Vec3 QuadraticBezier::GetVelocity(float t) const {
  return ((m_P1 - m_P0) * (1 - t) + (m_P2 - m_P1) * t) * 2;
}

int QuadraticBezier::GetControlPoints(Vec3 out[4]) const {
  out[0] = m_P0;
  out[1] = m_P1;
  out[2] = m_P2;
  return 3;
}

void CubicBezier::Reverse() {
  std::swap(m_P0, m_P3);
  // The inner points must swap along with the ends; otherwise the curve would change shape, not
  // just direction.
  std::swap(m_P1, m_P2);
}

void CubicBezier::AddToBounds(Aabb& bounds) const {
  AddSamples(*this, bounds);
}

Vec3 CubicBezier::GetPosition(float t) const {
  float u = 1 - t;
  return m_P0 * (u * u * u) + m_P1 * (3 * u * u * t) + m_P2 * (3 * u * t * t) + m_P3 * (t * t * t);
}

Vec3 CubicBezier::GetVelocity(float t) const {
  float u = 1 - t;
  return ((m_P1 - m_P0) * (u * u) + (m_P2 - m_P1) * (2 * u * t) + (m_P3 - m_P2) * (t * t)) * 3;
}

int CubicBezier::GetControlPoints(Vec3 out[4]) const {
  out[0] = m_P0;
  out[1] = m_P1;
  out[2] = m_P2;
  out[3] = m_P3;
  return 4;
}

const char* CurveKindName(CurveKind kind) {
  switch (kind) {
    case CurveKind::Point:
      return "Point";
    case CurveKind::Line:
      return "Line";
    case CurveKind::QuadraticBezier:
      return "QuadraticBezier";
    case CurveKind::CubicBezier:
      return "CubicBezier";
    case CurveKind::None:
      break;
  }
  return "None";
}

}  // namespace tl
