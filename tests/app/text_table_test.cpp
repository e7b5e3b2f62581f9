/*
 * Checks how the app's CSV tables are read, from splitting text into rows up to loading both
 * tables from the resource store, and how query values are escaped for URLs. ReadTextRows delivers
 * plain rows; ReadTextTable makes languages and texts out of them, while ReadDataTable sorts them
 * by key into fields or general properties. Most tests pass the table as a string, so only the
 * loading test installs a platform. Where messages are checked, a LogCapture has to exist before
 * the call that writes them.
 */
#include "app/text_table.h"

#include <gtest/gtest.h>

#include "platform/headless/headless_platform.h"
#include "platform/log.h"
#include "support/paths.h"

namespace tl {
namespace {

using Row = std::vector<std::string>;

TEST(TextRowsTest, LinesAreTrimmedAndSplitAtCommasOnly) {
  struct Case {
    const char* text;
    std::vector<Row> rows;
  };
  // Only whole lines are trimmed, so "  k , v  " keeps the spaces beside its comma and gives "k "
  // and " v". A final line break leaves a last row with one empty cell. Quotes and semicolons are
  // ordinary characters here, and a byte order mark at the start is dropped so that it does not
  // become part of the first key.
  const Case cases[] = {
      {"a,b\r\nc,d\r\n", {{"a", "b"}, {"c", "d"}, {""}}},
      {"  k , v  \n", {{"k ", " v"}, {""}}},
      {"a,,b", {{"a", "", "b"}}},
      {"a;b,\"c,d\"", {{"a;b", "\"c", "d\""}}},
      {"", {{""}}},
      {"\xEF\xBB\xBFKEY,x", {{"KEY", "x"}}},
      {"x\n\ny", {{"x"}, {""}, {"y"}}},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadTextRows(c.text), c.rows) << c.text;
}

TEST(TextRowsTest, TrailingEmptyCellsGoButAKeyStays) {
  struct Case {
    Row in, out;
  };
  // Empty cells in front of a filled one must stay, because a cell's position is its column. The
  // first cell stays even when it is empty, so no row ends up without a key cell.
  const Case cases[] = {{{"K", "a", "b", "", ""}, {"K", "a", "b"}},
                        {{"K", "", ""}, {"K"}},
                        {{"", ""}, {""}},
                        {{"K", "", "a"}, {"K", "", "a"}}};
  // The function changes the row in place, so each case is copied first.
  for (Case c : cases) {
    DropTrailingEmptyCells(c.in);
    EXPECT_EQ(c.in, c.out);
  }
}

// FR is the only language switched off. The flags "1x" and "10" still count as in the build. The
// rows for TEXT_ID_PLAY and TEXT_ID_SHORT end early on purpose, at DE and at EN.
constexpr const char* kTexts =
    "LANGUAGE_ID,EN,FR,DE,NL\r\n"
    "LANGUAGE_IN_BUILD,1,0,1x,10\r\n"
    "TEXT_ID_LANGUAGE_NAME,English,Francais,Deutsch,Nederlands\r\n"
    "TEXT_ID_PLAY,Play,,Spielen\r\n"
    "TEXT_ID_SHORT,Short\r\n";

TEST(TextTableTest, LanguagesInTheBuildAndTextsByColumn) {
  TextTable table;
  ASSERT_TRUE(ReadTextTable(kTexts, "TEXT_ALL", table));
  EXPECT_EQ(table.allLanguageIds, (Row{"EN", "FR", "DE", "NL"}));
  EXPECT_EQ(table.availableLanguageIds, (Row{"EN", "DE", "NL"}));
  EXPECT_EQ(table.availableLanguageNames, (Row{"English", "Deutsch", "Nederlands"}));
  EXPECT_EQ(GetText(table, "TEXT_ID_PLAY", "EN"), "Play");
  EXPECT_EQ(GetText(table, "TEXT_ID_PLAY", "FR"), "");  // an empty cell is a text
  EXPECT_EQ(GetText(table, "TEXT_ID_PLAY", "DE"), "Spielen");
  // NL is the fourth language, but this row has only three texts. A missing cell gives the marker,
  // unlike the empty FR cell, which is a valid text.
  EXPECT_EQ(GetText(table, "TEXT_ID_PLAY", "NL"), "!!! TEXT_ID_PLAY !!!");  // short row
  EXPECT_EQ(GetText(table, "TEXT_ID_SHORT", "DE"), "!!! TEXT_ID_SHORT !!!");
  EXPECT_EQ(GetText(table, "TEXT_ID_NONE", "EN"), "!!! TEXT_ID_NONE !!!");
  // An unknown language gives the same marker as an unknown key.
  EXPECT_EQ(GetText(table, "TEXT_ID_PLAY", "XX"), "!!! TEXT_ID_PLAY !!!");
  // The index counts only languages in the build, so 1 is DE although FR comes second in the file.
  // 3 and -1 lie outside the three entries and fall back to the first.
  EXPECT_EQ(GetLanguageId(table, 1), "DE");
  EXPECT_EQ(GetLanguageId(table, 3), "EN");
  EXPECT_EQ(GetLanguageId(table, -1), "EN");
}

TEST(TextTableTest, FaultyLanguageRowsAreReportedNotFatal) {
  LogCapture log;
  TextTable noIds;
  EXPECT_FALSE(ReadTextTable("TEXT_ID_A,a\n", "t.csv", noIds));
  EXPECT_TRUE(log.Contains("t.csv: no LANGUAGE_ID row"));
  // A table that could not be read still answers lookups, with the marker.
  EXPECT_EQ(GetText(noIds, "TEXT_ID_A", "EN"), "!!! TEXT_ID_A !!!");

  TextTable shortRows;
  ASSERT_TRUE(
      ReadTextTable("LANGUAGE_ID,EN,FR,DE\nLANGUAGE_IN_BUILD,1,1\n"
                    "TEXT_ID_LANGUAGE_NAME,English,Francais,Deutsch\n"
                    "LANGUAGE_ID,XX\n",
                    "t.csv", shortRows));
  // The build row has two flags for three languages. DE has none, so it is not available, but it
  // remains among all ids.
  EXPECT_EQ(shortRows.availableLanguageIds, (Row{"EN", "FR"}));
  EXPECT_EQ(shortRows.allLanguageIds, (Row{"EN", "FR", "DE"}));  // the first row is kept
  EXPECT_TRUE(log.Contains("t.csv:4: text key 'LANGUAGE_ID' repeated"));
  // The counts leave out the key cell: three ids, two flags, three names.
  EXPECT_TRUE(log.Contains("have 3, 2 and 3 cells"));
}

TEST(DataTableTest, RowsByKeyInFileOrder) {
  // FONT_FILE_NAMES stands both before and after the reward font row. The callback runs while the
  // rows are still being read, so it has to find OLD_A and OLD_B, whereas the finished table holds
  // ZB_F and ZB_M, since the later row replaces the earlier.
  const char* text =
      "FONT_FILE_NAMES,OLD_A,OLD_B\r\n"
      "HAND_OPTIONS,RIGHT_HAND,LEFT_HAND,,\r\n"
      "HAND_OPTIONS_SUFFIXES,,_LEFT\r\n"
      "LETTER_FORMATION_RULES,STANDARD_RULE\r\n"
      "LETTER_FORMATION_RULES,CONTINUOUS_RULE\r\n"
      "LINE_GUIDES_OPTIONS,GUIDE_LINES,NONE\r\n"
      "EMPTY_ROW,,,\r\n"
      "\r\n"
      "JUST_A_KEY\r\n"
      "AMIMALS_FONT_FILE_NAME,ANIMALS,IGNORED\r\n"
      "FONT_FILE_NAMES,ZB_F,ZB_M\r\n"
      "AMIMALS_GLYPHSET_PREFFIX,ANIMAL_A,ANIMAL_B\r\n"
      "SUPPORT_MAIL,help@example.org\r\n"
      "SUPPORT_MAIL,second@example.org\r\n";
  std::vector<std::string> seenFontsAtRewardRow;
  DataTable table;
  LogCapture log;
  ReadDataTable(text, "DATA", table, [&](const std::string& font) {
    EXPECT_EQ(font, "ANIMALS");
    seenFontsAtRewardRow = table.availableFonts;  // the callback sees the table so far
  });
  EXPECT_EQ(seenFontsAtRewardRow, (Row{"OLD_A", "OLD_B"}));
  EXPECT_EQ(table.availableFonts, (Row{"ZB_F", "ZB_M"}));
  EXPECT_EQ(table.handOptions, (Row{"RIGHT_HAND", "LEFT_HAND"}));
  // The empty first cell is kept, so the suffixes stay in step with the hand options: "" at 0 with
  // RIGHT_HAND, "_LEFT" at 1 with LEFT_HAND.
  EXPECT_EQ(table.handOptionsSuffixes, (Row{"", "_LEFT"}));
  // Rows with this key add up, unlike repeated font rows, which replace each other.
  EXPECT_EQ(table.letterFormationRules, (Row{"STANDARD_RULE", "CONTINUOUS_RULE"}));
  EXPECT_EQ(table.lineGuidesOptions, (Row{"GUIDE_LINES", "NONE"}));
  // Only the first value is the font's name; the cell after it is not used.
  EXPECT_EQ(table.levelRewardFontName, "ANIMALS");
  // Each prefix becomes four names with the numbers 1 to 4 appended. Two prefixes fill sets 0 and
  // 1, and the other two sets stay empty.
  EXPECT_EQ(table.levelRewardGlyphSets[0],
            (Row{"ANIMAL_A1", "ANIMAL_A2", "ANIMAL_A3", "ANIMAL_A4"}));
  EXPECT_EQ(table.levelRewardGlyphSets[1],
            (Row{"ANIMAL_B1", "ANIMAL_B2", "ANIMAL_B3", "ANIMAL_B4"}));
  EXPECT_TRUE(table.levelRewardGlyphSets[2].empty());
  EXPECT_TRUE(table.levelRewardGlyphSets[3].empty());
  // Rows whose key has a field of its own do not go into the properties as well, which leaves
  // SUPPORT_MAIL as the only entry.
  EXPECT_EQ(table.properties.size(), 1u);  // the empty and key-only rows are ignored
  ASSERT_TRUE(GetProperty(table, "SUPPORT_MAIL"));
  // For a repeated property the last row wins, and the repetition is logged.
  EXPECT_EQ(*GetProperty(table, "SUPPORT_MAIL"), (Row{"second@example.org"}));
  EXPECT_EQ(GetProperty(table, "EMPTY_ROW"), nullptr);
  EXPECT_TRUE(log.Contains("DATA: data key 'SUPPORT_MAIL' repeated"));
}

TEST(DataTableTest, RewardPrefixesBeyondFourAreIgnored) {
  DataTable table;
  ReadDataTable("AMIMALS_GLYPHSET_PREFFIX,a,b,c,d,e", "DATA", table);
  for (size_t k = 0; k < 4; ++k) ASSERT_EQ(table.levelRewardGlyphSets[k].size(), 4u);
  // The fourth prefix fills the last of the four sets; the fifth, "e", has no set to go to.
  EXPECT_EQ(table.levelRewardGlyphSets[3][3], "d4");
  EXPECT_TRUE(table.properties.empty());
}

TEST(TextTableTest, LoadsBothTablesFromTheResourceStore) {
  HeadlessPlatform platform(test::TestDataDir() + "/app");
  platform.Install();
  TextTable texts;
  ASSERT_TRUE(LoadTextTable(texts));
  EXPECT_EQ(texts.availableLanguageIds, (Row{"EN", "DE"}));
  // FR is not among the available languages, yet its column can still be read. The result is an
  // empty cell, not the marker.
  EXPECT_EQ(GetText(texts, "TEXT_ID_TITLE", "FR"), "");
  DataTable data;
  int rewardRows = 0;
  ASSERT_TRUE(LoadDataTable(data, [&](const std::string&) { ++rewardRows; }));
  EXPECT_EQ(rewardRows, 1);
  EXPECT_EQ(data.handOptions, (Row{"RIGHT_HAND", "LEFT_HAND"}));

  HeadlessPlatform empty(test::TestDataDir() + "/no_such_folder");
  // Installing a second platform replaces the first as the source of resources, so the loads below
  // look in a folder that does not exist.
  empty.Install();
  LogCapture log;
  TextTable none;
  // A missing file is reported by the return value and a log message, so the caller can go on
  // without the table.
  EXPECT_FALSE(LoadTextTable(none));
  EXPECT_FALSE(LoadDataTable(data));
  EXPECT_TRUE(log.Contains("Localization/TEXT_ALL: missing"));
}

TEST(EscapeUrlTest, QueryValuesEscapeReservedAndNonAsciiBytes) {
  struct Case {
    const char* in;
    const char* out;
  };
  // Letters, digits and - _ . ~ pass unchanged. Every other byte becomes a percent sign and two
  // upper-case hex digits, so a two-byte UTF-8 letter gives two groups, a space gives %20 instead
  // of a plus, and a percent sign is itself escaped as %25.
  const Case cases[] = {
      {"Hello world", "Hello%20world"},
      {"1+1=2", "1%2B1%3D2"},
      {"a&b?c/d:e@f#g", "a%26b%3Fc%2Fd%3Ae%40f%23g"},
      {"keep-_.~AZaz09", "keep-_.~AZaz09"},
      {"\xc3\xa9t\xc3\xa9", "%C3%A9t%C3%A9"},
      {"line\nbreak%", "line%0Abreak%25"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(EscapeURL(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace tl
