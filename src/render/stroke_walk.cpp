/*
 * Walks a stroke's curves once in steps of one segment length and keeps the heads, edge vertices,
 * texture steps and quad indices for reuse. Build drops the old walk, records its inputs, then
 * lets StrokeLayer::IteratePosition move the head, adding a vertex pair per step and opening a new
 * piece at each corner. Matches compares the recorded inputs with a stroke to tell whether the
 * walk still holds for it.
 */
#include "render/stroke_walk.h"

#include <algorithm>

#include "render/stroke_layer.h"

namespace tl {

namespace {

constexpr float kSafeEpsilon = 0.01f;
constexpr int kMaxControlPoints = 4;

}  // namespace

float StrokeWalk::PairStep(const Vec3* prevPair, const Vec3* pair) {
  float right = Vec3::Distance(pair[0], prevPair[0]);
  float left = Vec3::Distance(pair[1], prevPair[1]);
  float width = Vec3::Distance(pair[1], pair[0]);
  // Edge steps of 3 and 5 onto a pair of width 2 give 4 / 2 = 2; a pair of almost no width gives 0
  // instead of a huge quotient.
  return width > kNormalizeEpsilon ? (right + left) * 0.5f / width : 0.0f;
}

void StrokeWalk::At(const CurveList& curves, AnimationPos p, float halfWidth, Vec3 offset,
                    Vec3& pos, Vec3& normal) {
  const Curve& c = *curves[size_t(p.n)];
  pos = c.GetPosition(p.t) + offset;
  normal = c.GetNormalSafe(p.t, kSafeEpsilon) * halfWidth;
}

void StrokeWalk::Reserve(size_t steps, size_t curves) {
  steps = std::min(steps, kMaxSteps);
  m_curves.reserve(curves);
  m_controlPoints.reserve(kMaxControlPoints * curves);
  m_pieces.reserve(curves + 1);
  m_steps.reserve(steps);
  // Each piece also has its opening pair.
  m_vertices.reserve(2 * (steps + curves + 1));
  m_uSteps.reserve(steps + curves + 1);
  m_indices.reserve(6 * steps);
}

// m_indices stays: its pattern depends on pair numbers alone, so later walks can use it.
void StrokeWalk::Clear() {
  m_valid = false;
  m_curves.clear();
  m_controlPoints.clear();
  m_pieces.clear();
  m_steps.clear();
  m_vertices.clear();
  m_uSteps.clear();
}

bool StrokeWalk::Matches(const CurveList& curves, float halfWidth, float segmentLength,
                         Vec3 offset) const {
  if (!m_valid || halfWidth != m_halfWidth || segmentLength != m_segmentLength ||
      offset != m_offset || curves.size() != m_curves.size())
    return false;
  const Vec3* stored = m_controlPoints.data();
  for (size_t i = 0; i < curves.size(); ++i, stored += kMaxControlPoints) {
    // The kept pointer is compared but not followed, so its curve may be gone by now; the points
    // below reveal a curve changed in place.
    if (curves[i].get() != m_curves[i]) return false;
    Vec3 now[kMaxControlPoints] = {};
    curves[i]->GetControlPoints(now);
    if (!std::equal(now, now + kMaxControlPoints, stored)) return false;
  }
  return true;
}

void StrokeWalk::AddPair(Vec3 centre, Vec3 normal) {
  // A piece's first pair has no predecessor: pair - 2 would be the previous piece's last pair, or
  // lie before the array.
  const bool first = m_vertices.size() == 2 * size_t(m_pieces.back().firstPair);
  m_vertices.push_back(centre - normal);
  m_vertices.push_back(centre + normal);
  const Vec3* pair = m_vertices.data() + m_vertices.size() - 2;
  m_uSteps.push_back(first ? 0.0f : PairStep(pair - 2, pair));
}

void StrokeWalk::OpenPiece(const CurveList& curves, AnimationPos at) {
  Piece p;
  p.openPos = at;
  At(curves, at, m_halfWidth, m_offset, p.openCentre, p.openNormal);
  p.firstStep = uint32_t(m_steps.size());
  p.firstPair = uint32_t(m_vertices.size() / 2);
  // AddPair reads m_pieces.back(), so the piece goes in first.
  m_pieces.push_back(p);
  AddPair(p.openCentre, p.openNormal);
}

bool StrokeWalk::Build(const CurveList& curves, float halfWidth, float segmentLength, Vec3 offset) {
  Clear();
  // Written as a negation so that NaN is refused too.
  if (curves.empty() || !(segmentLength > 0)) return false;
  m_halfWidth = halfWidth;
  m_segmentLength = segmentLength;
  m_offset = offset;
  for (const auto& c : curves) {
    m_curves.push_back(c.get());
    Vec3 points[kMaxControlPoints] = {};
    c->GetControlPoints(points);
    m_controlPoints.insert(m_controlPoints.end(), points, points + kMaxControlPoints);
  }
  // The builder's own loop, from the start to the end without a length limit.
  const AnimationPos end(int(curves.size()) - 1, 1);
  AnimationPos pos(0, 0);
  OpenPiece(curves, pos);
  for (;;) {
    float left = segmentLength;
    if (!StrokeLayer::IteratePosition(curves, pos, end, left, true, true)) break;
    // Exactly 65536 steps still fit; one more drops the whole walk.
    if (m_steps.size() >= kMaxSteps) {
      Clear();
      return false;
    }
    Step s;
    s.pos = pos;
    At(curves, pos, halfWidth, offset, s.centre, s.normal);
    m_steps.push_back(s);
    ++m_pieces.back().stepCount;
    AddPair(s.centre, s.normal);
    // Length left over before the end marks a corner. The next piece opens at t = 0 of the
    // following curve, with that curve's normal and a full segment length to go.
    if (left > 0 && pos < end) {
      m_pieces.back().corner = true;
      pos.Reset(pos.n + 1, 0);
      OpenPiece(curves, pos);
    }
  }
  uint32_t longest = 0;
  for (const Piece& p : m_pieces) longest = std::max(longest, p.stepCount);
  // Adds only the quads that earlier builds did not; i = 1 gives the triangles 2, 3, 4 and 4, 3,
  // 5.
  for (uint32_t i = uint32_t(m_indices.size() / 6); i < longest; ++i) {
    // The quad between pair i and pair i + 1, as BuildQuad winds it forwards.
    const uint32_t pr = 2 * i, pl = pr + 1, cr = pr + 2, cl = pr + 3;
    m_indices.insert(m_indices.end(), {pr, pl, cr, cr, pl, cl});
  }
  m_valid = true;
  return true;
}

// A head exactly at `to` is not counted: with heads at t = 0.2, 0.4 and 0.6 on one curve and `to`
// at 0.4, the result is 1.
uint32_t StrokeWalk::StepsBefore(const Piece& p, AnimationPos to) const {
  const Step* first = m_steps.data() + p.firstStep;
  const Step* last = first + p.stepCount;
  // Heads advance along the walk, so those before `to` are a prefix.
  const Step* at = std::partition_point(first, last, [&](const Step& s) { return s.pos < to; });
  return uint32_t(at - first);
}

std::span<const uint32_t> StrokeWalk::Indices(uint32_t steps) const {
  return {m_indices.data(), 6 * size_t(steps)};
}

}  // namespace tl
