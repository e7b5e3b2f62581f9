#pragma once

#include <memory>
#include <vector>

#include "geometry/curve.h"
#include "platform/math.h"
#include "platform/object.h"
#include "render/layer_info.h"

namespace tl {

class Letter;
class Node;
class SoundPlayer;
class StrokeLayer;

// One sample of the child's tracing of a stroke.
struct DrawingRecord {
  float time = 0;        // the glyph's drawing time when the sample was taken, seconds
  Vec3 point;            // glyph-local units
  float distToPrev = 0;  // from the previous sample of the stroke; 0 at a touch start
  float distance = 0;    // signed distance from the stroke's path; the sign tells the side
  float angle = 0;       // z of cross(normalised motion, stroke tangent)
  float outside = 0;     // |distance| relative to the allowed distance, capped at 1
};

// One continuous pen movement of a glyph: its segments in writing order, built once when the
// glyph is loaded, plus the samples recorded while the child traced it. Strokes are held by
// pointer (the glyph's layers will point back at them), so they never move once set up.
class Stroke {
 public:
  Stroke();
  ~Stroke();
  Stroke(const Stroke&) = delete;
  Stroke& operator=(const Stroke&) = delete;

  const std::vector<std::unique_ptr<Curve>>& curves() const { return m_Curves; }
  const std::vector<DrawingRecord>& drawingRecord() const { return m_drawingRecord; }

  // Building. Every Add appends one segment; the pen is the end of the last segment.
  Vec3 GetLastPos() const;
  // Sets the pen; once the stroke has a segment the next one still starts where it ended.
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
  // Start and end of the stroke. A stroke without segments is malformed; it answers zero.
  Vec3 GetStartPos() const;
  Vec3 GetStartDir() const;  // the plain tangent, which is zero where the velocity vanishes
  Vec3 GetEndPos() const;
  Vec3 GetEndDir() const;

  // Appends a sample; `outside` = min(|dist / maxDist|, 1).
  void AddRecord(float time, float distToPrev, float dist, float angle, float maxDist,
                 Vec3 position);
  // Appends a sample as it is (a sample carried over from the previous stroke).
  void AddRecord(const DrawingRecord& record) { m_drawingRecord.push_back(record); }
  // Drops the newest sample (the tracing replaces a partial step every frame).
  void RemoveLastRecord() {
    if (!m_drawingRecord.empty()) m_drawingRecord.pop_back();
  }
  void ClearDrawingRecord() { m_drawingRecord.clear(); }
  // Room for the samples of one tracing, so recording allocates nothing once warmed up.
  void ReserveDrawingRecord(size_t count) { m_drawingRecord.reserve(count); }

  // ---- Layers: one stroke layer per layer of the glyph, in the glyph's layer order ----
  Letter* letter() const;
  const std::vector<std::unique_ptr<StrokeLayer>>& layers() const { return m_Layers; }
  // The glyph's node, whose transform places the stroke; none without a glyph.
  Node* node() const;
  SoundPlayer* soundPlayer() const;

  // One stroke layer per layer configuration of the glyph; zOffset separates strokes in depth.
  void Setup(Letter* letter, float segmentLength, float zOffset);
  void Restart();
  // Empties the record and the layers and forgets the glyph; the segments stay.
  void Clear();
  // One frame of one layer; true when the glyph should go on to the next stroke this frame.
  bool Advance(int layer, float& dt);
  void Draw(int layer, float dt);

  int GetLayerIndex(const StrokeLayer* layer) const;
  StrokeLayer* GetLayerStroke(int layer) const;
  // The first layer of that draw type, or none.
  StrokeLayer* GetLayerStroke(LayerInfo::DrawType type) const;
  StrokeLayer* GetPrevLayerStroke(const StrokeLayer* layer) const;
  StrokeLayer* GetNextLayerStroke(const StrokeLayer* layer) const;
  bool StrokeAnimationStarted(int layer, bool forward) const;
  // A layer this stroke does not have counts as finished.
  bool StrokeAnimationFinished(int layer, bool forward) const;
  bool StrokeAnimationAdvancing(int layer) const;
  bool LetterAnimationStarted(int layer, bool forward) const;
  bool LetterAnimationFinished(int layer, bool forward) const;
  bool FirstOne() const;
  bool LastOne() const;

 private:
  std::vector<std::unique_ptr<Curve>> m_Curves;
  Vec3 m_lastPos;
  std::vector<DrawingRecord> m_drawingRecord;
  Ref<Letter> m_Letter;
  std::vector<std::unique_ptr<StrokeLayer>> m_Layers;
};

}  // namespace tl
