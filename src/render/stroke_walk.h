#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "geometry/curve.h"
#include "platform/math.h"
#include "render/animation_pos.h"

namespace tl {

// The forward walk of a whole stroke from its start, in steps of one segment length, as the
// ribbon builder takes it: each step's head and vertex pair, the pieces that corners split it
// into, and each pair's texture step. Built once for a stroke, half width, offset and step
// length; a build up to any head copies the steps that lie before that head, since a walk to
// a nearer head takes exactly those steps, and walks only the last one itself.
class StrokeWalk {
 public:
  using CurveList = std::vector<std::unique_ptr<Curve>>;

  // One corner-free run: the pair it opens with, then one pair per step.
  struct Piece {
    AnimationPos openPos;
    Vec3 openCentre, openNormal;
    uint32_t firstStep = 0, stepCount = 0;
    // Its vertex pairs from firstPair on (2 vertices each) and texture steps (one per pair,
    // the first 0).
    uint32_t firstPair = 0;
    // The walk stopped at a corner after the last step and went on in the next piece.
    bool corner = false;
  };
  struct Step {
    AnimationPos pos;  // the head after the step
    Vec3 centre, normal;
  };

  // Room for a walk of this many steps, so building it allocates nothing.
  void Reserve(size_t steps, size_t curves);
  // Forgets the walk; the next Matches is false.
  void Clear();
  // Whether the walk was built for these curves (as they are now), half width, offset and step.
  bool Matches(const CurveList& curves, float halfWidth, float segmentLength, Vec3 offset) const;
  // False (and no walk) when the stroke would take more steps than a walk keeps.
  bool Build(const CurveList& curves, float halfWidth, float segmentLength, Vec3 offset);
  bool valid() const { return m_valid; }

  const std::vector<Piece>& pieces() const { return m_pieces; }
  const Step& step(uint32_t i) const { return m_steps[i]; }
  // The steps of a piece whose heads lie before `to`.
  uint32_t StepsBefore(const Piece& p, AnimationPos to) const;
  // The piece's first `pairs` vertex pairs and its texture steps, as the builder makes them.
  std::span<const Vec3> Vertices(const Piece& p, uint32_t pairs) const {
    return {m_vertices.data() + 2 * size_t(p.firstPair), 2 * size_t(pairs)};
  }
  std::span<const float> TextureSteps(const Piece& p, uint32_t pairs) const {
    return {m_uSteps.data() + p.firstPair, pairs};
  }
  // The indices of a piece's first `steps` quads, wound for a forward walk.
  std::span<const uint32_t> Indices(uint32_t steps) const;

  // The u step from one vertex pair to the next: the mean length of the two edge steps over the
  // width of the pair reached.
  static float PairStep(const Vec3* prevPair, const Vec3* pair);
  // The stroke's centre, offset, and half-width normal at p.
  static void At(const CurveList& curves, AnimationPos p, float halfWidth, Vec3 offset, Vec3& pos,
                 Vec3& normal);

  // A walk keeps at most this many steps; longer strokes are walked every time.
  static constexpr size_t kMaxSteps = 1 << 16;

 private:
  void OpenPiece(const CurveList& curves, AnimationPos at);
  void AddPair(Vec3 centre, Vec3 normal);
  // Each curve's identity and control points, to notice a stroke changed under the walk.
  void Fingerprint(const CurveList& curves, std::vector<Vec3>& out) const;

  bool m_valid = false;
  float m_halfWidth = 0, m_segmentLength = 0;
  Vec3 m_offset;
  std::vector<const Curve*> m_curves;
  std::vector<Vec3> m_controlPoints;
  mutable std::vector<Vec3> m_scratch;
  std::vector<Piece> m_pieces;
  std::vector<Step> m_steps;
  // Every piece's pairs one after the other, and one texture step per pair.
  std::vector<Vec3> m_vertices;
  std::vector<float> m_uSteps;
  // Quad indices for the longest piece; the same for every piece.
  std::vector<uint32_t> m_indices;
};

}  // namespace tl
