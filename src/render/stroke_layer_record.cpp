// The replay of the child's recorded tracing: a ribbon whose colour shifts towards the fail
// colour where the finger strayed, or a trail of quads, following a replay clock. Only the
// newest samples are rebuilt each frame; the rest of the geometry stays as built.

#include <algorithm>
#include <cmath>

#include "platform/time.h"
#include "render/stroke.h"
#include "render/stroke_layer.h"
#include "util/frame_pool.h"

namespace tl {

namespace {

using DrawType = LayerInfo::DrawType;

// A ribbon is split before it would pass the 16-bit index range of some devices.
constexpr int kMaxRibbonVertices = 64999;
// Normals turning more than about 41 degrees between samples start a new piece.
constexpr float kTurnDot = 0.75f;

bool TouchStart(const DrawingRecord& r) {
  return r.distToPrev <= 0;
}

void RemoveTail(MeshInfo& m, size_t vertices, size_t indices) {
  m.m_vertexList.resize(m.m_vertexList.size() - std::min(vertices, m.m_vertexList.size()));
  if (m.m_colorList.size() > m.m_vertexList.size()) m.m_colorList.resize(m.m_vertexList.size());
  if (m.m_uvList.size() > m.m_vertexList.size()) m.m_uvList.resize(m.m_vertexList.size());
  m.m_triangleList.resize(m.m_triangleList.size() - std::min(indices, m.m_triangleList.size()));
}

}  // namespace

Rgba StrokeLayer::SmoothLerp(Rgba color0, Rgba color1, float f) {
  const float s = f * f * (3 - 2 * f);
  return {color0.r + (color1.r - color0.r) * s, color0.g + (color1.g - color0.g) * s,
          color0.b + (color1.b - color0.b) * s, color0.a + (color1.a - color0.a) * s};
}

bool StrokeLayer::GetLastRecordedPos(Vec3& pos) const {
  if (!m_stroke || m_stroke->drawingRecord().empty()) return false;
  pos = m_stroke->drawingRecord().back().point;
  return true;
}

Vec3 StrokeLayer::GetRecordPositionAt(int i, const Record& record, Vec3& norm) {
  const int n = int(record.size());
  Vec3 p = record[size_t(i)].point;
  Vec3 dir(0, -1, 0);
  const bool hasNext = i + 1 < n;
  const bool nextStarts = hasNext && TouchStart(record[size_t(i + 1)]);
  if (!TouchStart(record[size_t(i)])) {
    const bool endsRun = !hasNext || nextStarts;
    if (endsRun && i >= 2 && !TouchStart(record[size_t(i - 1)])) {
      // The last step of a run may be short: its direction comes from two samples back.
      dir = (p - record[size_t(i - 2)].point).normalized();
    } else {
      dir = (p - record[size_t(i - 1)].point) / record[size_t(i)].distToPrev;
      if (hasNext && !nextStarts)
        p = (record[size_t(i - 1)].point + p + record[size_t(i + 1)].point) / 3.0f;
    }
  } else if (hasNext && !nextStarts) {
    dir = (record[size_t(i + 1)].point - p) / record[size_t(i + 1)].distToPrev;
  }
  norm = Vec3(-dir.y, dir.x, dir.z);
  return p;
}

void StrokeLayer::ReleaseDraw(std::unique_ptr<DrawInfo> draw) {
  draw->Clear();
  if (m_submittedFrame == Time::frameCount())
    FramePool<DrawInfo>::Add(std::move(draw));
  else
    m_spare.push_back(std::move(draw));
}

void StrokeLayer::BuildMeshFromDrawRecord(const Record& record, float maxTime, float weight,
                                          float segmentLength, Rgba goodColor, Rgba failColor,
                                          bool forward) {
  m_firstRebuiltDraw = int(m_Draws.size());
  if (record.empty()) return;
  const int n = int(record.size());

  // Samples already built: two vertices per sample plus the doubled first pair per ribbon.
  int built = 0;
  for (const auto& d : m_Draws) built += std::max(d->m_strokeMesh.vertexCount() - 2, 0) / 2;
  // The newest sample is replaced by the tracing every frame, and the one before it is
  // smoothed with it: both are rebuilt.
  int k = std::clamp(built - 1, 0, n - 1);
  if (k > 0 && !TouchStart(record[size_t(k)])) --k;

  size_t remove = size_t(2 * std::max(built - k, 0));
  while (remove > 0 && !m_Draws.empty()) {
    MeshInfo& ribbon = m_Draws.back()->m_strokeMesh;
    const size_t verts = ribbon.m_vertexList.size();
    if (verts <= remove + 2) {
      remove -= std::min(remove, verts > 2 ? verts - 2 : verts);
      std::unique_ptr<DrawInfo> gone = std::move(m_Draws.back());
      m_Draws.pop_back();
      ReleaseDraw(std::move(gone));
      continue;
    }
    RemoveTail(ribbon, remove, 3 * remove);
    remove = 0;
  }
  DrawInfo* current = m_Draws.empty() ? nullptr : m_Draws.back().get();
  if (current) current->m_endMesh.Clear();
  m_firstRebuiltDraw = std::max(int(m_Draws.size()) - 1, 0);

  const float h = weight * 0.5f;
  const int segments = CapSegments(h, segmentLength);
  const float cBegin = forward ? -1.0f : 1.0f;
  const float cEnd = -cBegin;
  Vec3 norm;
  const int prevIndex = std::max(0, k - 1);
  Vec3 prevPos = GetRecordPositionAt(prevIndex, record, norm) + m_Offset;
  Vec3 prevNorm = norm;
  Rgba prevColor = SmoothLerp(goodColor, failColor, record[size_t(prevIndex)].outside);

  auto close = [&](DrawInfo* d) {
    MeshInfo& ribbon = d->m_strokeMesh;
    ribbon.UpdateVertices();
    ribbon.UpdateTriangles();
    ribbon.UpdateColors();
    d->m_endMesh.Clear();
    AddHalfCircle(d->m_endMesh, prevPos, prevNorm * (h * cEnd), segments);
    d->m_endMesh.BuildColors(prevColor);
  };
  auto open = [&](Vec3 pos, Vec3 N, Rgba color) {
    DrawInfo* d = AddNewDraw(TesselationType::Mesh);
    AddHalfCircle(d->m_beginMesh, pos, N * cBegin, segments);
    d->m_beginMesh.BuildColors(color);
    MeshInfo& ribbon = d->m_strokeMesh;
    for (int twice = 0; twice < 2; ++twice) {
      ribbon.m_vertexList.push_back(pos - N);
      ribbon.m_vertexList.push_back(pos + N);
      ribbon.m_colorList.push_back(color);
      ribbon.m_colorList.push_back(color);
    }
    BuildQuad(ribbon, forward);
    return d;
  };

  for (int c = k; c < n && record[size_t(c)].time <= maxTime; ++c) {
    const DrawingRecord& r = record[size_t(c)];
    const Vec3 pos = GetRecordPositionAt(c, record, norm) + m_Offset;
    const Vec3 N = norm * h;
    const Rgba color = SmoothLerp(goodColor, failColor, r.outside);
    MeshInfo* ribbon = current ? &current->m_strokeMesh : nullptr;
    const bool continues = ribbon && !TouchStart(r) &&
                           ribbon->vertexCount() + 2 <= kMaxRibbonVertices &&
                           Vec3::Dot(prevNorm, norm) >= kTurnDot;
    if (continues) {
      ribbon->m_vertexList.push_back(pos - N);
      ribbon->m_vertexList.push_back(pos + N);
      ribbon->m_colorList.push_back(color);
      ribbon->m_colorList.push_back(color);
      BuildQuad(*ribbon, forward);
    } else {
      if (current) close(current);
      current = open(pos, N, color);
    }
    prevPos = pos;
    prevNorm = norm;
    prevColor = color;
  }
  if (current) close(current);
}

void StrokeLayer::BuildQuadsFromDrawRecord(const Record& record, float maxTime, float weight,
                                           int skipPoints, Rgba goodColor, Rgba failColor,
                                           bool fixedSpriteOrientation, bool forward) {
  if (record.empty()) return;
  const int n = int(record.size());
  const int step = std::max(skipPoints, 0) + 1;
  const float h = weight * 0.5f;

  int quads = 0;
  for (const auto& d : m_Draws) quads += d->m_strokeMesh.vertexCount() / 4;
  // Quads sit on every step-th sample plus one on the newest: the last two quads cover the two
  // newest samples of the last build, which the tracing may have replaced, and are rebuilt.
  int keep = std::max(quads - 2, 0);
  while (keep > 0 && (keep - 1) * step >= n) --keep;
  size_t remove = size_t(quads - keep);
  while (remove > 0 && !m_Draws.empty()) {
    MeshInfo& m = m_Draws.back()->m_strokeMesh;
    const size_t have = size_t(m.vertexCount() / 4);
    if (have <= remove) {
      remove -= have;
      std::unique_ptr<DrawInfo> gone = std::move(m_Draws.back());
      m_Draws.pop_back();
      ReleaseDraw(std::move(gone));
      continue;
    }
    RemoveTail(m, 4 * remove, 6 * remove);
    remove = 0;
  }
  if (m_Draws.empty()) AddNewDraw(TesselationType::Quads);
  MeshInfo& m = m_Draws.back()->m_strokeMesh;

  Vec3 norm;
  for (int c = keep * step;; c += step) {
    if (c > n - 1) {
      // The newest sample always has its quad, visited once.
      if (c - step >= n - 1) break;
      c = n - 1;
    }
    const DrawingRecord& r = record[size_t(c)];
    if (r.time > maxTime) break;
    const Vec3 P = GetRecordPositionAt(c, record, norm) + m_Offset;
    const Vec3 N = fixedSpriteOrientation ? Vec3(h, 0, 0) : norm * h;
    const Vec3 D(N.y, -N.x, N.z);
    const Rgba color = SmoothLerp(goodColor, failColor, r.outside);
    m.m_vertexList.push_back(P - D - N);
    m.m_vertexList.push_back(P - D + N);
    m.m_vertexList.push_back(P + D - N);
    m.m_vertexList.push_back(P + D + N);
    for (int j = 0; j < 4; ++j) m.m_colorList.push_back(color);
    m.m_uvList.push_back({0, 0});
    m.m_uvList.push_back({0, 1});
    m.m_uvList.push_back({1, 0});
    m.m_uvList.push_back({1, 1});
    BuildQuad(m, forward);
    if (c == n - 1) break;
  }
  m.UpdateVertices();
  m.UpdateTriangles();
  m.UpdateColors();
  m.UpdateUVs();
}

bool StrokeLayer::AnimateRecord(float& dt) {
  const LayerInfo::DrawingRecordAnimationParams& R = m_layerInfo->m_drawingRecordAnimationParams;
  const Record& record = m_stroke->drawingRecord();
  // A replay that waited for the tracing shows the whole record at once; otherwise the clock
  // runs from the layer's start, and samples carry the drawing time from the first touch, so
  // each shows no later than it was drawn.
  if (!record.empty() && m_layerInfo->m_waitForLayerFinished != DrawType::None &&
      m_recordAnimDrawTime == 0)
    m_recordAnimDrawTime = record.back().time;
  else
    m_recordAnimDrawTime += dt;

  const bool complete = !record.empty() && m_recordAnimDrawTime >= record.back().time;
  if (complete && m_builtRecordComplete && record.size() == m_builtRecordSize &&
      record.back().time == m_builtBackTime && record.back().point == m_builtBackPoint &&
      record.back().outside == m_builtBackOutside)
    return dt > 0;
  m_builtRecordComplete = complete;
  m_builtRecordSize = record.size();
  if (!record.empty()) {
    m_builtBackTime = record.back().time;
    m_builtBackPoint = record.back().point;
    m_builtBackOutside = record.back().outside;
  }

  if (!R.m_spriteRendering) {
    const int before = int(m_Draws.size());
    BuildMeshFromDrawRecord(record, m_recordAnimDrawTime, m_layerInfo->weight(), m_segmentLength,
                            R.m_materialColor, R.m_failColor, true);
    BuildTexCoord(std::min(std::max(before - 2, 0), m_firstRebuiltDraw));
  } else if (!record.empty()) {
    BuildQuadsFromDrawRecord(record, m_recordAnimDrawTime, m_layerInfo->weight(), R.m_skipPoints,
                             R.m_materialColor, R.m_failColor, R.m_fixedSpriteOrientation, true);
  }
  return dt > 0;
}

}  // namespace tl
