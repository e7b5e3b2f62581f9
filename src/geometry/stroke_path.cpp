/*
 * Keeps a pen path as a list of owned segments. The Add forms without a start point take it from
 * GetLastPos and pass it to the full forms, which append. The full forms do not compare the given
 * start with the previous end, so joining the segments up is then the caller's task.
 */
#include "geometry/stroke_path.h"

#include <algorithm>

namespace tl {

StrokePath::StrokePath() = default;
StrokePath::~StrokePath() = default;
StrokePath::StrokePath(StrokePath&&) noexcept = default;
StrokePath& StrokePath::operator=(StrokePath&&) noexcept = default;

// m_lastPos counts only while the list is empty: after MoveTo (1, 2) and AddLine (3, 2) the pen is
// at (3, 2), and another MoveTo does not shift it.
Vec3 StrokePath::GetLastPos() const {
  return m_Curves.empty() ? m_lastPos : m_Curves.back()->GetPosition(1);
}

void StrokePath::AddCurve(std::unique_ptr<Curve> curve) {
  // A null segment is dropped because the other methods dereference every entry unchecked.
  if (curve) m_Curves.push_back(std::move(curve));
}

void StrokePath::AddPoint() {
  AddPoint(GetLastPos());
}

void StrokePath::AddPoint(Vec3 p0) {
  m_Curves.push_back(std::make_unique<Point>(p0));
}

void StrokePath::AddLine(Vec3 p0, Vec3 p1) {
  m_Curves.push_back(std::make_unique<Line>(p0, p1));
}

void StrokePath::AddLine(Vec3 p1) {
  AddLine(GetLastPos(), p1);
}

void StrokePath::AddLineH(Vec3 p1) {
  Vec3 last = GetLastPos();
  AddLine(last, {p1.x, last.y, 0});
}

void StrokePath::AddLineV(Vec3 p1) {
  Vec3 last = GetLastPos();
  AddLine(last, {last.x, p1.y, 0});
}

void StrokePath::AddQuadraticBezier(Vec3 p0, Vec3 p1, Vec3 p2) {
  m_Curves.push_back(std::make_unique<QuadraticBezier>(p0, p1, p2));
}

void StrokePath::AddQuadraticBezier(Vec3 p1, Vec3 p2) {
  AddQuadraticBezier(GetLastPos(), p1, p2);
}

void StrokePath::AddCubicBezier(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3) {
  m_Curves.push_back(std::make_unique<CubicBezier>(p0, p1, p2, p3));
}

void StrokePath::AddCubicBezier(Vec3 p1, Vec3 p2, Vec3 p3) {
  AddCubicBezier(GetLastPos(), p1, p2, p3);
}

void StrokePath::Reverse() {
  // Both steps are needed: A-B, B-C becomes B-C, A-B in the list, and only turning each segment
  // gives the joined path C-B, B-A.
  std::reverse(m_Curves.begin(), m_Curves.end());
  for (auto& curve : m_Curves) curve->Reverse();
}

void StrokePath::AddToBounds(Aabb& bounds) const {
  for (const auto& curve : m_Curves) curve->AddToBounds(bounds);
}

bool StrokePath::IsPoint() const {
  return m_Curves.size() == 1 && m_Curves.front()->kind() == CurveKind::Point;
}

Vec3 StrokePath::GetStartPos() const {
  return m_Curves.empty() ? Vec3() : m_Curves.front()->GetPosition(0);
}

Vec3 StrokePath::GetStartDir() const {
  return m_Curves.empty() ? Vec3() : m_Curves.front()->GetTangent(0);
}

Vec3 StrokePath::GetEndPos() const {
  return m_Curves.empty() ? Vec3() : m_Curves.back()->GetPosition(1);
}

Vec3 StrokePath::GetEndDir() const {
  return m_Curves.empty() ? Vec3() : m_Curves.back()->GetTangent(1);
}

}  // namespace tl
