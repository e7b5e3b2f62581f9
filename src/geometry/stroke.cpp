#include "geometry/stroke.h"

#include <algorithm>
#include <cmath>

namespace tl {

Vec3 Stroke::GetLastPos() const {
  return m_Curves.empty() ? m_lastPos : m_Curves.back()->GetPosition(1);
}

void Stroke::AddCurve(std::unique_ptr<Curve> curve) {
  if (curve) m_Curves.push_back(std::move(curve));
}

void Stroke::AddPoint() {
  AddPoint(GetLastPos());
}

void Stroke::AddPoint(Vec3 p0) {
  m_Curves.push_back(std::make_unique<Point>(p0));
}

void Stroke::AddLine(Vec3 p0, Vec3 p1) {
  m_Curves.push_back(std::make_unique<Line>(p0, p1));
}

void Stroke::AddLine(Vec3 p1) {
  AddLine(GetLastPos(), p1);
}

void Stroke::AddLineH(Vec3 p1) {
  Vec3 last = GetLastPos();
  AddLine(last, {p1.x, last.y, 0});
}

void Stroke::AddLineV(Vec3 p1) {
  Vec3 last = GetLastPos();
  AddLine(last, {last.x, p1.y, 0});
}

void Stroke::AddQuadraticBezier(Vec3 p0, Vec3 p1, Vec3 p2) {
  m_Curves.push_back(std::make_unique<QuadraticBezier>(p0, p1, p2));
}

void Stroke::AddQuadraticBezier(Vec3 p1, Vec3 p2) {
  AddQuadraticBezier(GetLastPos(), p1, p2);
}

void Stroke::AddCubicBezier(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3) {
  m_Curves.push_back(std::make_unique<CubicBezier>(p0, p1, p2, p3));
}

void Stroke::AddCubicBezier(Vec3 p1, Vec3 p2, Vec3 p3) {
  AddCubicBezier(GetLastPos(), p1, p2, p3);
}

void Stroke::Reverse() {
  std::reverse(m_Curves.begin(), m_Curves.end());
  for (auto& curve : m_Curves) curve->Reverse();
}

void Stroke::AddToBounds(Aabb& bounds) const {
  for (const auto& curve : m_Curves) curve->AddToBounds(bounds);
}

bool Stroke::IsPoint() const {
  return m_Curves.size() == 1 && m_Curves.front()->kind() == CurveKind::Point;
}

Vec3 Stroke::GetStartPos() const {
  return m_Curves.empty() ? Vec3() : m_Curves.front()->GetPosition(0);
}

Vec3 Stroke::GetStartDir() const {
  return m_Curves.empty() ? Vec3() : m_Curves.front()->GetTangent(0);
}

Vec3 Stroke::GetEndPos() const {
  return m_Curves.empty() ? Vec3() : m_Curves.back()->GetPosition(1);
}

Vec3 Stroke::GetEndDir() const {
  return m_Curves.empty() ? Vec3() : m_Curves.back()->GetTangent(1);
}

void Stroke::AddRecord(float time, float distToPrev, float dist, float angle, float maxDist,
                       Vec3 position) {
  DrawingRecord record;
  record.time = time;
  record.point = position;
  record.distToPrev = distToPrev;
  record.distance = dist;
  record.angle = angle;
  // A zero allowance makes every deviation fully outside (and 0/0 must not become NaN).
  float ratio = maxDist != 0 ? std::fabs(dist / maxDist) : (dist != 0 ? 1.0f : 0.0f);
  record.outside = std::min(ratio, 1.0f);
  m_drawingRecord.push_back(record);
}

}  // namespace tl
