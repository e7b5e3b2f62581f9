#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "render/stroke.h"
#include "render/stroke_layer.h"
#include "render_fixture.h"

namespace tl {
namespace {

using MapType = LayerInfo::MapType;

// FNV-1a over the bytes of every array of every piece, in order: any change of a single bit of
// a vertex, texture coordinate, colour or index changes the hash.
struct Hash {
  uint64_t h = 1469598103934665603ull;
  void Bytes(const void* p, size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
  }
  template <class T>
  void Array(const std::vector<T>& v) {
    const uint64_t n = v.size();
    Bytes(&n, sizeof n);
    if (!v.empty()) Bytes(v.data(), v.size() * sizeof(T));
  }
  void Mesh(const MeshInfo& m) {
    Array(m.m_vertexList);
    Array(m.m_uvList);
    Array(m.m_colorList);
    Array(m.m_triangleList);
  }
  void Layer(const StrokeLayer& layer) {
    const uint64_t pieces = layer.draws().size();
    Bytes(&pieces, sizeof pieces);
    for (const auto& d : layer.draws()) {
      Mesh(d->m_beginMesh);
      Mesh(d->m_strokeMesh);
      Mesh(d->m_endMesh);
    }
  }
};

// Strokes with lines, corners, gentle bends, both kinds of curve and a dot.
void MakeStroke(Stroke& s, int kind) {
  switch (kind) {
    case 0:  // the stem with a foot of the E-like test glyph
      s.AddLine({-1, 3, 0}, {-1, -3, 0});
      s.AddLine({1.5f, -3, 0});
      break;
    case 1:  // its bowl
      s.AddCubicBezier({1.5f, 0, 0}, {2.5f, 0, 0}, {2.5f, -3, 0}, {1.5f, -3, 0});
      break;
    case 2:  // a bend that continues, a quadratic hook and a corner
      s.AddLine({0, 0, 0}, {1, 0.2f, 0});
      s.AddLine({2, 0.7f, 0});
      s.AddQuadraticBezier({3, 1.4f, 0}, {2.6f, 2.2f, 0});
      s.AddLine({1.3f, 1.1f, 0});
      break;
    case 3:  // a loop with a coinciding control point
      s.AddCubicBezier({0, 0, 0}, {0, 0, 0}, {2, 2, 0}, {0, 1.5f, 0});
      s.AddCubicBezier({-2, 1, 0}, {1, -1, 0}, {2.2f, 0.3f, 0});
      break;
    default:  // a dot
      s.AddPoint({0.4f, 0.6f, 0});
      break;
  }
}

struct Config {
  MapType body, heads;
  float weight, segmentLength, z;
};

// One layer built again and again as the animations build it: a head growing frame by frame
// from the start, the part between a moving tail and the head, the whole stroke, the stroke
// from the head backwards and with a length limit. Every build goes into the hash.
uint64_t BuildSequenceHash(int strokeKind, const Config& c) {
  Stroke stroke;
  MakeStroke(stroke, strokeKind);
  LayerInfo info = test::MakeLayer(LayerInfo::DrawType::AutoAnimated);
  info.m_mapType = c.body;
  info.m_headsMapType = c.heads;
  StrokeLayer layer;
  layer.Setup(&stroke, &info, c.segmentLength, c.z);
  const auto& curves = stroke.curves();
  Hash hash;
  auto build = [&](AnimationPos from, AnimationPos to, float maxLength, bool forward) {
    layer.BuildFromCurves(curves, from, to, c.weight, c.segmentLength, maxLength, forward);
    layer.BuildTexCoord(0);
    layer.BuildVertexColor();
    hash.Layer(layer);
  };
  const AnimationPos start(0, 0), end(int(curves.size()) - 1, 1);
  for (float speed : {0.037f, 0.1f, 0.2513f}) {
    AnimationPos head = start, tail = start;
    for (int frame = 0; frame < 400; ++frame) {
      float step = speed;
      const bool moved = StrokeLayer::IteratePosition(curves, head, step, true);
      build(start, head, StrokeLayer::kNoLimit, true);
      if (frame % 3 == 0) {
        float back = speed * 0.5f;
        StrokeLayer::IteratePosition(curves, tail, back, true);
        if (tail > head) tail = head;
        build(tail, head, StrokeLayer::kNoLimit, true);
        build(head, start, StrokeLayer::kNoLimit, false);
      }
      if (!moved) break;
    }
  }
  build(start, end, StrokeLayer::kNoLimit, true);
  build(end, start, StrokeLayer::kNoLimit, false);
  for (float limit : {0.0f, 0.05f, 0.33f, 1.7f}) build(start, end, limit, true);
  // Exactly on segment boundaries, where a corner may end or start a piece.
  for (int n = 0; n < int(curves.size()); ++n) {
    build(start, AnimationPos(n, 0), StrokeLayer::kNoLimit, true);
    build(start, AnimationPos(n, 1), StrokeLayer::kNoLimit, true);
  }
  // A rebuild after the layer has been set up again gives the same arrays.
  layer.Setup(&stroke, &info, c.segmentLength, c.z);
  build(start, end, StrokeLayer::kNoLimit, true);
  return hash.h;
}

const Config kConfigs[] = {
    {MapType::LocalFixed, MapType::RoundedHead, 0.5f, 0.1f, 0},
    {MapType::LocalMobile, MapType::LocalMobile, 0.5f, 0.1f, -0.01f},
    {MapType::Global, MapType::Point, 0.3f, 0.025f, 0},
    {MapType::LocalFixed, MapType::LocalFixed, 0.8f, 0.4f, 0.02f},
};
constexpr int kStrokeKinds = 5;

// Recorded from the meshing as it stood before it was made faster; the arrays must stay the
// same bit for bit.
const uint64_t kExpected[kStrokeKinds][std::size(kConfigs)] = {
    {0x7a8e7d94975d95ebull, 0x9ef9ede166c58bdfull, 0xfe76663d78af1decull, 0xe8749f4dc2a83180ull},
    {0x40c516fe1b9c6245ull, 0x71af8ee195ad6383ull, 0x6769192c1c623bc0ull, 0xc57d28272d0c6ee7ull},
    {0x4ff123f206e2e32dull, 0xe6d3abc55a95f669ull, 0x659d850b920bed33ull, 0xa2852f4147e95138ull},
    {0x1ea5ea4bba41eb85ull, 0x6f20b7091152a75cull, 0xb16506a44be9a953ull, 0x5b2d1aa965e6406aull},
    {0x7065d0fab57249b3ull, 0xd68bb5a12daf0cb2ull, 0xe514ded95d4e0f56ull, 0x6453a4749a5d3dc8ull},
};

TEST(StrokeMeshHashTest, ArraysStayBitIdenticalOverManyHeadsForEveryStrokeAndLayer) {
  std::string table;
  bool same = true;
  for (int s = 0; s < kStrokeKinds; ++s) {
    table += "    {";
    for (size_t c = 0; c < std::size(kConfigs); ++c) {
      const uint64_t h = BuildSequenceHash(s, kConfigs[c]);
      char buf[32];
      std::snprintf(buf, sizeof buf, "0x%016llxull, ", static_cast<unsigned long long>(h));
      table += buf;
      if (h != kExpected[s][c]) {
        same = false;
        ADD_FAILURE() << "stroke " << s << ", layer configuration " << c;
      }
    }
    table += "},\n";
  }
  if (!same) std::printf("hashes now:\n%s", table.c_str());
}

}  // namespace
}  // namespace tl
