/*
 * Checks the geometry StrokeLayer makes from hand-built strokes: caps and ribbon, splitting at
 * corners, texture coordinates, colours and opacity, and the walk along curves. Most tests add
 * segments to the stroke of a Built first, then set up and mesh its layer and read the resulting
 * pieces. Texture coordinates and colours are built after meshing, since they are sized to the
 * vertices it leaves. Position and mapping functions that are static are called directly on curves
 * or bare meshes. Tests that draw also end frames and clear the graphics submissions themselves,
 * because both are static state that outlives a test.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/graphics.h"
#include "platform/time.h"
#include "render/animation_pos.h"
#include "render/mesh_info.h"
#include "render/stroke.h"
#include "render/stroke_layer.h"
#include "render_fixture.h"

namespace tl {
namespace {

using MapType = LayerInfo::MapType;

// A stroke layer over a hand-built stroke, without a glyph.
struct Built {
  // Members are destroyed in reverse order, so the layer goes before the stroke and info whose
  // addresses Setup hands it. The layer goes on reading info through that address: a test below
  // changes m_mapType after Build and the next BuildTexCoord follows it.
  Stroke stroke;
  LayerInfo info = test::MakeLayer(LayerInfo::DrawType::Static);
  StrokeLayer layer;

  void Setup() { layer.Setup(&stroke, &info, 0.1f, 0); }
  // The weight is the full width, so the default 0.5 puts the edges 0.25 to either side. The
  // segment length 0.1 must match the one Setup passes.
  void Build(float weight = 0.5f) {
    Setup();
    layer.BuildFromCurves(stroke.curves(), weight, 0.1f);
  }
  // Take the reference anew after a rebuild: one made in the frame the piece was drawn puts
  // another piece at this index.
  const DrawInfo& Piece(size_t i) const { return *layer.draws()[i]; }
};

// In radians from -pi to pi, so straight down is about -1.57 and straight up 1.57; z is ignored.
float Angle(Vec3 v) {
  return std::atan2(v.y, v.x);
}

TEST(StrokeMeshTest, StraightStrokeIsOnePieceWithSixteenSegmentCapsAndAPairEveryStep) {
  Built b;
  b.stroke.AddLine({0, 0, 0}, {1, 0, 0});
  b.Build();
  ASSERT_EQ(b.layer.draws().size(), 1u);
  const DrawInfo& d = b.Piece(0);
  // 0.25 * 2 pi / 0.1 = 15.7: 16 segments, centre plus 17 rim vertices.
  EXPECT_EQ(StrokeLayer::CapSegments(0.25f, 0.1f), 16);
  EXPECT_EQ(d.m_beginMesh.vertexCount(), 18);
  // A fan round the centre has one triangle per segment: 16 * 3 indices.
  EXPECT_EQ(d.m_beginMesh.m_triangleList.size(), 48u);
  EXPECT_EQ(d.m_endMesh.vertexCount(), 18);

  const auto& v = d.m_strokeMesh.m_vertexList;
  // Length 1 in steps of 0.1 gives 11 pairs, so 22 vertices. This is a lower bound; the later loop
  // holds extra ones to x = 1.
  ASSERT_GE(v.size(), 22u);
  for (size_t i = 0; i <= 10; ++i) {
    EXPECT_NEAR(v[2 * i].x, 0.1f * float(i), 1e-5f) << "pair " << i;
    EXPECT_NEAR(v[2 * i].y, -0.25f, 1e-6f);     // right edge
    EXPECT_NEAR(v[2 * i + 1].y, 0.25f, 1e-6f);  // left edge
  }
  for (size_t i = 22; i < v.size(); ++i) EXPECT_NEAR(v[i].x, 1, 1e-5f);
  // A strip of n vertices has n - 2 triangles, so 22 vertices would give 20 triangles and 60
  // indices.
  EXPECT_EQ(d.m_strokeMesh.m_triangleList.size(), 3 * (v.size() - 2));
  // No backend reads normals of a flat stroke: none are made.
  EXPECT_TRUE(d.m_strokeMesh.m_normalList.empty());

  // The start cap bulges backwards, the end cap forwards, both of radius 0.25.
  for (const Vec3& p : d.m_beginMesh.m_vertexList) {
    EXPECT_LE(p.x, 1e-6f);
    EXPECT_LE((p - Vec3(0, 0, 0)).magnitude(), 0.25f + 1e-5f);
  }
  for (const Vec3& p : d.m_endMesh.m_vertexList) EXPECT_GE(p.x, 1 - 1e-6f);
  // Vertex 0 is the centre and 1 to 17 the rim, so 9 is halfway round and points straight back.
  EXPECT_NEAR(d.m_beginMesh.m_vertexList[9].x, -0.25f, 1e-5f);  // the rim's middle
}

TEST(StrokeMeshTest, SharpCornersSplitIntoPiecesWhileGentleBendsDoNot) {
  struct Case {
    const char* name;
    float degrees;
    size_t pieces;
  };
  // The table brackets the limit: a turn of 30 degrees stays in one piece and 45 already splits,
  // with the exact switch left open.
  for (Case c : {Case{"right angle", 90, 2}, Case{"gentle bend", 30, 1},
                 Case{"just past the limit", 45, 2}, Case{"straight on", 0, 1}}) {
    Built b;
    const float a = c.degrees * kDeg2Rad;
    b.stroke.AddLine({0, 0, 0}, {1, 0, 0});
    // AddLine with one point goes on from the end of the last segment, here turning by a. At 90
    // degrees the new end is (1, 1).
    b.stroke.AddLine({1 + std::cos(a), std::sin(a), 0});
    b.Build();
    ASSERT_EQ(b.layer.draws().size(), c.pieces) << c.name;
    if (c.pieces == 2) {
      // The pieces meet at the corner, each rounded there by its own cap.
      const Vec3 endCentre = b.Piece(0).m_endMesh.m_vertexList[0];
      const Vec3 beginCentre = b.Piece(1).m_beginMesh.m_vertexList[0];
      EXPECT_NEAR(endCentre.x, 1, 1e-5f) << c.name;
      EXPECT_NEAR(beginCentre.x, 1, 1e-5f) << c.name;
      EXPECT_NEAR(endCentre.y, 0, 1e-5f) << c.name;
    }
  }
}

TEST(StrokeMeshTest, DotIsAFullDiscOfTheStrokeWidth) {
  Built b;
  b.stroke.AddPoint({2, 3, 0});
  b.Build(0.5f);
  ASSERT_EQ(b.layer.draws().size(), 1u);
  const DrawInfo& d = b.Piece(0);
  // Together the two caps sweep the whole circle round the dot.
  std::vector<float> angles;
  for (const MeshInfo* cap : {&d.m_beginMesh, &d.m_endMesh}) {
    const auto& v = cap->m_vertexList;
    EXPECT_EQ(v[0], Vec3(2, 3, 0));
    for (size_t i = 1; i < v.size(); ++i) {
      EXPECT_NEAR((v[i] - v[0]).magnitude(), 0.25f, 1e-5f);
      angles.push_back(Angle(v[i] - v[0]));
    }
  }
  // Pi / 2 is about 1.571, so each window takes a rim point within 0.07 radians of straight down
  // or straight up.
  bool below = false, above = false;
  for (float a : angles) {
    below |= a < -1.5f && a > -1.65f;
    above |= a > 1.5f && a < 1.65f;
  }
  EXPECT_TRUE(below);
  EXPECT_TRUE(above);
}

TEST(StrokeMeshTest, BackwardBuildWindsTheSameRibbonFromTheOtherEnd) {
  Built b;
  b.stroke.AddLine({0, 0, 0}, {1, 0, 0});
  b.Setup();
  // With forward false the build runs from the given position back to the stroke's start, so the
  // end of the only segment becomes the first pair.
  b.layer.BuildFromCurves(b.stroke.curves(), AnimationPos(0, 1), 0.5f, 0.1f, StrokeLayer::kNoLimit,
                          false);
  ASSERT_EQ(b.layer.draws().size(), 1u);
  const auto& v = b.Piece(0).m_strokeMesh.m_vertexList;
  EXPECT_NEAR(v.front().x, 1, 1e-5f);
  // The last two vertices are the final pair; size() - 2 is its first vertex, now at the start of
  // the stroke.
  EXPECT_NEAR(v[v.size() - 2].x, 0, 1e-5f);
  // Backward start cap bulges past the end at x = 1.
  for (const Vec3& p : b.Piece(0).m_beginMesh.m_vertexList) EXPECT_GE(p.x, 1 - 1e-6f);
}

TEST(StrokeMeshTest, PiecesDrawnThisFrameAreNotRebuiltUntilTheFrameIsDrawn) {
  Time::Reset();
  Scene scene;
  Node* node = scene.CreateRoot("Glyph");
  Built b;
  b.stroke.AddLine({0, 0, 0}, {1, 0, 0});
  b.Build();
  // Kept only to compare addresses, never followed.
  const DrawInfo* drawn = b.layer.draws()[0].get();
  b.layer.Draw(node, 0);
  // One submission for each mesh of the single piece: begin cap, ribbon and end cap.
  ASSERT_EQ(Graphics::submissions().size(), 3u);
  // Rebuilt in the same frame: the submitted piece goes to the frame pool, a fresh one is built.
  b.layer.BuildFromCurves(b.stroke.curves(), 0.5f, 0.1f);
  const DrawInfo* rebuilt = b.layer.draws()[0].get();
  EXPECT_NE(rebuilt, drawn);
  Graphics::ClearSubmissions();
  Time::EndFrame();
  // Not drawn since: the layer rebuilds its own piece in place.
  b.layer.BuildFromCurves(b.stroke.curves(), 0.5f, 0.1f);
  EXPECT_EQ(b.layer.draws()[0].get(), rebuilt);
  b.layer.Draw(node, 0);
  // The submissions are still listed when the next rebuild comes, so it is the end of the frame,
  // not ClearSubmissions, that lets the piece be reused in place.
  Time::EndFrame();
  b.layer.BuildFromCurves(b.stroke.curves(), 0.5f, 0.1f);
  EXPECT_EQ(b.layer.draws()[0].get(), rebuilt);
  Graphics::ClearSubmissions();
}

TEST(StrokeMeshTest, LayerOffsetAndDepthAreAddedToEveryVertex) {
  Built b;
  b.info.m_Offset = {0.5f, 0, 0.2f};
  b.stroke.AddLine({0, 0, 0}, {1, 0, 0});
  // Called directly because Built::Setup passes a depth of 0. The layer offset's 0.2 plus this
  // depth of -0.01 makes the z of 0.19.
  b.layer.Setup(&b.stroke, &b.info, 0.1f, -0.01f);
  b.layer.BuildFromCurves(b.stroke.curves(), 0.5f, 0.1f);
  EXPECT_FLOAT_EQ(b.layer.offset().z, 0.19f);
  for (const Vec3& p : b.Piece(0).m_strokeMesh.m_vertexList) {
    EXPECT_FLOAT_EQ(p.z, 0.19f);
    EXPECT_GE(p.x, 0.5f - 1e-5f);
  }
}

TEST(AnimationPosTest, OrdersBySegmentThenParameterAndChecksBounds) {
  EXPECT_GT(AnimationPos(2, 0.5f), AnimationPos(1, 0.9f));
  EXPECT_EQ(AnimationPos(1, 0.5f), AnimationPos(1, 0.5f));
  EXPECT_LT(AnimationPos(1, 0.2f), AnimationPos(1, 0.5f));
  // The end of one segment and the start of the next order as different positions even where they
  // are the same point: the segment number decides before t.
  EXPECT_EQ(AnimationPos::Comparison({0, 1}, {1, 0}), -1);
  EXPECT_EQ(AnimationPos::Comparison({1, 0}, {1, 0}), 0);

  struct Case {
    AnimationPos in, out;
  };
  // A segment number out of range takes t with it to that end: {5, 0.2} becomes {3, 1}, not {3,
  // 0.2}. With the number in range only t is clamped.
  for (Case c : {Case{{5, 0.2f}, {3, 1}}, Case{{-1, 0.7f}, {0, 0}}, Case{{2, 1.3f}, {2, 1}},
                 Case{{1, -0.5f}, {1, 0}}}) {
    AnimationPos p = c.in;
    p.CheckBounds(0, 3);
    EXPECT_EQ(p, c.out) << c.in.n << "," << c.in.t;
  }
}

TEST(IteratePositionTest, CrossesSmoothJoinsAndStopsAtCornersWithContinuity) {
  Stroke straight, corner;
  straight.AddLine({0, 0, 0}, {1, 0, 0});
  straight.AddLine({2, 0, 0});
  corner.AddLine({0, 0, 0}, {1, 0, 0});
  corner.AddLine({1, 1, 0});
  const AnimationPos end(1, 1);

  AnimationPos p(0, 0.9f);
  // The walk takes len by reference and leaves in it the distance not yet covered. Here 0.1
  // finishes the first segment and 0.2 goes into the second, which has length 1, so t is 0.2.
  float len = 0.3f;
  EXPECT_TRUE(StrokeLayer::IteratePosition(straight.curves(), p, end, len, true, true));
  EXPECT_EQ(p.n, 1);
  EXPECT_NEAR(p.t, 0.2f, 1e-5f);
  EXPECT_FLOAT_EQ(len, 0);

  p = {0, 0.9f};
  len = 0.3f;
  EXPECT_TRUE(StrokeLayer::IteratePosition(corner.curves(), p, end, len, true, true));
  // The walk stays at the end of segment 0 rather than the start of segment 1. Reaching the corner
  // used 0.1 of the 0.3, and the other 0.2 is handed back.
  EXPECT_EQ(p, AnimationPos(0, 1));
  EXPECT_NEAR(len, 0.2f, 1e-5f);

  // Without corner stops the walk turns the corner.
  p = {0, 0.9f};
  len = 0.3f;
  EXPECT_TRUE(StrokeLayer::IteratePosition(corner.curves(), p, len, true));
  EXPECT_EQ(p.n, 1);
  EXPECT_NEAR(p.t, 0.2f, 1e-5f);

  // Backwards, and a walk that has arrived already.
  p = {1, 0.5f};
  // Half of segment 1 and half of segment 0 add up to 1, which ends at t = 0.5 on segment 0.
  len = 1.0f;
  EXPECT_TRUE(StrokeLayer::IteratePosition(straight.curves(), p, len, false));
  EXPECT_EQ(p.n, 0);
  EXPECT_NEAR(p.t, 0.5f, 1e-5f);
  len = 1.0f;
  EXPECT_TRUE(StrokeLayer::IteratePosition(straight.curves(), p, len, false));
  EXPECT_EQ(p, AnimationPos(0, 0));
  // Only 0.5 was left before the start, so the other half stays in len. The call still returns
  // true because it moved; false comes only from the next one, which cannot move and leaves len
  // whole.
  EXPECT_NEAR(len, 0.5f, 1e-5f);
  len = 1;
  EXPECT_FALSE(StrokeLayer::IteratePosition(straight.curves(), p, len, false));
  EXPECT_FLOAT_EQ(len, 1);
}

TEST(IteratePositionTest, SegmentOfNoLengthIsCrossedWithoutNaN) {
  Stroke s;
  s.AddLine({0, 0, 0}, {1, 0, 0});
  s.AddLine({1, 0, 0}, {1, 0, 0});
  s.AddLine({1, 0, 0}, {2, 0, 0});
  // 0.5 finishes segment 0, segment 1 takes nothing, and the other 0.5 reaches the middle of
  // segment 2. A NaN in t would fail the NEAR check, so only len needs its own test.
  AnimationPos p(0, 0.5f);
  float len = 1.0f;
  StrokeLayer::IteratePosition(s.curves(), p, len, true);
  EXPECT_EQ(p.n, 2);
  EXPECT_NEAR(p.t, 0.5f, 1e-5f);
  EXPECT_FALSE(std::isnan(len));
}

TEST(TexCoordTest, LocalMappingsRunAlongTheStrokeInWidths) {
  Built b;
  b.stroke.AddLine({0, 0, 0}, {1, 0, 0});
  b.Build(0.5f);
  // BuildTexCoord takes the u to start from and returns the u it arrives at, so a caller can carry
  // it from mesh to mesh. Length 1 over width 0.5 gives 2.
  MeshInfo& ribbon = b.layer.draws()[0]->m_strokeMesh;
  // Each step of 0.1 over a width of 0.5 moves u by 0.2.
  EXPECT_NEAR(StrokeLayer::BuildTexCoord(ribbon, MapType::LocalFixed, 0), 2, 1e-4f);
  EXPECT_EQ(ribbon.m_uvList.size(), ribbon.m_vertexList.size());
  EXPECT_NEAR(ribbon.m_uvList[2].x, 0.2f, 1e-5f);
  EXPECT_EQ(ribbon.m_uvList[0].y, 0);
  EXPECT_EQ(ribbon.m_uvList[1].y, 1);
  // Mobile counts back from the head.
  EXPECT_NEAR(StrokeLayer::BuildTexCoord(ribbon, MapType::LocalMobile, 1), -1, 1e-4f);
  // The u passed in now belongs to the last pair, and the returned -1 to the first: 1 - 2.
  EXPECT_NEAR(ribbon.m_uvList.back().x, 1, 1e-6f);

  MeshInfo& cap = b.layer.draws()[0]->m_endMesh;
  StrokeLayer::BuildTexCoord(cap, MapType::LocalFixed, 2);
  EXPECT_EQ(cap.m_uvList[0], Vec2(2, 0.5f));
  EXPECT_NEAR(cap.m_uvList[1].y, 1, 1e-6f);     // left edge first
  // The radius is half a width, so the rim reaches 0.5 beyond the centre's u of 2.
  EXPECT_NEAR(cap.m_uvList[9].x, 2.5f, 1e-5f);  // the rim's middle bulges forwards
  EXPECT_NEAR(cap.m_uvList.back().y, 0, 1e-6f);

  // This mapping is for caps; on a ribbon it returns 0 and drops the coordinates left by the
  // previous call.
  EXPECT_TRUE(StrokeLayer::BuildTexCoord(ribbon, MapType::RoundedHead, 0) == 0);
  EXPECT_TRUE(ribbon.m_uvList.empty());
}

TEST(TexCoordTest, LayerMapsEachPieceFromItsTailOrFromItsHead) {
  Built b;
  b.stroke.AddLine({0, 0, 0}, {1, 0, 0});
  b.stroke.AddLine({1, 1, 0});  // a corner: two pieces, each mapped anew
  b.info.m_mapType = MapType::LocalFixed;
  b.info.m_headsMapType = MapType::LocalFixed;
  b.Build(0.5f);
  ASSERT_EQ(b.layer.draws().size(), 2u);
  b.layer.BuildTexCoord(0);
  for (const auto& d : b.layer.draws()) {
    EXPECT_EQ(d->m_beginMesh.m_uvList[0].x, 0);
    // The end cap takes up the u where the ribbon stops, so the texture runs on across the join.
    EXPECT_NEAR(d->m_endMesh.m_uvList[0].x, d->m_strokeMesh.m_uvList.back().x, 1e-6f);
  }
  b.info.m_mapType = MapType::LocalMobile;
  b.layer.BuildTexCoord(5);  // clamped to the last piece
  const DrawInfo& last = b.Piece(1);
  // The head's cap centre is fixed at 1. The piece is 1 long and 0.5 wide, which takes off 2 and
  // gives the -1 at its start.
  EXPECT_EQ(last.m_endMesh.m_uvList[0].x, 1);
  EXPECT_NEAR(last.m_beginMesh.m_uvList[0].x, last.m_strokeMesh.m_uvList[0].x, 1e-6f);
  EXPECT_NEAR(last.m_strokeMesh.m_uvList[0].x, -1, 1e-4f);
  EXPECT_EQ(b.Piece(0).m_endMesh.m_uvList[0].x, b.Piece(0).m_strokeMesh.m_uvList.back().x);
}

TEST(TexCoordTest, GlobalMapsTheViewOntoTheUnitSquare) {
  MeshInfo m(MeshInfo::TesselationType::Mesh);
  m.m_vertexList = {{0, 0, 0}, {5, -5, 0}};  // no camera: half height 5
  StrokeLayer::BuildTexCoord(m, MapType::Global, 0);
  EXPECT_EQ(m.m_uvList[0], Vec2(0.5f, 0.5f));
  // The view is 10 units across, so x = 5 gives 5 / 10 + 0.5 = 1 and y = -5 gives 0.
  EXPECT_EQ(m.m_uvList[1], Vec2(1, 0));
  StrokeLayer::BuildTexCoord(m, MapType::Point, 0);
  EXPECT_EQ(m.m_uvList[1], Vec2(0, 0));
}

TEST(TexCoordTest, RoundedHeadSplitsTheCapOnceWithACopyOfTheMiddleVertex) {
  MeshInfo cap(MeshInfo::TesselationType::HalfCircleBackward);
  StrokeLayer::AddHalfCircle(cap, {0, 0, 0}, {0, -0.25f, 0}, 16);
  cap.BuildColors({1, 1, 1, 0.5f});
  ASSERT_EQ(cap.vertexCount(), 18);
  StrokeLayer::BuildTexCoord(cap, MapType::RoundedHead, 0.7f);
  ASSERT_EQ(cap.vertexCount(), 19);
  // Vertex 9 needs v = 0 for the triangle before it and v = 1 for the one after, but a vertex
  // holds one coordinate. So a copy at the same place is appended as 18, after the old last index
  // 17.
  EXPECT_EQ(cap.m_vertexList[18], cap.m_vertexList[9]);
  // The copy needs a colour too, or the colour array would be shorter than the vertex array.
  EXPECT_EQ(cap.m_colorList.size(), 19u);
  // The triangle after vertex 9 now starts at the copy.
  EXPECT_EQ(cap.m_triangleList[3 * 9 - 2], 18u);
  EXPECT_EQ(cap.m_uvList[0], Vec2(0.7f, 0.5f));
  for (int i = 1; i <= 9; ++i) EXPECT_EQ(cap.m_uvList[size_t(i)].y, 0) << i;
  for (int i = 10; i <= 18; ++i) EXPECT_EQ(cap.m_uvList[size_t(i)].y, 1) << i;
  // A second pass finds the split and keeps it.
  StrokeLayer::BuildTexCoord(cap, MapType::RoundedHead, 0.7f);
  EXPECT_EQ(cap.vertexCount(), 19);
  EXPECT_EQ(cap.m_uvList[9].y, 0);
}

TEST(MeshInfoTest, UpdateVerticesRecomputesTheBoundsAndMarksTheMeshChanged) {
  MeshInfo m(MeshInfo::TesselationType::Mesh);
  m.m_vertexList = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
  const uint64_t version = m.m_mesh.version();
  m.UpdateVertices();
  EXPECT_NE(m.m_mesh.version(), version);
  EXPECT_EQ(m.m_mesh.bounds().max(), Vec3(1, 1, 0));
  // Without (1, 1, 0) the box must shrink to y = 0, which shows that bounds are computed afresh
  // and not just grown.
  m.m_vertexList.pop_back();
  m.UpdateVertices();
  EXPECT_EQ(m.m_mesh.bounds().max(), Vec3(1, 0, 0));
  m.BuildColors({1, 0, 0, 1});
  m.UpdateOpacity(0.25f);
  EXPECT_EQ(m.m_colorList[1], Rgba(1, 0, 0, 0.25f));
}

TEST(OpacityTest, FadesOverTheFadeTimeAndALongFrameCompletesIt) {
  Built b;
  b.info.m_hideFadeOutTime = 0.5f;
  b.info.m_hideFadeInTime = 0.25f;
  b.stroke.AddLine({0, 0, 0}, {1, 0, 0});
  b.Build();
  b.layer.BuildVertexColor();
  // Fading to 0 uses the fade-out time of 0.5, which four steps of 0.125 fill exactly. Back to 1
  // uses the fade-in time of 0.25, so one such step is half the way.
  b.layer.setOpacity(0);
  EXPECT_EQ(b.layer.opacity(), 0);
  EXPECT_EQ(b.layer.fadeTime(), 0.5f);
  for (int i = 0; i < 4; ++i) b.layer.UpdateOpacity(0.125f);
  EXPECT_NEAR(b.layer.currentOpacity(), 0, 1e-6f);
  b.layer.setOpacity(1);
  EXPECT_EQ(b.layer.fadeTime(), 0.25f);
  b.layer.UpdateOpacity(0.125f);
  EXPECT_NEAR(b.layer.currentOpacity(), 0.5f, 1e-6f);
  // UpdateOpacity writes the alpha into the built colours, which is why BuildVertexColor had to
  // run first.
  EXPECT_NEAR(b.Piece(0).m_strokeMesh.m_colorList[0].a, 0.5f, 1e-6f);
  b.layer.setOpacity(0);
  b.layer.UpdateOpacity(0.6f);
  // A step of 0.6 is longer than the whole fade, so the value must stop exactly at 0 and not go
  // below.
  EXPECT_EQ(b.layer.currentOpacity(), 0);
  // Clamped targets.
  b.layer.setOpacity(3);
  EXPECT_EQ(b.layer.opacity(), 1);
}

TEST(StaticLineTest, BuildsOneQuadAcrossTheLineAndRebuildsInPlace) {
  Scene scene;
  Node* node = scene.CreateRoot("Glyph");
  StaticLine line;
  line.m_weight = 0.2f;
  line.m_line = std::make_unique<Line>(Vec3(-20, 3, 0.75f), Vec3(20, 3, 0.75f));
  line.Build();
  EXPECT_EQ(line.mesh().vertexCount(), 0);  // no node: nothing to place it
  line.m_node = node;
  line.Build();
  line.Build();
  // Still four after two builds: the second replaces the arrays and does not append. Half the
  // weight, 0.1, lies on each side of y = 3.
  ASSERT_EQ(line.mesh().vertexCount(), 4);
  EXPECT_NEAR(line.mesh().m_vertexList[0].y, 2.9f, 1e-5f);
  EXPECT_NEAR(line.mesh().m_vertexList[1].y, 3.1f, 1e-5f);
  EXPECT_EQ(line.mesh().m_triangleList, (std::vector<uint32_t>{0, 1, 2, 2, 1, 3}));
  EXPECT_EQ(line.mesh().m_uvList.size(), 4u);
  EXPECT_TRUE(line.mesh().m_colorList.empty());
  line.Clear();
  EXPECT_FALSE(line.m_line);
  EXPECT_EQ(line.mesh().vertexCount(), 0);
}

}  // namespace
}  // namespace tl
