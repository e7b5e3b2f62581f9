#include "render/stroke_layer.h"

#include <algorithm>
#include <cmath>

#include "platform/camera.h"
#include "platform/graphics.h"
#include "platform/node.h"
#include "platform/time.h"
#include "render/stroke.h"
#include "util/frame_pool.h"

namespace tl {

namespace {

constexpr float kSafeEpsilon = 0.01f;
// Normals of neighbouring segments closer than this (about 41.4 degrees) continue one ribbon.
constexpr float kCornerDot = 0.75f;
// A walk never takes more steps than this, whatever the curves and step length.
constexpr int kMaxWalkSteps = 1 << 20;
// The main view's half height when there is no camera (the camera's default).
constexpr float kDefaultHalfHeight = 5;

// Pieces travel between the layers of every glyph through the frame pool, so each one is
// given room for the longest stroke any layer has been set up for: rebuilding a piece then
// never grows its arrays, whichever stroke it serves.
struct PieceCapacity {
  size_t ribbonVertices = 0;
  size_t ribbonIndices = 0;
  size_t capVertices = 0;
  size_t capIndices = 0;
};
PieceCapacity& Capacity() {
  static PieceCapacity c;
  return c;
}

// Arc length by chords through 16 samples per segment; a dot has none.
float ApproximateLength(const StrokeLayer::CurveList& curves) {
  float length = 0;
  for (const auto& c : curves) {
    if (c->kind() == CurveKind::Point) continue;
    Vec3 prev = c->GetPosition(0);
    for (int i = 1; i <= 16; ++i) {
      Vec3 p = c->GetPosition(float(i) / 16.0f);
      length += (p - prev).xy().magnitude();
      prev = p;
    }
  }
  return length;
}

void At(const StrokeLayer::CurveList& curves, AnimationPos p, float h, Vec3 offset, Vec3& pos,
        Vec3& normal) {
  StrokeWalk::At(curves, p, h, offset, pos, normal);
}

// Cosines and sines of a cap's fan angles for one segment count: -pi i / n for the rim, wound
// clockwise, and pi i / n for its texture coordinates.
struct CapAngles {
  std::vector<float> rimCos, rimSin, uvCos, uvSin;
};
constexpr int kMaxCapSegments = 1024;

// Made on first use of each count and kept: caps are rebuilt every frame with few counts.
const CapAngles* CapAnglesFor(int segments) {
  if (segments < 1 || segments > kMaxCapSegments) return nullptr;
  static std::vector<std::unique_ptr<CapAngles>> tables(kMaxCapSegments + 1);
  auto& table = tables[size_t(segments)];
  if (!table) {
    table = std::make_unique<CapAngles>();
    for (int i = 0; i <= segments; ++i) {
      const float rim = -kPi * float(i) / float(segments);
      const float uv = float(i) * kPi / float(segments);
      table->rimCos.push_back(std::cos(rim));
      table->rimSin.push_back(std::sin(rim));
      table->uvCos.push_back(std::cos(uv));
      table->uvSin.push_back(std::sin(uv));
    }
  }
  return table.get();
}

// Right edge first (P - N), then left (P + N): v runs 0 to 1 across the stroke.
void AppendPair(MeshInfo& mesh, Vec3 pos, Vec3 normal) {
  mesh.m_vertexList.push_back(pos - normal);
  mesh.m_vertexList.push_back(pos + normal);
}

bool IsCap(const MeshInfo& m) {
  return m.m_meshType == MeshInfo::TesselationType::HalfCircleBackward ||
         m.m_meshType == MeshInfo::TesselationType::HalfCircleForward;
}

float HalfHeight() {
  const Camera* cam = Camera::main();
  float s = cam ? cam->halfHeight() : kDefaultHalfHeight;
  return s > 0 ? s : kDefaultHalfHeight;
}

// The u step to pair `pair` from the one before: known from the stroke's walk for the leading
// pairs, measured on the vertices for the others.
float PairStep(const std::vector<Vec3>& v, std::span<const float> known, size_t pair) {
  if (pair < known.size()) return known[pair];
  return StrokeWalk::PairStep(&v[2 * (pair - 1)], &v[2 * pair]);
}

float RibbonLocalUV(MeshInfo& m, std::span<const float> known, float startU, bool mobile) {
  const auto& v = m.m_vertexList;
  auto& uv = m.m_uvList;
  const size_t pairs = v.size() / 2;
  uv.resize(v.size());
  if (pairs == 0) {
    uv.assign(v.size(), Vec2(startU, 0));
    return startU;
  }
  float u = startU;
  if (!mobile) {
    for (size_t i = 0; i < pairs; ++i) {
      if (i > 0) u += PairStep(v, known, i);
      uv[2 * i] = {u, 0};
      uv[2 * i + 1] = {u, 1};
    }
  } else {
    for (size_t i = pairs; i-- > 0;) {
      if (i + 1 < pairs) u -= PairStep(v, known, i + 1);
      uv[2 * i] = {u, 0};
      uv[2 * i + 1] = {u, 1};
    }
  }
  if (v.size() % 2) uv.back() = {u, 0};
  return u;
}

// A half disc of radius 0.5 in texture space bulging backwards (start cap) or forwards (end
// cap) from startU.
void CapLocalUV(MeshInfo& m, float startU) {
  const auto& v = m.m_vertexList;
  auto& uv = m.m_uvList;
  const float s = m.m_meshType == MeshInfo::TesselationType::HalfCircleBackward ? -1.0f : 1.0f;
  uv.resize(v.size());
  uv[0] = {startU, 0.5f};
  const size_t rim = v.size() - 1;
  const CapAngles* table =
      rim > 1 && rim - 1 <= size_t(kMaxCapSegments) ? CapAnglesFor(int(rim - 1)) : nullptr;
  for (size_t j = 0; j < rim; ++j) {
    float sa, ca;
    if (table) {
      sa = table->uvSin[j];
      ca = table->uvCos[j];
    } else {
      float a = rim > 1 ? float(j) * kPi / float(rim - 1) : 0.0f;
      sa = std::sin(a);
      ca = std::cos(a);
    }
    uv[j + 1] = {startU + s * 0.5f * sa, (s * ca + 1) * 0.5f};
  }
}

// Each half of the cap shows the texture's cross-section from the centre to its edge, so the
// rim is split at its middle vertex with a copy that takes the other v.
void CapRoundedHeadUV(MeshInfo& m, float startU) {
  auto& v = m.m_vertexList;
  auto& tris = m.m_triangleList;
  size_t n = v.size();
  const bool split = n >= 2 && v[n - 1] == v[(n - 1) / 2];
  const size_t mid = split ? (n - 1) / 2 : n / 2;
  if (!split && n >= 2) {
    v.push_back(v[mid]);
    const size_t entry = 3 * mid - 2;
    if (mid >= 1 && entry < tris.size()) tris[entry] = uint32_t(n);
    if (!m.m_colorList.empty() && mid < m.m_colorList.size())
      m.m_colorList.push_back(m.m_colorList[mid]);
    m.UpdateVertices();
    m.UpdateTriangles();
    m.UpdateColors();
    n = v.size();
  }
  const float first = m.m_meshType == MeshInfo::TesselationType::HalfCircleBackward ? 0.0f : 1.0f;
  auto& uv = m.m_uvList;
  uv.resize(n);
  uv[0] = {startU, 0.5f};
  for (size_t i = 1; i < n; ++i) uv[i] = {startU, (i <= mid && i != n - 1) ? first : 1 - first};
}

}  // namespace

// ---- Lifecycle ----

void StrokeLayer::Setup(Stroke* stroke, LayerInfo* layerInfo, float segmentLength, float zOffset) {
  m_stroke = stroke;
  m_layerInfo = layerInfo;
  m_Offset = layerInfo ? layerInfo->m_Offset : Vec3();
  m_Offset.z += zOffset;
  m_segmentLength = segmentLength;
  m_walk.Clear();
  ReserveCapacity();
  Reset();
  if (layerInfo && layerInfo->m_showWhileDrawFault) m_opacity = m_targetOpacity = 0;
}

void StrokeLayer::Reset() {
  ClearDrawInfo();
  animBeginPos.Clear();
  animEndPos.Clear();
  if (m_layerInfo) m_layerInfo->Reset();
  m_fWaitT = 0;
  m_waitServed = false;
  m_advancing = false;
  m_fault = false;
  m_fadeTime = 0;
  m_opacity = 1;
  m_targetOpacity = 1;
  m_recordAnimDrawTime = 0;
}

void StrokeLayer::Clear() {
  Reset();
  GiveBackSpares();
  if (m_layerInfo) m_layerInfo->Clear();
  m_Offset = {};
  m_segmentLength = 0.1f;
  m_walk.Clear();
  m_stroke = nullptr;
  m_layerInfo = nullptr;
}

void StrokeLayer::ReserveCapacity() {
  if (!m_stroke || m_segmentLength <= 0) return;
  const CurveList& curves = m_stroke->curves();
  // Corner splits repeat a pair at each end of a piece.
  const size_t steps =
      size_t(std::ceil(ApproximateLength(curves) / m_segmentLength)) + 2 * curves.size() + 4;
  float widest = m_layerInfo ? std::max(m_layerInfo->m_weight, m_layerInfo->weight()) : 0.5f;
  const size_t segments = size_t(CapSegments(widest * 0.5f, m_segmentLength));
  PieceCapacity& c = Capacity();
  c.ribbonVertices = std::max(c.ribbonVertices, 2 * steps);
  c.ribbonIndices = std::max(c.ribbonIndices, 6 * steps);
  c.capVertices = std::max(c.capVertices, segments + 3);
  c.capIndices = std::max(c.capIndices, 3 * segments);
  m_Draws.reserve(curves.size() + 2);
  m_spare.reserve(curves.size() + 2);
  m_walk.Reserve(steps, curves.size());
  // The tracing records the finger one step apart; it may wander a little longer than the path.
  const size_t samples = 2 * steps + 16;
  if (!m_layerInfo) return;
  if (m_layerInfo->m_drawType == LayerInfo::DrawType::InputAnimated)
    m_stroke->ReserveDrawingRecord(samples);
  if (m_layerInfo->m_drawType == LayerInfo::DrawType::DrawingRecordAnimation) {
    // The replay holds a pair per sample as a ribbon, four vertices per sample as quads, and a
    // piece per touch or sharp turn of the finger.
    c.ribbonVertices = std::max(c.ribbonVertices, 4 * samples + 4);
    c.ribbonIndices = std::max(c.ribbonIndices, 6 * samples + 6);
    m_Draws.reserve(32);
    m_spare.reserve(32);
  }
}

int StrokeLayer::lastIndex() const {
  return m_stroke ? int(m_stroke->curves().size()) - 1 : -1;
}

// ---- Draw pieces ----

DrawInfo* StrokeLayer::AddNewDraw(TesselationType type) {
  std::unique_ptr<DrawInfo> draw;
  if (!m_spare.empty()) {
    draw = std::move(m_spare.back());
    m_spare.pop_back();
  } else {
    draw = FramePool<DrawInfo>::Get();
  }
  const PieceCapacity& c = Capacity();
  draw->m_strokeMesh.SetType(type);
  draw->m_strokeMesh.Reserve(c.ribbonVertices, c.ribbonIndices);
  draw->m_beginMesh.Reserve(c.capVertices, c.capIndices);
  draw->m_endMesh.Reserve(c.capVertices, c.capIndices);
  DrawInfo* raw = draw.get();
  m_Draws.push_back(std::move(draw));
  // Every piece may come back as a spare: room for all of them, taken while the layer grows.
  if (m_spare.capacity() < m_Draws.size() + m_spare.size())
    m_spare.reserve(m_Draws.capacity() + m_spare.size());
  return raw;
}

void StrokeLayer::ClearDrawInfo() {
  m_builtRecordSize = 0;
  m_builtRecordComplete = false;
  const bool inFlight = m_submittedFrame == Time::frameCount();
  for (auto& draw : m_Draws) {
    draw->Clear();
    if (inFlight)
      FramePool<DrawInfo>::Add(std::move(draw));
    else
      m_spare.push_back(std::move(draw));
  }
  m_Draws.clear();
}

void StrokeLayer::GiveBackSpares() {
  for (auto& draw : m_spare) FramePool<DrawInfo>::Add(std::move(draw));
  m_spare.clear();
}

// ---- Ribbon ----

int StrokeLayer::CapSegments(float halfWidth, float segmentLength) {
  if (!(segmentLength > 0)) return 0;
  float s = std::nearbyint(halfWidth * 2 * kPi / segmentLength);
  if (!std::isfinite(s) || s < 0) return 0;
  return int(std::min(s, 1024.0f));
}

void StrokeLayer::BuildFromCurves(const CurveList& curves, float weight, float segmentLength) {
  BuildFromCurves(curves, AnimationPos(0, 0), weight, segmentLength, kNoLimit, true);
}

void StrokeLayer::BuildFromCurves(const CurveList& curves, AnimationPos fromPos, float weight,
                                  float segmentLength, float maxLength, bool forward) {
  AnimationPos toPos = forward ? AnimationPos(int(curves.size()) - 1, 1) : AnimationPos(0, 0);
  BuildFromCurves(curves, fromPos, toPos, weight, segmentLength, maxLength, forward);
}

void StrokeLayer::BuildFromCurves(const CurveList& curves, AnimationPos fromPos, AnimationPos toPos,
                                  float weight, float segmentLength, float maxLength,
                                  bool forward) {
  ClearDrawInfo();
  // A step of no length would never get anywhere.
  if (curves.empty() || !(segmentLength > 0)) return;
  const int last = int(curves.size()) - 1;
  fromPos.CheckBounds(0, last);
  toPos.CheckBounds(0, last);
  const float h = weight * 0.5f;
  const RibbonSpec spec{
      &curves, toPos, h, segmentLength, maxLength, forward, CapSegments(h, segmentLength)};
  RibbonHead head;
  if (UsesWalk(curves, fromPos, h, segmentLength, maxLength, forward)) {
    CopyWalk(spec, head);
  } else {
    head.pos = fromPos;
    OpenPiece(spec, head);
  }
  WalkRibbon(spec, head);
}

void StrokeLayer::OpenPiece(const RibbonSpec& spec, RibbonHead& head) {
  head.draw = AddNewDraw(TesselationType::Mesh);
  At(*spec.curves, head.pos, spec.h, m_Offset, head.centre, head.normal);
  const float c = spec.forward ? -1.0f : 1.0f;
  AddHalfCircle(head.draw->m_beginMesh, head.centre, head.normal * c, spec.segments);
  AppendPair(head.draw->m_strokeMesh, head.centre, head.normal);
}

void StrokeLayer::ClosePiece(const RibbonSpec& spec, RibbonHead& head) {
  head.draw->m_strokeMesh.UpdateVertices();
  head.draw->m_strokeMesh.UpdateTriangles();
  const float e = spec.forward ? 1.0f : -1.0f;
  AddHalfCircle(head.draw->m_endMesh, head.centre, head.normal * e, spec.segments);
}

void StrokeLayer::WalkRibbon(const RibbonSpec& spec, RibbonHead& head) {
  const CurveList& curves = *spec.curves;
  const float segmentLength = spec.segmentLength, maxLength = spec.maxLength;
  float& length = head.length;
  for (int guard = 0; guard < kMaxWalkSteps; ++guard) {
    float step = segmentLength;
    if (length + segmentLength > maxLength) step = maxLength - length;
    length += segmentLength;
    float left = step;
    const bool moved = IteratePosition(curves, head.pos, spec.to, left, spec.forward, true);
    const float reached = moved && length <= maxLength ? length : maxLength;
    At(curves, head.pos, spec.h, m_Offset, head.centre, head.normal);
    AppendPair(head.draw->m_strokeMesh, head.centre, head.normal);
    BuildQuad(head.draw->m_strokeMesh, spec.forward);
    const bool shortOfTarget = spec.forward ? head.pos < spec.to : head.pos > spec.to;
    if (reached < maxLength && left > 0 && shortOfTarget) {
      // Stopped at a corner: close this piece and start the next on the following segment, so
      // the caps of both round the corner.
      ClosePiece(spec, head);
      if (spec.forward)
        head.pos.Reset(head.pos.n + 1, 0);
      else
        head.pos.Reset(head.pos.n - 1, 1);
      OpenPiece(spec, head);
    } else if (reached >= maxLength) {
      break;
    }
  }
  ClosePiece(spec, head);
}

bool StrokeLayer::UsesWalk(const CurveList& curves, AnimationPos fromPos, float h,
                           float segmentLength, float maxLength, bool forward) {
  if (!forward || fromPos != AnimationPos(0, 0) || maxLength != kNoLimit || !m_stroke ||
      &curves != &m_stroke->curves())
    return false;
  if (m_walk.Matches(curves, h, segmentLength, m_Offset)) return true;
  return m_walk.Build(curves, h, segmentLength, m_Offset);
}

void StrokeLayer::CopyWalk(const RibbonSpec& spec, RibbonHead& head) {
  // Without a length limit the length walked decides nothing, so only the head is carried on.
  for (const StrokeWalk::Piece& p : m_walk.pieces()) {
    head.draw = AddNewDraw(TesselationType::Mesh);
    head.pos = p.openPos;
    head.centre = p.openCentre;
    head.normal = p.openNormal;
    AddHalfCircle(head.draw->m_beginMesh, head.centre, head.normal * -1.0f, spec.segments);
    const uint32_t steps = m_walk.StepsBefore(p, spec.to);
    MeshInfo& ribbon = head.draw->m_strokeMesh;
    const auto vertices = m_walk.Vertices(p, steps + 1);
    const auto indices = m_walk.Indices(steps);
    ribbon.m_vertexList.insert(ribbon.m_vertexList.end(), vertices.begin(), vertices.end());
    ribbon.m_triangleList.insert(ribbon.m_triangleList.end(), indices.begin(), indices.end());
    head.draw->m_knownTextureSteps = m_walk.TextureSteps(p, steps + 1);
    if (steps > 0) {
      const StrokeWalk::Step& s = m_walk.step(p.firstStep + steps - 1);
      head.pos = s.pos;
      head.centre = s.centre;
      head.normal = s.normal;
    }
    // The rest of this piece is walked; a piece wholly before the head closes at its corner.
    if (steps < p.stepCount || !p.corner) return;
    ClosePiece(spec, head);
  }
}

void StrokeLayer::AddHalfCircle(MeshInfo& toMesh, Vec3 pos, Vec3 radius, int segments) {
  auto& v = toMesh.m_vertexList;
  auto& tris = toMesh.m_triangleList;
  const uint32_t k = uint32_t(v.size());
  v.push_back(pos);
  v.push_back(pos + radius);
  const CapAngles* table = CapAnglesFor(segments);
  for (int i = 1; i <= segments; ++i) {
    // Negative angles turn x towards -y: clockwise on screen.
    float ca, sa;
    if (table) {
      ca = table->rimCos[size_t(i)];
      sa = table->rimSin[size_t(i)];
    } else {
      const float a = -kPi * float(i) / float(segments);
      ca = std::cos(a);
      sa = std::sin(a);
    }
    v.push_back(pos + Vec3(radius.x * ca - radius.y * sa, radius.x * sa + radius.y * ca, radius.z));
    const uint32_t now = uint32_t(v.size() - 1);
    tris.push_back(k);
    tris.push_back(now - 1);
    tris.push_back(now);
  }
  toMesh.UpdateVertices();
  toMesh.UpdateTriangles();
}

void StrokeLayer::BuildQuad(MeshInfo& mesh, bool forward) {
  const size_t m = mesh.m_vertexList.size();
  if (m < 4) return;
  const uint32_t pr = uint32_t(m - 4), pl = uint32_t(m - 3), cr = uint32_t(m - 2),
                 cl = uint32_t(m - 1);
  auto& t = mesh.m_triangleList;
  if (forward) {
    t.insert(t.end(), {pr, pl, cr, cr, pl, cl});
  } else {
    t.insert(t.end(), {pr, cr, pl, cr, cl, pl});
  }
}

// ---- Texture coordinates and colours ----

float StrokeLayer::BuildTexCoord(MeshInfo& toMesh, LayerInfo::MapType mapType, float startU) {
  return BuildTexCoord(toMesh, {}, mapType, startU);
}

float StrokeLayer::BuildTexCoord(MeshInfo& toMesh, std::span<const float> knownSteps,
                                 LayerInfo::MapType mapType, float startU) {
  using MapType = LayerInfo::MapType;
  // A quad trail carries its own coordinates.
  if (toMesh.m_meshType == TesselationType::Quads) return startU;
  auto& uv = toMesh.m_uvList;
  const auto& v = toMesh.m_vertexList;
  uv.clear();
  float result = startU;
  if (!v.empty()) {
    const bool cap = IsCap(toMesh);
    switch (mapType) {
      case MapType::Point:
        uv.assign(v.size(), Vec2(0, 0));
        break;
      case MapType::Global: {
        const float s = HalfHeight();
        for (const Vec3& p : v) uv.push_back({(p.x / s + 1) * 0.5f, (p.y / s + 1) * 0.5f});
        break;
      }
      case MapType::LocalFixed:
      case MapType::LocalMobile:
        if (cap)
          CapLocalUV(toMesh, startU);
        else
          result = RibbonLocalUV(toMesh, knownSteps, startU, mapType == MapType::LocalMobile);
        break;
      case MapType::RoundedHead:
        if (cap) CapRoundedHeadUV(toMesh, startU);
        break;
    }
  }
  toMesh.UpdateUVs();
  return result;
}

void StrokeLayer::BuildTexCoord(int startDraw) {
  if (m_Draws.empty() || !m_layerInfo) return;
  using MapType = LayerInfo::MapType;
  const MapType body = m_layerInfo->m_mapType;
  const MapType heads = m_layerInfo->m_headsMapType;
  startDraw = std::clamp(startDraw, 0, int(m_Draws.size()) - 1);
  for (size_t i = size_t(startDraw); i < m_Draws.size(); ++i) {
    DrawInfo& d = *m_Draws[i];
    if (body != MapType::LocalMobile) {
      BuildTexCoord(d.m_beginMesh, heads, 0);
      float u = BuildTexCoord(d.m_strokeMesh, d.m_knownTextureSteps, body, 0);
      BuildTexCoord(d.m_endMesh, heads, u);
    } else {
      // The texture travels with the head of a growing stroke.
      BuildTexCoord(d.m_endMesh, heads, 1);
      float u = BuildTexCoord(d.m_strokeMesh, d.m_knownTextureSteps, body, 1);
      BuildTexCoord(d.m_beginMesh, heads, u);
    }
  }
}

void StrokeLayer::BuildVertexColor() {
  const Rgba c(1, 1, 1, m_opacity);
  for (auto& d : m_Draws) {
    d->m_beginMesh.BuildColors(c);
    d->m_strokeMesh.BuildColors(c);
    d->m_endMesh.BuildColors(c);
  }
}

// ---- Walking ----

bool StrokeLayer::IteratePosition(const CurveList& curves, AnimationPos& fromPos,
                                  AnimationPos toPos, float& maxSegmentLength, bool forward,
                                  bool continuity) {
  if (curves.empty()) return false;
  if (forward ? fromPos >= toPos : fromPos <= toPos) return false;
  const int last = int(curves.size()) - 1;
  fromPos.n = std::clamp(fromPos.n, 0, last);
  float& L = maxSegmentLength;
  while (L > 0) {
    const Curve& c = *curves[size_t(fromPos.n)];
    // The parameter advances by length over the local speed: exact on lines, close on curves.
    // A segment of no length is crossed without using any.
    const float s = c.GetVelocitySafe(fromPos.t, kSafeEpsilon).magnitude();
    if (forward) {
      const float e = fromPos.n == toPos.n ? toPos.t : 1.0f;
      if (s > 0) {
        const float d = fromPos.t + L / s;
        if (d <= e) {
          fromPos.t = d;
          L = 0;
          break;
        }
        L = s * (d - e);
      }
      fromPos.t = e;
      if (fromPos.n >= toPos.n || fromPos.n >= last) break;
      const Curve& next = *curves[size_t(fromPos.n + 1)];
      if (continuity && Vec3::Dot(c.GetNormalSafe(1, kSafeEpsilon),
                                  next.GetNormalSafe(0, kSafeEpsilon)) < kCornerDot)
        break;
      fromPos.Reset(fromPos.n + 1, 0);
    } else {
      const float e = fromPos.n == toPos.n ? toPos.t : 0.0f;
      if (s > 0) {
        const float d = fromPos.t - L / s;
        if (d >= e) {
          fromPos.t = d;
          L = 0;
          break;
        }
        L = s * (e - d);
      }
      fromPos.t = e;
      if (fromPos.n <= toPos.n || fromPos.n <= 0) break;
      const Curve& prev = *curves[size_t(fromPos.n - 1)];
      if (continuity && Vec3::Dot(c.GetNormalSafe(0, kSafeEpsilon),
                                  prev.GetNormalSafe(1, kSafeEpsilon)) < kCornerDot)
        break;
      fromPos.Reset(fromPos.n - 1, 1);
    }
  }
  return true;
}

bool StrokeLayer::IteratePosition(const CurveList& curves, AnimationPos& fromPos,
                                  float& maxSegmentLength, bool forward) {
  AnimationPos toPos = forward ? AnimationPos(int(curves.size()) - 1, 1) : AnimationPos(0, 0);
  return IteratePosition(curves, fromPos, toPos, maxSegmentLength, forward, false);
}

bool StrokeLayer::IteratePosition(float& maxSegmentLength, bool forward) {
  if (!m_stroke) return false;
  return IteratePosition(m_stroke->curves(), forward ? animEndPos : animBeginPos, maxSegmentLength,
                         forward);
}

// ---- Opacity and drawing ----

void StrokeLayer::setOpacity(float v) {
  v = Clamp01(v);
  if (v == m_targetOpacity) return;
  const bool rising = v > m_targetOpacity;
  m_targetOpacity = v;
  if (m_layerInfo)
    m_fadeTime = rising ? m_layerInfo->m_hideFadeInTime : m_layerInfo->m_hideFadeOutTime;
  else
    m_fadeTime = 0;
}

void StrokeLayer::UpdateOpacity(float dt) {
  const float d = m_targetOpacity - m_opacity;
  if (d == 0) return;
  float step = std::fabs(d);
  if (dt < m_fadeTime) step = std::min(step, dt / m_fadeTime);
  m_opacity = step >= std::fabs(d) ? m_targetOpacity : m_opacity + (d > 0 ? step : -step);
  for (auto& draw : m_Draws) {
    draw->m_beginMesh.UpdateOpacity(m_opacity);
    draw->m_strokeMesh.UpdateOpacity(m_opacity);
    draw->m_endMesh.UpdateOpacity(m_opacity);
  }
}

void StrokeLayer::Draw(const Node* node, float dt) {
  UpdateOpacity(dt);
  if (m_opacity <= 0 || !node || !m_layerInfo) return;
  const Mat4& matrix = node->localToWorld();
  const Material* material = m_layerInfo->m_material.get();
  const int layer = node->layer();
  if (!m_Draws.empty()) m_submittedFrame = Time::frameCount();
  for (const auto& d : m_Draws) {
    Draw(d->m_beginMesh, matrix, material, layer);
    Draw(d->m_strokeMesh, matrix, material, layer);
    Draw(d->m_endMesh, matrix, material, layer);
  }
}

void StrokeLayer::Draw(const MeshInfo& meshInfo, const Mat4& matrix, const Material* material,
                       int layer) {
  Graphics::DrawMesh(&meshInfo.m_mesh, matrix, material, layer);
}

}  // namespace tl
