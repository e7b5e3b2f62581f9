/*
 * Follows glyph data from text to font: path strings are split into tokens, numbers are read in
 * one fixed form, and SVG::Parse turns groups into glyphs whose paths stay token lists. A faulty
 * glyph is dropped with a logged error, while XML that cannot be read gives a null font. A log
 * capture must therefore exist before the parse it watches.
 */
#include "geometry/svg.h"

#include <gtest/gtest.h>

#include "geometry/invariant_number.h"
#include "platform/headless/headless_platform.h"
#include "platform/log.h"
#include "platform/resource_store.h"
#include "support/paths.h"

namespace tl {
namespace {

using Tokens = std::vector<std::string>;

// Joins the captured messages so that a failed check can show them.
std::string Logged(const LogCapture& log) {
  std::string all;
  for (const auto& e : log.entries()) all += e.text + "\n";
  return all;
}

TEST(SvgTokensTest, SpacesAndCommasAreTheOnlySeparators) {
  struct Case {
    const char* d;
    Tokens tokens;
  };
  // Two separators in a row, or one at the end, leave an empty token instead of being merged, and
  // "M1" is not split after the letter. A tab or semicolon stays inside its token. The format
  // check in SVG::Parse reports an empty token in the middle of a path as a fault.
  const Case cases[] = {
      {"M 100 200 L 300 200", {"M", "100", "200", "L", "300", "200"}},
      {"M,100,200,L,300,200", {"M", "100", "200", "L", "300", "200"}},
      {"M 1,2", {"M", "1", "2"}},
      {"M  1", {"M", "", "1"}},
      {"M1 2 ", {"M1", "2", ""}},
      {"M\t1;2", {"M\t1;2"}},
      {"", {""}},
  };
  for (const Case& c : cases) EXPECT_EQ(TokenizePath(c.d), c.tokens) << c.d;
}

TEST(InvariantNumberTest, FloatsTakeTheInvariantFormOnly) {
  struct Case {
    const char* text;
    bool ok;
    float value;
  };
  // Space around the number is allowed, within it not. A value too small for a float, 1e-60, is
  // accepted as 0, while one too large, 1e50, is refused, as are "inf" and "nan".
  const Case cases[] = {
      {"12", true, 12},      {"+5", true, 5},         {"-5", true, -5},   {".5", true, 0.5f},
      {"-.5", true, -0.5f},  {"+.25e+1", true, 2.5f}, {"5.", true, 5},    {"1e3", true, 1000},
      {"1E-2", true, 0.01f}, {" 7\t", true, 7},       {"1e-60", true, 0}, {"0003.50", true, 3.5f},
      {"", false, 0},        {".", false, 0},         {"+", false, 0},    {"1e", false, 0},
      {"1e+", false, 0},     {"inf", false, 0},       {"nan", false, 0},  {"0x10", false, 0},
      {"1,5", false, 0},     {"5..", false, 0},       {"--5", false, 0},  {"1e50", false, 0},
      {"5 5", false, 0},     {"Z", false, 0},         {"4e", false, 0},
  };
  for (const Case& c : cases) {
    float value = -99;
    EXPECT_EQ(ParseInvariantFloat(c.text, value), c.ok) << c.text;
    if (c.ok) {
      EXPECT_FLOAT_EQ(value, c.value) << c.text;
    }
  }
}

TEST(InvariantNumberTest, IntegersTakeSignAndSurroundingSpace) {
  struct Case {
    const char* text;
    bool ok;
    int value;
  };
  // The limits are those of a 32-bit int: -2147483648 is read, while 2147483648 is one too many
  // and is refused rather than wrapped.
  const Case cases[] = {{"2", true, 2},           {"-1", true, -1},
                        {" +3 ", true, 3},        {"-2147483648", true, INT32_MIN},
                        {"2147483648", false, 0}, {"1.0", false, 0},
                        {"", false, 0},           {"-", false, 0},
                        {"x", false, 0},          {"1 2", false, 0}};
  for (const Case& c : cases) {
    int value = -99;
    EXPECT_EQ(ParseInvariantInt(c.text, value), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(value, c.value) << c.text;
    }
  }
}

// The x value is (x - 512) / 100.5, so 612.5 gives 1. The y axis flips: (571 - y) / 100.5 plus the
// third argument, so 1171 with 1.5 gives about 1.5 - 5.97 = -4.47. The fourth argument passes
// through as z.
TEST(SvgTest, CoordinatesMapFromFontUnitsToGlyphUnits) {
  EXPECT_NEAR(FontToGlyph(512, 571, 0).x, 0, 1e-5f);
  EXPECT_NEAR(FontToGlyph(512, 571, 0).y, 0, 1e-5f);
  EXPECT_NEAR(FontToGlyph(612.5f, 271, 0).x, 1, 1e-5f);
  EXPECT_NEAR(FontToGlyph(0, 271, 0).y, 300 / 100.5f, 1e-5f);
  EXPECT_NEAR(FontToGlyph(0, 1171, 1.5f).y, 1.5f - 600 / 100.5f, 1e-5f);
  EXPECT_EQ(FontToGlyph(0, 0, 0, 0.75f).z, 0.75f);
}

class SvgFixtureTest : public ::testing::Test {
 protected:
  std::string Dir() const { return test::TestDataDir() + "/geometry"; }
};

TEST_F(SvgFixtureTest, ReadsGroupsInDocumentOrderAndSkipsBrokenOnes) {
  LogCapture log;
  auto text = ReadFileText(Dir() + "/two_glyphs.svg");
  ASSERT_TRUE(text);
  auto font = SVG::Parse(*text, "two_glyphs.svg");
  ASSERT_TRUE(font);
  std::vector<std::string> ids;
  for (const GlyphDef& g : font->m_glyphs) ids.push_back(g.m_id);
  EXPECT_EQ(ids, (std::vector<std::string>{"GUIDE_LAYER", "GUIDE_LAYER2", "GUIDE_LAYERX", "T_54",
                                           "i_69", "o_6F", "T_54"}));
  // The first of two definitions with one id wins.
  const GlyphDef* t = font->FindGlyph("T_54");
  ASSERT_TRUE(t);
  // Comparing addresses tells the first T_54, at index 3, from the duplicate at index 6, which
  // stays in the list.
  EXPECT_EQ(t, &font->m_glyphs[3]);
  ASSERT_EQ(t->m_paths.size(), 2u);  // the comment between the paths is not a path
  EXPECT_EQ(t->m_paths[1], (Tokens{"M", "512", "271", "V", "871"}));
  EXPECT_TRUE(t->m_rules.empty());
  EXPECT_EQ(font->FindGlyph("nope"), nullptr);

  EXPECT_EQ(log.CountOf(LogType::Error), 2);
  EXPECT_TRUE(log.Contains("two_glyphs.svg:23: glyph 'broken_bad_number' path 1 token 5 '5x2'"))
      << Logged(log);
  EXPECT_TRUE(log.Contains("glyph group without an \"id\""));
}

TEST_F(SvgFixtureTest, LoadsThroughTheResourceStore) {
  // Load finds its data through the installed platform, so Install has to come first. The name is
  // relative to the test data folder and has no extension.
  HeadlessPlatform platform(test::TestDataDir());
  platform.Install();
  LogCapture log;
  auto font = SVG::Load("geometry/two_glyphs");
  ASSERT_TRUE(font) << Logged(log);
  EXPECT_EQ(font->m_source, "geometry/two_glyphs");
  EXPECT_EQ(font->m_glyphs.size(), 7u);
  EXPECT_EQ(SVG::Load("geometry/no_such_font"), nullptr);
}

TEST(SvgTest, FormatFaultsLeaveOutTheirGlyphOnly) {
  struct Case {
    const char* group;
    const char* message;
  };
  // Paths and tokens count from 1. "M 1 2 L 3" has five tokens, so the missing y is reported as
  // token 6 with empty text.
  const Case cases[] = {
      {R"(<g id="a"><path/></g>)", "glyph 'a' path 1 has no \"d\""},
      {R"(<g id="a"><path d="M  1 2 L 3 4"/></g>)", "token 2 '': empty token"},
      {R"(<g id="a"><path d="M 1 2 L 3"/></g>)", "token 6 '': missing operand"},
      {R"(<g id="a"><path d="M 1 2"/></g>)", "token 1 'M': move-to needs a token"},
      {R"(<g id="a"><path d="M 1 2 C 1 2 3 4 5 L"/></g>)", "token 10 'L': operand is not"},
      {R"(<g id="a"><path d="M 0 0 H nan"/></g>)", "token 5 'nan': operand is not"},
      {R"(<g id="a"><path d="M 0 0 L 1 1"/><path d="V"/></g>)", "path 2 token 2 '': missing"},
  };
  for (const Case& c : cases) {
    LogCapture log;
    // The good group after the faulty one shows that parsing goes on.
    std::string text =
        std::string("<svg>") + c.group + R"(<g id="ok"><path d="M 0 0 Z"/></g></svg>)";
    auto font = SVG::Parse(text, "f.svg");
    ASSERT_TRUE(font) << c.group;
    ASSERT_EQ(font->m_glyphs.size(), 1u) << c.group;
    EXPECT_EQ(font->m_glyphs[0].m_id, "ok");
    EXPECT_TRUE(log.Contains(c.message))
        << c.group << " logged " << (log.entries().empty() ? "" : log.entries()[0].text);
  }
}

TEST(SvgTest, NestedGroupsAreGlyphsOfTheirOwn) {
  auto font =
      SVG::Parse(R"(<svg><g id="outer"><path d="M 0 0 Z"/><g id="inner"><path d="M 1 1 Z"/></g>)"
                 R"(<text>hi</text><path d="M 2 2 Z"/></g></svg>)",
                 "nested");
  ASSERT_TRUE(font);
  // The path after the inner group still belongs to outer, and outer comes first, as its tag opens
  // first.
  ASSERT_EQ(font->m_glyphs.size(), 2u);
  EXPECT_EQ(font->m_glyphs[0].m_id, "outer");
  EXPECT_EQ(font->m_glyphs[0].m_paths.size(), 2u);
  EXPECT_EQ(font->m_glyphs[1].m_id, "inner");
  EXPECT_EQ(font->m_glyphs[1].m_paths.size(), 1u);
}

// XML reads "\r\n" as one line break; as two separators it would leave an empty token before "Z".
TEST(SvgTest, LineBreaksAndTabsInPathDataReadAsSpaces) {
  // XML normalises white space in attribute values, so each is one separator.
  auto font = SVG::Parse("<svg><g id=\"a\"><path d=\"M 0 0\nL 1\t1\r\nZ\"/></g></svg>", "ws");
  ASSERT_TRUE(font);
  ASSERT_EQ(font->m_glyphs.size(), 1u);
  EXPECT_EQ(font->m_glyphs[0].m_paths[0], (Tokens{"M", "0", "0", "L", "1", "1", "Z"}));
}

TEST(SvgTest, ADocumentThatIsNotXmlGivesNoFont) {
  LogCapture log;
  EXPECT_EQ(SVG::Parse("<svg><g id=\"a\"></svg>", "bad.svg"), nullptr);
  EXPECT_TRUE(log.Contains("bad.svg:1: not a well-formed font"));
  // The explicit length is needed because a plain C string would end at the first zero byte.
  EXPECT_EQ(SVG::Parse(std::string_view("\0\0\0", 3), "zeros"), nullptr);
}

}  // namespace
}  // namespace tl
