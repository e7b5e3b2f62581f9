/*
 * Covers two ways in which files become glyph data: rule tables that are attached to a font's
 * definitions, and list files that say which glyphs belong to each set and what their audio is
 * called. The first tests hand CSV text to ApplyFontTable with a small font built in memory, then
 * a font from the test data is loaded and its rules are followed into a letter's strokes. The list
 * tests go through LoadGlyphLists, which needs an installed platform to find its files, and
 * through ReadGlyphList, which takes the text directly and adds to the same GlyphLists on each
 * call.
 */
#include "app/font_table.h"

#include <gtest/gtest.h>

#include "app/glyph_lists.h"
#include "geometry/letter_strokes.h"
#include "platform/headless/headless_platform.h"
#include "platform/log.h"
#include "support/paths.h"

namespace tl {
namespace {

using Row = std::vector<std::string>;

// A_41 is defined twice, at 0 and 2, so a table line that stopped at its first match would leave
// the last glyph without rules.
SVG TwoGlyphFont() {
  SVG font;
  for (const char* id : {"A_41", "B_42", "A_41"}) {
    GlyphDef g;
    g.m_id = id;
    font.m_glyphs.push_back(g);
  }
  return font;
}

TEST(FontTableTest, RulesGoToEveryDefinitionOfTheLinesId) {
  SVG font = TwoGlyphFont();
  ApplyFontTable(
      "CHAR,LIST_LAYER,STANDARD_RULE,STANDARD_RULE_LEFT\r\n"
      "A,A_41, 1;-2 ,2\r\n"
      "B,B_42,1\r\n"        // does not reach the last column
      "x\r\n"               // does not reach the id column
      "Z,Z_5A,1,1\r\n"      // not in the font
      "B2,B_42,,1,9,9\r\n"  // beyond the header: ignored; an empty cell is a rule of one ""
      ,
      "ZB_F", font);
  // The cell " 1;-2 " is split at the semicolon and loses its outer spaces, which gives "1" and
  // "-2".
  const GlyphDef& a = font.m_glyphs[0];
  EXPECT_EQ(a.m_rules.at("STANDARD_RULE"), (Row{"1", "-2"}));
  EXPECT_EQ(a.m_rules.at("STANDARD_RULE_LEFT"), (Row{"2"}));
  EXPECT_EQ(font.m_glyphs[2].m_rules, a.m_rules);
  const GlyphDef& b = font.m_glyphs[1];
  // Two lines name B_42. The first sets STANDARD_RULE to "1"; the later one replaces that with its
  // empty cell and adds STANDARD_RULE_LEFT. The two 9s lie past the four header columns, so two
  // rules remain.
  EXPECT_EQ(b.m_rules.size(), 2u);
  EXPECT_EQ(b.m_rules.at("STANDARD_RULE"), (Row{""}));
  EXPECT_EQ(b.m_rules.at("STANDARD_RULE_LEFT"), (Row{"1"}));
}

TEST(FontTableTest, ATableWithoutTheIdColumnChangesNothing) {
  SVG font = TwoGlyphFont();
  LogCapture log;
  // The ids stand under ID instead of LIST_LAYER, so no line can be matched, even though A_41 is
  // in the font.
  ApplyFontTable("CHAR,ID,STANDARD_RULE\nA,A_41,1\n", "ZB_F", font);
  ApplyFontTable("", "EMPTY", font);
  for (const GlyphDef& g : font.m_glyphs) EXPECT_TRUE(g.m_rules.empty());
  EXPECT_TRUE(log.Contains("ZB_F: no LIST_LAYER column"));
}

TEST(FontTableTest, LoadGlyphFontAttachesTheRulesThatTheStrokesFollow) {
  HeadlessPlatform platform(test::TestDataDir() + "/app");
  platform.Install();
  auto font = LoadGlyphFont("MINI");
  ASSERT_TRUE(font);
  const GlyphDef* t = font->FindGlyph("T_54");
  ASSERT_TRUE(t);
  LetterStrokes strokes = LoadLetterStrokes(*t, 0, "STANDARD_RULE", font->m_source);
  ASSERT_EQ(strokes.strokes.size(), 2u);
  // Expected positions are written in font units and converted by FontToGlyph, because the loaded
  // strokes are in glyph coordinates.
  EXPECT_EQ(strokes.strokes[0]->curves()[0]->GetPosition(0).x, FontToGlyph(512, 271, 0).x);
  EXPECT_EQ(strokes.strokes[1]->GetStartPos().x, FontToGlyph(712, 271, 0).x);

  LogCapture log;
  EXPECT_EQ(LoadGlyphFont("NO_SUCH_FONT"), nullptr);
  EXPECT_TRUE(log.Contains("Fonts/NO_SUCH_FONT: no glyph font"));
}

TEST(GlyphListsTest, ListsFallBackToTheUnsuffixedFile) {
  HeadlessPlatform platform(test::TestDataDir() + "/app");
  platform.Install();
  LogCapture log;
  GlyphLists en = LoadGlyphLists("EN");  // no ABC_EN: ABC is read
  EXPECT_EQ(en.glyphSets[0], (Row{"A_41", "B_42"}));
  EXPECT_EQ(en.glyphSets[1], (Row{"a_61", "b_62"}));
  // A lower-case letter takes the audio name of the capital on its line: a_61 gets 41, the code in
  // A_41, not 61.
  EXPECT_EQ(en.audioGlyphs.at("a_61"), "41");
  EXPECT_EQ(en.glyphSets[2], (Row{"0_30", "1_31"}));  // the line of one cell is skipped
  EXPECT_EQ(en.audioGlyphs.at("1_31"), "31");
  EXPECT_TRUE(en.glyphSets[3].empty());  // no SIGNS file at all
  EXPECT_TRUE(log.Contains("Localization/SIGNS: missing"));

  GlyphLists fr = LoadGlyphLists("FR");  // ABC_FR, CR-LF, one short line
  EXPECT_EQ(fr.glyphSets[0], (Row{"E_C9", "B_42_alt"}));
  EXPECT_EQ(fr.glyphSets[1], (Row{"e_E9", "b_62"}));
  EXPECT_EQ(fr.audioGlyphs.at("e_E9"), "C9");
  // Only the part between the underscores counts, so the suffix _alt does not get into the name.
  EXPECT_EQ(fr.audioGlyphs.at("B_42_alt"), "42");
}

TEST(GlyphListsTest, AudioNamesByList) {
  GlyphLists lists;
  LogCapture log;
  ReadGlyphList(GlyphListKind::ABC, "header\n0,NOUNDERSCORE,x,n_6E\n0,A_41,A,A_41,a\n", "ABC",
                lists);
  ReadGlyphList(GlyphListKind::Digits, "header\n0,7\n0,7_\n", "123", lists);
  ReadGlyphList(GlyphListKind::Signs, "header\n0,!_21\n0,?_3F,?\n", "SIGNS", lists);
  EXPECT_EQ(lists.audioGlyphs.at("NOUNDERSCORE"), "NOUNDERSCORE");
  EXPECT_EQ(lists.audioGlyphs.at("n_6E"), "NOUNDERSCORE");
  EXPECT_EQ(lists.audioGlyphs.at("A_41"), "41");
  EXPECT_EQ(lists.glyphSets[2], (Row{"7", "7_"}));
  EXPECT_EQ(lists.audioGlyphs.count("7"), 0u);  // too short to hold a character code
  EXPECT_EQ(lists.audioGlyphs.at("7_"), "");
  EXPECT_EQ(lists.glyphSets[3], (Row{"!_21", "?_3F"}));
  EXPECT_EQ(lists.audioGlyphs.at("!_21"), "21");  // signs are named by their code, as digits
  EXPECT_EQ(lists.audioGlyphs.at("?_3F"), "3F");
  EXPECT_TRUE(log.Contains("ABC:3: glyph 'A_41' listed twice"));
}

}  // namespace
}  // namespace tl
