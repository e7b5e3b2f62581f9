/*
 * Checks how a glyph's path commands become strokes to trace and guide lines to draw. Each path
 * string is split into tokens, and LoadLetterStrokes turns each path into one stroke, maps it from
 * font to glyph units and then applies the named formation rule to order or reverse the strokes.
 * BuildGuideLines reads the same kind of paths but makes one line per path. The two treat bad
 * input differently: one bad path fails a whole glyph, whereas guide lines skip it and go on.
 */
#include "geometry/letter_strokes.h"

#include <gtest/gtest.h>

#include "geometry/guide_lines.h"
#include "platform/log.h"

namespace tl {
namespace {

using Tokens = std::vector<std::string>;

void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-5f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

std::vector<Vec3> ControlPoints(const Curve& c) {
  Vec3 p[4];
  int n = c.GetControlPoints(p);
  return std::vector<Vec3>(p, p + n);
}

// One path, and so one stroke, per string. The id is the one the log checks look for.
GlyphDef Glyph(std::vector<const char*> paths) {
  GlyphDef g;
  g.m_id = "g_67";
  for (const char* d : paths) g.m_paths.push_back(TokenizePath(d));
  return g;
}

// Font units -> glyph units, in the test's own words.
Vec3 G(float x, float y, float v = 0) {
  // Font y grows downwards, so it is flipped around 571, and v shifts the result upwards. (512,
  // 271) becomes (0, 300 / 100.5), about (0, 2.99).
  return {(x - 512) / 100.5f, v + (571 - y) / 100.5f, 0};
}

// A space follows every name, the last one included, so the expected strings end with one.
std::string Kinds(const StrokePath& s) {
  std::string out;
  for (const auto& c : s.curves()) out += std::string(CurveKindName(c->kind())) + " ";
  return out;
}

TEST(LetterStrokesTest, MoveThenZIsADotAtThePen) {
  LetterStrokes s = LoadLetterStrokes(Glyph({"M 512 571 Z"}), 1.25f, "");
  ASSERT_TRUE(s.ok);
  ASSERT_EQ(s.strokes.size(), 1u);
  EXPECT_TRUE(s.strokes[0]->IsPoint());
  ExpectNear(s.strokes[0]->GetStartPos(), {0, 1.25f, 0});
}

// The second M is passed over with its operands: the pen stays at (10, 0), and the next line
// starts there within the same stroke.
TEST(LetterStrokesTest, AFurtherMoveDoesNotLiftThePen) {
  LetterStrokes s = LoadLetterStrokes(Glyph({"M 0 0 L 10 0 M 50 50 L 60 60"}), 0, "");
  ASSERT_EQ(s.strokes.size(), 1u);
  const StrokePath& stroke = *s.strokes[0];
  ASSERT_EQ(stroke.curves().size(), 2u);
  auto second = ControlPoints(*stroke.curves()[1]);
  ExpectNear(second[0], G(10, 0));
  ExpectNear(second[1], G(60, 60));
}

TEST(LetterStrokesTest, GrammarCases) {
  struct Case {
    const char* d;
    std::string kinds;
    Vec3 end;  // font units
  };
  // Skipped commands do not move the pen either. After "l 5 5" it is still at (0, 0), and L 10 0
  // makes the only line.
  const Case cases[] = {
      // H and V keep the pen's other coordinate.
      {"M 100 200 H 300", "Line ", {300, 200, 0}},
      {"M 100 200 V 300", "Line ", {100, 300, 0}},
      // Operands without a leading digit or with a sign are numbers; the scan passes over them.
      {"M 0 0 C -5 .5 +10 -.5 20 0", "CubicBezier ", {20, 0, 0}},
      {"M 0 0 C 1 1 2 2 3 3 L 4 4", "CubicBezier Line ", {4, 4, 0}},
      // Relative, quadratic, smooth and arc commands and a late Z are skipped with operands.
      {"M 0 0 l 5 5 L 10 0 q 1 1 2 2 Q 1 1 2 2 S 1 1 2 2 A 1 1 0 0 1 3 3 Z", "Line ", {10, 0, 0}},
      {"M 0 0 L 10 0 Z", "Line ", {10, 0, 0}},
      // A token is read by its first character alone.
      {"M 0 0 Line 5 6", "Line ", {5, 6, 0}},
      {"M 5 6 Zebra", "Point ", {5, 6, 0}},
      {"M,0,0,L,1,1", "Line ", {1, 1, 0}},
  };
  for (const Case& c : cases) {
    LetterStrokes s = LoadLetterStrokes(Glyph({c.d}), 0, "");
    ASSERT_TRUE(s.ok) << c.d;
    ASSERT_EQ(s.strokes.size(), 1u) << c.d;
    EXPECT_EQ(Kinds(*s.strokes[0]), c.kinds) << c.d;
    ExpectNear(s.strokes[0]->GetEndPos(), G(c.end.x, c.end.y));
  }
}

TEST(LetterStrokesTest, CubicControlPointsAreMappedInOrder) {
  LetterStrokes s = LoadLetterStrokes(Glyph({"M 512 571 C 400 571 400 871 512 871"}), 0.5f, "");
  ASSERT_EQ(s.strokes.size(), 1u);
  auto p = ControlPoints(*s.strokes[0]->curves()[0]);
  ASSERT_EQ(p.size(), 4u);
  ExpectNear(p[0], G(512, 571, 0.5f));
  ExpectNear(p[1], G(400, 571, 0.5f));
  ExpectNear(p[2], G(400, 871, 0.5f));
  ExpectNear(p[3], G(512, 871, 0.5f));
}

TEST(LetterStrokesTest, APathWithoutSegmentsFailsTheGlyph) {
  // The paths have, in turn, only a skipped command, an L without its y, and a doubled space,
  // which is the sole difference from the good path.
  for (const char* d : {"M 0 0 l 10 0", "M 1 2 L 3", "M 0 0  L 1 1"}) {
    // A new capture for each path, so a message from an earlier round cannot satisfy the check.
    // The path number in it counts from 1.
    LogCapture log;
    LetterStrokes s = LoadLetterStrokes(Glyph({"M 0 0 L 1 1", d}), 0, "", "f.svg");
    EXPECT_FALSE(s.ok) << d;
    EXPECT_TRUE(s.strokes.empty()) << d;
    EXPECT_TRUE(log.Contains("f.svg: glyph 'g_67' path 2")) << d;
  }
}

class FormationRuleTest : public ::testing::Test {
 protected:
  // Stroke 1 runs left to right along the top, stroke 2 down the middle.
  GlyphDef TwoStrokes(Tokens rule) {
    // The strokes differ in their start points, (312, 271) and (512, 271), so the tests can tell
    // their order from those alone.
    GlyphDef g = Glyph({"M 312 271 L 712 271", "M 512 271 V 871"});
    g.m_rules["STANDARD_RULE_R"] = std::move(rule);
    return g;
  }
};

// A rule lists stroke numbers from 1 in the order to write them, and a minus sign reverses the
// stroke. "2", "-1" puts the vertical first and then runs the top line from right to left.
TEST_F(FormationRuleTest, ValidRulesReorderAndReverse) {
  LetterStrokes s = LoadLetterStrokes(TwoStrokes({"2", "-1"}), 0, "STANDARD_RULE_R");
  ASSERT_EQ(s.strokes.size(), 2u);
  ExpectNear(s.strokes[0]->GetStartPos(), G(512, 271));
  ExpectNear(s.strokes[1]->GetStartPos(), G(712, 271));
  ExpectNear(s.strokes[1]->GetEndPos(), G(312, 271));

  // A stroke the rule leaves out is gone, but still counted in the bounds.
  LetterStrokes only2 = LoadLetterStrokes(TwoStrokes({" +2 "}), 0, "STANDARD_RULE_R");
  ASSERT_EQ(only2.strokes.size(), 1u);
  ExpectNear(only2.strokes[0]->GetStartPos(), G(512, 271));
  EXPECT_NEAR(only2.bounds.min().x, G(312, 0).x, 1e-5f);
}

TEST_F(FormationRuleTest, InvalidRulesKeepThePathOrder) {
  // Numbers outside 1 to 2, text, an empty list or token, and a stroke used twice, even in
  // opposite directions, are all rejected. -2147483648 has no positive counterpart in a 32-bit
  // int. One bad token discards the whole rule, so the valid "2" in the first list has no effect.
  const Tokens invalid[] = {{"2", "3"}, {"0", "1"},  {"1", "x"},      {},     {""},
                            {"1", "1"}, {"2", "-2"}, {"-2147483648"}, {"1.0"}};
  for (const Tokens& rule : invalid) {
    LogCapture log;
    LetterStrokes s = LoadLetterStrokes(TwoStrokes(rule), 0, "STANDARD_RULE_R", "f.svg");
    ASSERT_EQ(s.strokes.size(), 2u);
    ExpectNear(s.strokes[0]->GetStartPos(), G(312, 271));
    ExpectNear(s.strokes[1]->GetStartPos(), G(512, 271));
    EXPECT_TRUE(log.Contains("invalid rule for 'STANDARD_RULE_R'"));
  }
}

TEST_F(FormationRuleTest, OtherFormationNamesKeepThePathOrder) {
  // The glyph has a rule only for the name ending in R, so asking for L finds none.
  LetterStrokes s = LoadLetterStrokes(TwoStrokes({"2", "-1"}), 0, "STANDARD_RULE_L");
  ASSERT_EQ(s.strokes.size(), 2u);
  ExpectNear(s.strokes[0]->GetStartPos(), G(312, 271));
}

// The box starts as the single point (0, 0, 0) and only grows, so a glyph far from the origin
// still includes it, and one without paths succeeds with an empty box.
TEST(LetterStrokesTest, BoundsStartAtTheOrigin) {
  LetterStrokes none = LoadLetterStrokes(GlyphDef(), 0, "");
  EXPECT_TRUE(none.ok);
  EXPECT_EQ(none.bounds, Aabb({0, 0, 0}, {0, 0, 0}));
  LetterStrokes far = LoadLetterStrokes(Glyph({"M 1000 100 L 1100 100"}), 0, "");
  EXPECT_TRUE(far.bounds.Contains({0, 0, 0}));
  EXPECT_NEAR(far.bounds.max().x, G(1100, 0).x, 1e-5f);
}

TEST(GuideLinesTest, LineTypeComesFromTheIdsRest) {
  struct Case {
    const char* id;
    std::optional<int> type;
  };
  // The text after the prefix is the type: nothing gives 0 and a number gives itself. Any other
  // rest, or an id without the prefix, gives no type.
  const Case cases[] = {{"GUIDE_LAYER", 0},
                        {"GUIDE_LAYER2", 2},
                        {"GUIDE_LAYER12", 12},
                        {"GUIDE_LAYERX", std::nullopt},
                        {"GUIDE_LAYER_abc", std::nullopt},
                        {"GUIDE", std::nullopt},
                        {"A_41", std::nullopt}};
  for (const Case& c : cases) EXPECT_EQ(GuideLineType(c.id, "GUIDE_LAYER"), c.type) << c.id;
  EXPECT_EQ(GuideLineType("GUIDE_LAYER_abc1", "GUIDE_LAYER_abc"), 1);
}

TEST(GuideLinesTest, LinesByCommand) {
  GlyphDef g = Glyph({"M 0 271 H 1024", "M 0 571 h", "M 0 1171 H 0", "M 512 271 V 871",
                      "m 100 100 L 200 300", "M 50 60 Q 1 1"});
  LogCapture log;
  // Offset 0 and weight 0.5. Horizontal lines run from -20 to 20 whatever their operand, even
  // without one. The top line goes from about 2.99 up to 3.24, the bottom one from -5.97 down to
  // -6.22. V and L lines keep their own points.
  std::vector<Line> lines = BuildGuideLines(g, 0, 0.5f);
  ASSERT_EQ(lines.size(), 6u);
  float top = G(0, 271).y, bottom = G(0, 1171).y;
  // Lines off the mid line move outwards by half the weight; the mid line stays.
  EXPECT_EQ(ControlPoints(lines[0]),
            (std::vector<Vec3>{{-20, top + 0.25f, 0.75f}, {20, top + 0.25f, 0.75f}}));
  EXPECT_EQ(ControlPoints(lines[1])[0].y, 0);
  EXPECT_EQ(ControlPoints(lines[2])[0].y, bottom - 0.25f);
  auto v = ControlPoints(lines[3]);
  ExpectNear(v[0], G(512, 271) + Vec3(0, 0, 0.75f));
  ExpectNear(v[1], G(512, 871) + Vec3(0, 0, 0.75f));
  auto l = ControlPoints(lines[4]);
  ExpectNear(l[1], G(200, 300) + Vec3(0, 0, 0.75f));
  // A command that draws no guide line leaves one of zero length at the pen.
  auto dot = ControlPoints(lines[5]);
  EXPECT_EQ(dot[0], dot[1]);
  EXPECT_EQ(log.CountOf(LogType::Error), 0);
}

TEST(GuideLinesTest, BrokenPathsAreSkipped) {
  // The first four lack a command, a numeric x, a second operand for L and an operand for V; each
  // logs one error, and the last path still gives its line.
  GlyphDef g = Glyph({"M 0 271", "M x 271 H 5", "M 0 271 L 5", "M 0 271 V", "M 0 271 H 1"});
  g.m_id = "GUIDE_LAYER";
  LogCapture log;
  std::vector<Line> lines = BuildGuideLines(g, 0, 0, "f.svg");
  EXPECT_EQ(lines.size(), 1u);
  EXPECT_EQ(log.CountOf(LogType::Error), 4);
  EXPECT_TRUE(log.Contains("f.svg: guide lines 'GUIDE_LAYER' path 3"));
}

}  // namespace
}  // namespace tl
