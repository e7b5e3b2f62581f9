// The board's grid: columns, rows and scale for a set in an area, and where each cell lies.
#include "screens/glyph_grid.h"

#include <gtest/gtest.h>

namespace tl {
namespace {

// A 16 x 9 world area centred on the origin, as a 1920 x 1080 screen shows it.
const RectF kWide(-8, -4.5f, 16, 9);
constexpr float kWideAspect = 1920.0f / 1080.0f;

struct GridCase {
  const char* name;
  int count;
  bool favorFull;
  int columns, rows;
};

TEST(GlyphGridTest, ChoosesColumnsAndRowsThatFitTheSet) {
  const GridCase cases[] = {
      {"26 glyphs trim 9 x 5 to 7 x 4", 26, false, 7, 4},
      {"10 glyphs leave two cells empty", 10, false, 4, 3},
      {"10 glyphs fill 5 x 2 when full grids are favoured", 10, true, 5, 2},
      {"a single glyph keeps two columns", 1, false, 2, 1},
      {"9 glyphs fill a square when full grids are favoured", 9, true, 3, 3},
  };
  for (const GridCase& c : cases) {
    SCOPED_TRACE(c.name);
    const GlyphGrid g = GlyphGrid::Fit(c.count, kWide, kWideAspect, {{1, 1}, false, c.favorFull});
    EXPECT_EQ(g.columns(), c.columns);
    EXPECT_EQ(g.rows(), c.rows);
    EXPECT_FLOAT_EQ(g.scale(), kWideAspect) << "the area holds the set without shrinking";
  }
}

TEST(GlyphGridTest, TheLastRowOfTwentySixIsCentredInColumnsOneToFive) {
  const GlyphGrid g = GlyphGrid::Fit(26, kWide, kWideAspect, {});
  ASSERT_EQ(g.columns(), 7);
  for (int k = 21; k < 26; ++k) EXPECT_EQ(g.ColumnOf(k), k - 21 + 1) << k;
  const float cell = g.cellSize().x;
  EXPECT_FLOAT_EQ(g.CellCentre(0).x, -3 * cell);
  EXPECT_FLOAT_EQ(g.CellCentre(0).y, 1.5f * cell);
  EXPECT_FLOAT_EQ(g.CellCentre(21).x, -2 * cell);
  EXPECT_FLOAT_EQ(g.CellCentre(25).x, 2 * cell);
  EXPECT_FLOAT_EQ(g.CellCentre(25).y, -1.5f * cell);
}

TEST(GlyphGridTest, ASingleGlyphStandsInTheMiddle) {
  const GlyphGrid g = GlyphGrid::Fit(1, RectF(2, 1, 16, 9), kWideAspect, {});
  EXPECT_FLOAT_EQ(g.CellCentre(0).x, 10);
  EXPECT_FLOAT_EQ(g.CellCentre(0).y, 5.5f);
}

TEST(GlyphGridTest, ATooSmallAreaShrinksCellAndGlyphAStepAtATime) {
  // 3 x 3 cells hold 9; 26 need 6 x 5, reached by gaining a row or a column per step.
  const GlyphGrid g = GlyphGrid::Fit(26, RectF(0, 0, 6, 6), 1, {{2, 2}, false, false});
  ASSERT_FALSE(g.empty());
  EXPECT_GE(g.columns() * g.rows(), 26);
  EXPECT_NEAR(g.cellSize().x, 2 * g.scale(), 1e-5f) << "cell and glyph shrink by the same factor";
  // Square area, square cells: each step gains one row and one column: 3 -> 4 -> 5 -> 6.
  EXPECT_NEAR(g.scale(), 1.0f * 3 / 4 * 4 / 5 * 5 / 6, 1e-4f);
  EXPECT_EQ(g.columns() * g.rows(), 30);
  for (int k = 0; k < 26; ++k) {
    const Vec2 c = g.CellCentre(k);
    EXPECT_TRUE(c.x > 0 && c.x < 6 && c.y > 0 && c.y < 6) << k;
  }
}

TEST(GlyphGridTest, InterleavedRowsAreOffsetAQuarterCellEachWay) {
  const GlyphGrid g = GlyphGrid::Fit(12, kWide, kWideAspect, {{1, 1}, true, false});
  ASSERT_GE(g.rows(), 2);
  const float cell = g.cellSize().x;
  EXPECT_NEAR(g.CellCentre(g.columns()).x - g.CellCentre(0).x, 0.5f * cell, 1e-4f);
}

TEST(GlyphGridTest, NoAreaOrNoGlyphGivesNoGrid) {
  EXPECT_TRUE(GlyphGrid::Fit(0, kWide, 1, {}).empty());
  EXPECT_TRUE(GlyphGrid::Fit(5, RectF(0, 0, 0, 4), 1, {}).empty());
  EXPECT_TRUE(GlyphGrid::Fit(5, kWide, 1, {{0, 1}, false, false}).empty());
}

}  // namespace
}  // namespace tl
