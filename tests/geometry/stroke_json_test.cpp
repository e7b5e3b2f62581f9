/*
 * Builds strokes from SVG path tokens, prints them with StrokesToJson and parses the text again,
 * so the checks hold for what a JSON reader sees, not for the exact text.
 */
#include "geometry/stroke_json.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "geometry/letter_strokes.h"

namespace tl {
namespace {

TEST(StrokeJsonTest, OneArrayOfSegmentsPerStrokeWithExactPoints) {
  GlyphDef glyph;
  glyph.m_id = "i_69";
  // The move itself gives no segment, so the first path yields two, for V and C. The second path,
  // a move closed at once, yields a single Point.
  glyph.m_paths = {TokenizePath("M 512 571 V 871 C 1 2 3 4 5 6"), TokenizePath("M 512 421 Z")};
  LetterStrokes built = LoadLetterStrokes(glyph, 0.3f, "");
  ASSERT_EQ(built.strokes.size(), 2u);
  nlohmann::json json = nlohmann::json::parse(StrokesToJson(glyph.m_id, built.strokes));
  EXPECT_EQ(json["id"], "i_69");
  ASSERT_EQ(json["strokes"].size(), 2u);
  const auto& first = json["strokes"][0];
  ASSERT_EQ(first.size(), 2u);
  EXPECT_EQ(first[0]["kind"], "Line");
  EXPECT_EQ(first[1]["kind"], "CubicBezier");
  ASSERT_EQ(first[1]["points"].size(), 4u);
  Vec3 p[4];
  built.strokes[0]->curves()[1]->GetControlPoints(p);
  for (int i = 0; i < 4; ++i) {
    // The printed numbers read back as the very same floats.
    EXPECT_EQ(first[1]["points"][i][0].get<float>(), p[i].x);
    EXPECT_EQ(first[1]["points"][i][1].get<float>(), p[i].y);
    EXPECT_EQ(first[1]["points"][i][2].get<float>(), p[i].z);
  }
  EXPECT_EQ(json["strokes"][1][0]["kind"], "Point");
  EXPECT_EQ(json["strokes"][1][0]["points"].size(), 1u);
}

TEST(StrokeJsonTest, IdsAreEscaped) {
  // The id ends in the byte 0xff, which is not valid UTF-8 and would make the parse throw if
  // printed raw. The comparison stops after the five characters before it.
  nlohmann::json json = nlohmann::json::parse(StrokesToJson("\"_22\\\xff", {}));
  EXPECT_EQ(json["id"].get<std::string>().substr(0, 5), "\"_22\\");
  EXPECT_TRUE(json["strokes"].empty());
}

}  // namespace
}  // namespace tl
