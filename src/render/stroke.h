#pragma once

#include <memory>
#include <vector>

#include "geometry/drawing_record.h"
#include "geometry/stroke_path.h"
#include "platform/object.h"
#include "render/layer_info.h"

namespace tl {

class Letter;
class Node;
class SoundPlayer;
class StrokeLayer;
struct TouchInfo;

// One stroke of a shown glyph: its path, one stroke layer per layer of the glyph that shows
// it, and the samples recorded while the child traced it. Strokes are held by pointer (their
// layers point back at them), so they never move once set up.
class Stroke : public StrokePath {
 public:
  Stroke();
  // Takes over the segments of a path read from the font.
  explicit Stroke(StrokePath&& path);
  ~Stroke();
  Stroke(const Stroke&) = delete;
  Stroke& operator=(const Stroke&) = delete;

  const std::vector<DrawingRecord>& drawingRecord() const { return m_drawingRecord; }

  // Appends a sample; `outside` = min(|dist / maxDist|, 1).
  void AddRecord(float time, float distToPrev, float dist, float angle, float maxDist,
                 Vec3 position) {
    m_drawingRecord.push_back(
        DrawingRecord::Make(time, distToPrev, dist, angle, maxDist, position));
  }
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
  bool Advance(int layer, float& dt, const TouchInfo& touch);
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
  std::vector<DrawingRecord> m_drawingRecord;
  Ref<Letter> m_Letter;
  std::vector<std::unique_ptr<StrokeLayer>> m_Layers;
};

}  // namespace tl
