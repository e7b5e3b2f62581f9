#pragma once

#include <limits>
#include <memory>
#include <span>
#include <vector>

#include "geometry/curve.h"
#include "platform/math.h"
#include "render/animation_pos.h"
#include "render/layer_info.h"
#include "render/mesh_info.h"
#include "render/stroke_walk.h"

namespace tl {

class Material;
class Node;
class Stroke;
struct DrawingRecord;
struct TouchInfo;

// One layer of one stroke: the draw pieces of the part of the stroke this layer shows, the
// animation state that decides that part, and its opacity fade. Pieces come from the frame
// pool and are rebuilt in place whenever the animation advances.
class StrokeLayer {
 public:
  using CurveList = std::vector<std::unique_ptr<Curve>>;
  using TesselationType = MeshInfo::TesselationType;
  static constexpr float kNoLimit = std::numeric_limits<float>::infinity();
  using Record = std::vector<DrawingRecord>;
  // The head parameter of a stroke whose end the child has reached but which waits for the
  // finger to be lifted; compared exactly.
  static constexpr float kHeldT = 1 - 0.0001f;
  // Marks on the tracing head that the guide has tidied up after the stroke was traced.
  static constexpr float kGuideDoneT = 1.0001f;

  StrokeLayer() = default;
  StrokeLayer(const StrokeLayer&) = delete;
  StrokeLayer& operator=(const StrokeLayer&) = delete;

  Stroke* m_stroke = nullptr;
  // Shared with the same layer of the other strokes; owned by the glyph.
  LayerInfo* m_layerInfo = nullptr;
  // Tail (moves when animating backwards) and head (moves forwards) of the animated part.
  AnimationPos animBeginPos;
  AnimationPos animEndPos;

  // ---- Lifecycle ----
  void Setup(Stroke* stroke, LayerInfo* layerInfo, float segmentLength, float zOffset);
  void Reset();
  void Clear();

  // ---- Draw pieces ----
  // A piece from this layer's spares, else from the frame pool.
  DrawInfo* AddNewDraw(TesselationType type);
  // Clears every piece. Pieces submitted for drawing in this frame go back to the frame pool,
  // which keeps them untouched until the frame is drawn; the others stay as spares.
  void ClearDrawInfo();
  const std::vector<std::unique_ptr<DrawInfo>>& draws() const { return m_Draws; }

  // The whole stroke, forwards.
  void BuildFromCurves(const CurveList& curves, float weight, float segmentLength);
  // From fromPos to the stroke's end (forwards) or start (backwards).
  void BuildFromCurves(const CurveList& curves, AnimationPos fromPos, float weight,
                       float segmentLength, float maxLength, bool forward);
  // A ribbon of full width `weight` from fromPos to toPos, one piece per corner-free run,
  // each closed by rounded caps; maxLength limits the built length.
  void BuildFromCurves(const CurveList& curves, AnimationPos fromPos, AnimationPos toPos,
                       float weight, float segmentLength, float maxLength, bool forward);

  // A half disc fanned clockwise from pos + radius to pos - radius.
  static void AddHalfCircle(MeshInfo& toMesh, Vec3 pos, Vec3 radius, int segments);
  // The two triangles between the last two vertex pairs, wound clockwise on screen.
  static void BuildQuad(MeshInfo& mesh, bool forward);
  // Cap fan segments for a half width and a walk step (nearest integer, halves to even).
  static int CapSegments(float halfWidth, float segmentLength);

  // Texture coordinates of one mesh; returns the u reached at its far end (LocalFixed) or its
  // start (LocalMobile), startU otherwise.
  static float BuildTexCoord(MeshInfo& toMesh, LayerInfo::MapType mapType, float startU);
  // The same with the u steps of the ribbon's leading pairs already known (one per pair, the
  // first unused).
  static float BuildTexCoord(MeshInfo& toMesh, std::span<const float> knownSteps,
                             LayerInfo::MapType mapType, float startU);
  // Texture coordinates of the pieces from startDraw (clamped) to the last.
  void BuildTexCoord(int startDraw);
  // Every vertex white at the current opacity.
  void BuildVertexColor();

  // ---- Walking along a stroke ----
  // Moves fromPos towards toPos by the arc length in maxSegmentLength, leaving there what was
  // not used. With continuity the walk stops at a corner sharper than about 41 degrees. False
  // when fromPos had already reached toPos.
  static bool IteratePosition(const CurveList& curves, AnimationPos& fromPos, AnimationPos toPos,
                              float& maxSegmentLength, bool forward, bool continuity);
  // Any position towards the stroke's end (forwards) or start, without corner stops.
  static bool IteratePosition(const CurveList& curves, AnimationPos& fromPos,
                              float& maxSegmentLength, bool forward);
  // This layer's head (forwards) or tail (backwards) towards the stroke's end or start.
  bool IteratePosition(float& maxSegmentLength, bool forward);

  // ---- Opacity ----
  // The opacity being faded to.
  float opacity() const { return m_targetOpacity; }
  // A new target starts a fade of the configuration's fade-in (rising) or fade-out time.
  void setOpacity(float v);
  float currentOpacity() const { return m_opacity; }
  void UpdateOpacity(float dt);

  // ---- Drawing ----
  // Fades, then submits every piece with the layer's material, placed by the glyph node.
  void Draw(const Node* node, float dt);
  static void Draw(const MeshInfo& meshInfo, const Mat4& matrix, const Material* material,
                   int layer);

  // ---- Animation ----
  // One frame of this layer: waits, animates by draw type, then the visibility rules. dt is
  // the frame time left for this stroke and is reduced by what the layer uses; true when the
  // glyph may go on to the next stroke in this frame. `touch` is the frame's pointer sample.
  bool Advance(float& dt, Node* node, const TouchInfo& touch);
  // The static, automatic, guide and replay layers; true when the layer does not hold the
  // frame.
  bool Animate(float& dt, bool forward);
  // One frame of tracing by the frame's touch; true, with dt untouched, once this stroke is
  // traced.
  bool InputAnimate(float& dt, Node* node, const TouchInfo& touch);
  // The pause of the demonstration between two strokes (either may be none).
  float GetStrokeChangeTime(const Stroke* from, const Stroke* to) const;

  // ---- Tracing ----
  // Moves fromAnimPos forwards, by at most segmentLength of arc in steps of iterateDist, to the
  // point of the path nearest fromPosition that lies within maxDist of it and inside the
  // corridor from the head to the finger; returns that point's distance from fromPosition
  // (x and y only). A new touch farther than maxDist from the head does not search.
  static float FindClosestPoint(const CurveList& curves, AnimationPos& fromAnimPos,
                                Vec3 fromPosition, float maxDist, float segmentLength,
                                float iterateDist, bool justTouched);
  // p projected onto the segment v-w (x and y); t is the clamped parameter. A segment of no
  // length gives t = 0 and w.
  static Vec3 ProjectOnSegment(Vec3 p, Vec3 v, Vec3 w, float& t);
  // Shows this layer's checkpoint i (0 = start, 1 = end) at that end of the guided stroke,
  // popping up through its spring motion when it has one.
  void DisplayCheckPoint(int i, const StrokeLayer* guidedLayer);

  // ---- Record and replay ----
  // The smoothed position of sample i and, in norm, the direction of motion there turned a
  // quarter turn to the left.
  static Vec3 GetRecordPositionAt(int i, const Record& record, Vec3& norm);
  // False without samples.
  bool GetLastRecordedPos(Vec3& pos) const;
  // Channel by channel at the smoothstep of f.
  static Rgba SmoothLerp(Rgba color0, Rgba color1, float f);
  // Brings the ribbon pieces up to date with the samples drawn by maxTime: only the newest
  // samples are rebuilt; a ribbon ends at every touch start, sharp turn and before it would
  // pass 65000 vertices.
  void BuildMeshFromDrawRecord(const Record& record, float maxTime, float weight,
                               float segmentLength, Rgba goodColor, Rgba failColor, bool forward);
  // The same as a trail of quads of side weight, one every skipPoints + 1 samples and one on
  // the newest sample.
  void BuildQuadsFromDrawRecord(const Record& record, float maxTime, float weight, int skipPoints,
                                Rgba goodColor, Rgba failColor, bool fixedSpriteOrientation,
                                bool forward);

  bool AnimationStarted(bool forward) const;
  bool AnimationFinished(bool forward) const;
  bool AnimationStarted(AnimationPos p, bool forward) const;
  bool AnimationFinished(AnimationPos p, bool forward) const;
  // This layer over the whole glyph: started on its first stroke, finished on every stroke.
  bool LayerAnimationStarted(bool forward) const;
  bool LayerAnimationFinished(bool forward) const;

  // ---- State ----
  bool advancing() const { return m_advancing; }
  bool fault() const { return m_fault; }
  float waitTime() const { return m_fWaitT; }
  float segmentLength() const { return m_segmentLength; }
  Vec3 offset() const { return m_Offset; }
  float fadeTime() const { return m_fadeTime; }
  float recordAnimDrawTime() const { return m_recordAnimDrawTime; }
  int lastIndex() const;

 private:
  // What one ribbon build walks.
  struct RibbonSpec {
    const CurveList* curves;
    AnimationPos to;
    float h, segmentLength, maxLength;
    bool forward;
    int segments;
  };
  // Where a ribbon build has got to: the piece being built, the head and the pair there.
  struct RibbonHead {
    DrawInfo* draw = nullptr;
    AnimationPos pos;
    Vec3 centre, normal;
    float length = 0;
  };
  // A new piece at the head: its first cap and pair.
  void OpenPiece(const RibbonSpec& spec, RibbonHead& head);
  // The piece's last cap at the head.
  void ClosePiece(const RibbonSpec& spec, RibbonHead& head);
  // Walks from the head to the target, splitting at corners, and closes the last piece.
  void WalkRibbon(const RibbonSpec& spec, RibbonHead& head);
  // Whether this build can start from the stroke's walk (building the walk when needed): a
  // forward build of this layer's stroke from its start without a length limit.
  bool UsesWalk(const CurveList& curves, AnimationPos fromPos, float h, float segmentLength,
                float maxLength, bool forward);
  // The walk's pieces and pairs before the target; the head is left at the last one copied.
  void CopyWalk(const RibbonSpec& spec, RibbonHead& head);

  bool AnimateStatic(float& dt);
  bool AnimateAuto(float& dt);
  bool AnimateGuide(float& dt);
  bool AnimateRecord(float& dt);
  void ApplyVisibilityRules();
  // Tracing: the traced part rebuilt from tail to head, and one finger sample recorded.
  void RebuildTraced();
  void RecordSample(Vec3 q, float signedDist, Vec3 tangent, float maxDist, bool newTouch);

  // What one frame of tracing finds out about the finger, filled in by its steps in order.
  struct FingerStep {
    float maxDist = 0;                // half the tolerance band
    bool accepted = false;            // the touch counts for this layer
    bool newTouch = false;            // the finger went down on the world this frame
    bool wasAdvancing = false;        // the head followed the finger in the previous frame
    Vec3 finger, prevFinger, motion;  // glyph-local, z 0
    Vec3 pen;                         // the finger drawn towards the path by the assist
    Vec3 onPath, tangent;             // the head's point and direction on the path
    float dist = 0;                   // of the pen from the path
    float side = 1;                   // -1 or 1: the side of the path the pen is on
    bool completed = false;           // the stroke was finished this frame
  };
  // The steps of one tracing frame: whether the touch counts (and the drawing clock), where
  // the finger leads the head, whether the stroke's end is reached, then either keeping the
  // trace (rebuilt, with its sounds and sample) or counting a mistake, and the head receding.
  FingerStep AcceptTouch(const TouchInfo& touch, float dt);
  void FollowFinger(FingerStep& step, const TouchInfo& touch, const Node* node, float dt);
  void JudgeStrokeEnd(FingerStep& step, const TouchInfo& touch);
  bool NearerALaterStart(const FingerStep& step) const;
  bool NearTheEnd(const FingerStep& step) const;
  bool RunsOnInto(const Stroke& next, const FingerStep& step) const;
  void KeepTrace(const FingerStep& step);
  void PlayProgressSounds();
  void CountMistake(const FingerStep& step);
  void Recede(float dt);
  void PlaceCheckPoint(Node* checkPoint, const StrokeLayer& traced);
  // Gives one piece back: to the frame pool while it waits to be drawn, else to the spares.
  void ReleaseDraw(std::unique_ptr<DrawInfo> draw);
  // Capacity for a piece of this stroke, so rebuilding it never grows an array.
  void ReserveCapacity();
  void GiveBackSpares();
  void PlaceHand(Node* hand, Node* node) const;

  std::vector<std::unique_ptr<DrawInfo>> m_Draws;
  // The stroke's whole forward walk for the last half width and step built with; pieces copy
  // from it, so it is cleared only together with them (Setup, Clear).
  StrokeWalk m_walk;
  // Cleared pieces whose meshes are not waiting to be drawn: the next rebuild takes these
  // first, so a layer that rebuilds every frame reuses its own pieces in place.
  std::vector<std::unique_ptr<DrawInfo>> m_spare;
  // The frame in which this layer last submitted its pieces for drawing.
  int m_submittedFrame = -1;
  float m_fWaitT = 0;
  // The pause before this stroke has been served (a stroke whose head has not moved yet must
  // not start the same pause again).
  bool m_waitServed = false;
  Vec3 m_Offset;
  float m_segmentLength = 0.1f;
  bool m_advancing = false;
  bool m_fault = false;
  float m_fadeTime = 0;
  float m_opacity = 1;
  float m_targetOpacity = 1;
  float m_recordAnimDrawTime = 0;
  // What the replay meshes show: the record's length and newest sample, and whether every
  // sample was already shown. A replay showing the whole unchanged record is not rebuilt.
  size_t m_builtRecordSize = 0;
  float m_builtBackTime = 0, m_builtBackOutside = 0;
  Vec3 m_builtBackPoint;
  bool m_builtRecordComplete = false;
  // The first piece the last record rebuild touched, for its texture coordinates.
  int m_firstRebuiltDraw = 0;
};

}  // namespace tl
