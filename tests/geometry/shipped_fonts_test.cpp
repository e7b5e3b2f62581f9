/*
 * Runs the font pipeline over the real assets: an SVG is read and parsed, the localisation table
 * of the same stem is applied when there is one, and the glyphs go through the guide line or
 * letter stroke builder. A log capture lives as long as one font, so a message logged on the way
 * fails the test.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "app/font_table.h"
#include "geometry/guide_lines.h"
#include "geometry/letter_strokes.h"
#include "platform/log.h"
#include "platform/resource_store.h"
#include "support/paths.h"

namespace tl {
namespace {

// Every glyph of every font the app ships builds, under every formation rule of its table.
TEST(ShippedFontsTest, EveryGlyphBuildsUnderEveryRule) {
  namespace fs = std::filesystem;
  fs::path fonts = fs::path(test::SourceDir()) / "assets" / "Fonts";
  if (!fs::is_directory(fonts)) GTEST_SKIP() << "no fonts in " << fonts;
  int checked = 0;
  for (const auto& entry : fs::directory_iterator(fonts)) {
    if (entry.path().extension() != ".svg") continue;
    std::string name = entry.path().stem().string();
    LogCapture log;
    auto text = ReadFileText(entry.path().string());
    ASSERT_TRUE(text);
    auto font = SVG::Parse(*text, name);
    ASSERT_TRUE(font) << name;
    auto table = ReadFileText(
        (fs::path(test::SourceDir()) / "assets" / "Localization" / (name + ".csv")).string());
    // A font without a CSV is still checked. The table has to go in before the loop, which reads
    // m_rules.
    if (table) ApplyFontTable(*table, name, *font);
    for (const GlyphDef& glyph : font->m_glyphs) {
      // rfind with position 0 is a prefix test, so "GUIDE_LAYER2" matches too.
      if (glyph.m_id.rfind("GUIDE_LAYER", 0) == 0) {
        EXPECT_FALSE(BuildGuideLines(glyph, 0, 0.5f, name).empty()) << glyph.m_id;
        continue;
      }
      std::vector<std::string> rules = {""};
      for (const auto& [rule, entries] : glyph.m_rules) rules.push_back(rule);
      for (const std::string& rule : rules) {
        LetterStrokes strokes = LoadLetterStrokes(glyph, 0, rule, name);
        EXPECT_TRUE(strokes.ok) << name << " " << glyph.m_id;
        EXPECT_FALSE(strokes.strokes.empty()) << name << " " << glyph.m_id;
        ++checked;
      }
    }
    for (const auto& e : log.entries()) ADD_FAILURE() << e.text;
  }
  // Without this, a folder holding no ".svg" file would pass.
  EXPECT_GT(checked, 0);
}

}  // namespace
}  // namespace tl
