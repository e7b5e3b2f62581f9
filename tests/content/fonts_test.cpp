// The glyph fonts the app ships, read with the app's own readers: every glyph builds, every
// formation rule is valid and keeps every stroke, every listed glyph exists, the glyphs sit on
// their lines and the strokes run the way they are taught.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

#include "app/font_table.h"
#include "app/glyph_lists.h"
#include "app/text_table.h"
#include "geometry/guide_lines.h"
#include "geometry/letter_strokes.h"
#include "geometry/svg.h"
#include "platform/log.h"
#include "platform/platform.h"
#include "platform/resource_store.h"
#include "support/paths.h"

namespace tl {
namespace {

class ShippedFonts : public ::testing::Test {
 protected:
  void SetUp() override {
    m_platform.resources = std::make_unique<DirectoryResourceStore>(test::SourceDir() + "/assets");
    m_platform.Install();
    ASSERT_TRUE(LoadDataTable(m_data));
  }
  void TearDown() override { m_platform.Uninstall(); }

  // The formation names a font's table needs columns for: every rule with every hand suffix,
  // and the rule alone (a hand beyond the suffix list appends nothing).
  std::set<std::string> FormationNames() const {
    std::set<std::string> names;
    for (const std::string& rule : m_data.letterFormationRules) {
      names.insert(rule);
      for (const std::string& suffix : m_data.handOptionsSuffixes) names.insert(rule + suffix);
    }
    return names;
  }

  static bool IsGuide(const GlyphDef& def) { return def.m_id.rfind("GUIDE_LAYER", 0) == 0; }

  Platform m_platform;
  DataTable m_data;
};

std::vector<Vec3> Samples(const StrokePath& stroke) {
  std::vector<Vec3> pts;
  for (const auto& curve : stroke.curves())
    for (int i = 0; i <= 16; ++i) pts.push_back(curve->GetPosition(float(i) / 16));
  return pts;
}

TEST_F(ShippedFonts, EveryGlyphBuildsUnderEveryFormationKeepingEveryStroke) {
  std::set<std::string> names = FormationNames();
  ASSERT_GE(names.size(), 4u);
  std::vector<std::string> fonts = m_data.availableFonts;
  ASSERT_GE(fonts.size(), 2u);
  fonts.push_back(m_data.levelRewardFontName);
  for (const std::string& name : fonts) {
    SCOPED_TRACE(name);
    LogCapture log;
    std::shared_ptr<SVG> font = LoadGlyphFont(name);
    ASSERT_TRUE(font);
    size_t glyphs = 0;
    for (const GlyphDef& def : font->m_glyphs) {
      if (IsGuide(def)) continue;
      ++glyphs;
      SCOPED_TRACE(def.m_id);
      // The comma's id cannot be written into a comma-separated table; one stroke needs no rule.
      if (def.m_id.find(',') == std::string::npos) {
        EXPECT_FALSE(def.m_rules.empty()) << "no row in the companion table";
      }
      for (const std::string& formation : names) {
        LetterStrokes letter = LoadLetterStrokes(def, 0, formation, font->m_source);
        ASSERT_TRUE(letter.ok);
        EXPECT_EQ(letter.strokes.size(), def.m_paths.size()) << formation;
        auto rule = def.m_rules.find(formation);
        if (rule == def.m_rules.end()) {
          EXPECT_EQ(def.m_id.find(','), 0u) << "no column " << formation;
          continue;
        }
        EXPECT_TRUE(ParseFormationRule(rule->second, def.m_paths.size())) << formation;
      }
    }
    EXPECT_GE(glyphs, 16u);
    EXPECT_TRUE(log.entries().empty()) << log.entries().front().text;
  }
}

TEST_F(ShippedFonts, EveryListedGlyphAndRewardExistsInItsFonts) {
  TextTable texts;
  ASSERT_TRUE(LoadTextTable(texts));
  std::set<std::string> listed;
  for (const std::string& language : texts.availableLanguageIds)
    for (const auto& set : LoadGlyphLists(language).glyphSets)
      listed.insert(set.begin(), set.end());
  ASSERT_GE(listed.size(), 62u);
  for (const std::string& name : m_data.availableFonts) {
    std::shared_ptr<SVG> font = LoadGlyphFont(name);
    ASSERT_TRUE(font) << name;
    for (const std::string& id : listed)
      EXPECT_TRUE(font->FindGlyph(id)) << name << " lacks " << id;
  }

  std::shared_ptr<SVG> rewards = LoadGlyphFont(m_data.levelRewardFontName);
  ASSERT_TRUE(rewards) << m_data.levelRewardFontName;
  for (const auto& set : m_data.levelRewardGlyphSets) {
    EXPECT_EQ(set.size(), 4u);
    for (const std::string& id : set) EXPECT_TRUE(rewards->FindGlyph(id)) << id;
  }
}

TEST_F(ShippedFonts, GuideLinesLieOnTheBaseMidAndTopLines) {
  for (const std::string& name : m_data.availableFonts) {
    std::shared_ptr<SVG> font = LoadGlyphFont(name);
    ASSERT_TRUE(font) << name;
    for (const char* guides : {"GUIDE_LAYER", "GUIDE_LAYER_abc"}) {
      SCOPED_TRACE(name + " " + guides);
      std::map<int, std::set<int>> heights;  // line type -> heights in glyph units
      for (const GlyphDef& def : font->m_glyphs) {
        std::optional<int> type = GuideLineType(def.m_id, guides);
        if (!type) continue;
        for (const Line& line : BuildGuideLines(def, 0, 0, font->m_source))
          heights[*type].insert(int(std::lround(line.GetPosition(0).y)));
      }
      EXPECT_EQ(heights[0], std::set<int>{-3});
      EXPECT_EQ(heights[1], std::set<int>{0});
      EXPECT_TRUE(heights[2].count(3));
    }
  }
}

// Where each kind of glyph starts and ends vertically, in glyph units (y up), and that it is
// centred. The ribbon's half weight is not part of the path, so the tolerance is small.
TEST_F(ShippedFonts, GlyphsTouchTheirLinesAndAreCentred) {
  struct Band {
    const char* glyphs;
    float top, bottom;
  };
  const Band bands[] = {
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", 3, -3},
      {"0123456789", 3, -3},
      {"acemnorsuvwxz", 0, -3},
      {"bdfhkl", 3, -3},
      {"gpqy", 0, -6},
      {"t", 1.99f, -3},
      // The dots of i and j sit halfway between the mid line and the top line.
      {"i", 1.39f, -3},
      {"j", 1.39f, -6},
  };
  for (const std::string& name : m_data.availableFonts) {
    std::shared_ptr<SVG> font = LoadGlyphFont(name);
    ASSERT_TRUE(font) << name;
    for (const Band& band : bands) {
      for (const char* c = band.glyphs; *c; ++c) {
        char id[16];
        std::snprintf(id, sizeof id, "%c_%02X", *c, unsigned(static_cast<unsigned char>(*c)));
        SCOPED_TRACE(name + " " + id);
        const GlyphDef* def = font->FindGlyph(id);
        ASSERT_TRUE(def);
        LetterStrokes letter = LoadLetterStrokes(*def, 0, "", font->m_source);
        ASSERT_TRUE(letter.ok);
        float top = -100, bottom = 100, left = 100, right = -100;
        for (const auto& stroke : letter.strokes) {
          for (Vec3 p : Samples(*stroke)) {
            top = std::max(top, p.y), bottom = std::min(bottom, p.y);
            left = std::min(left, p.x), right = std::max(right, p.x);
          }
        }
        EXPECT_NEAR(top, band.top, 0.12f);
        EXPECT_NEAR(bottom, band.bottom, 0.12f);
        EXPECT_NEAR((left + right) / 2, 0, 0.06f);
      }
    }
  }
}

// Straight strokes are pulled down or pushed right; a left hand pulls free crossbars right to
// left. Round letters run anticlockwise.
TEST_F(ShippedFonts, StrokesRunTheTaughtWay) {
  for (const std::string& name : m_data.availableFonts) {
    std::shared_ptr<SVG> font = LoadGlyphFont(name);
    ASSERT_TRUE(font) << name;
    int bars = 0;
    for (const GlyphDef& def : font->m_glyphs) {
      if (IsGuide(def) || def.m_id.size() != 4) continue;
      for (const char* formation : {"STANDARD_RULE", "STANDARD_RULE_LEFT"}) {
        bool left = std::string_view(formation).ends_with("_LEFT");
        LetterStrokes letter = LoadLetterStrokes(def, 0, formation, font->m_source);
        for (const auto& stroke : letter.strokes) {
          if (stroke->curves().size() != 1 || stroke->IsPoint()) continue;
          Vec3 a = stroke->GetStartPos(), b = stroke->GetEndPos();
          SCOPED_TRACE(name + " " + def.m_id + " " + formation);
          if (std::fabs(a.y - b.y) < 0.01f) {
            bars += left;
            EXPECT_EQ(a.x > b.x, left) << "crossbar from " << a.x << " to " << b.x;
          } else {
            EXPECT_GT(a.y, b.y) << "a straight stroke written upwards";
          }
        }
      }
    }
    EXPECT_GT(bars, 10) << name;

    for (const char* id : {"o_6F", "O_4F", "0_30", "c_63", "C_43", "a_61", "e_65", "d_64"}) {
      SCOPED_TRACE(name + " " + id);
      const GlyphDef* def = font->FindGlyph(id);
      ASSERT_TRUE(def);
      LetterStrokes letter = LoadLetterStrokes(*def, 0, "", font->m_source);
      ASSERT_FALSE(letter.strokes.empty());
      // Twice the signed area of the first stroke's outline: positive when anticlockwise.
      std::vector<Vec3> pts = Samples(*letter.strokes.front());
      float area = 0;
      for (size_t i = 1; i < pts.size(); ++i)
        area += pts[i - 1].x * pts[i].y - pts[i].x * pts[i - 1].y;
      EXPECT_GT(area, 0);
    }
  }
}

// The fonts and their tables are written by a script; what is committed must be what the
// script writes, or a change to the script has not reached the app.
TEST(FontGenerator, CommittedFontsMatchTheScript) {
  namespace fs = std::filesystem;
  if (std::system("python3 --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "no python3";
  fs::path out = fs::temp_directory_path() / ("traceling_fontgen_" + std::to_string(::getpid()));
  fs::create_directories(out);
  std::string command = "python3 '" + test::SourceDir() + "/tools/fontgen/make_fonts.py' --out '" +
                        out.string() + "' >/dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0);
  auto read = [](const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  };
  int files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(out)) {
    if (!entry.is_regular_file()) continue;
    ++files;
    fs::path committed = fs::path(test::SourceDir()) / "assets" / fs::relative(entry.path(), out);
    // Compared whole, so a failure names the file rather than printing both fonts.
    EXPECT_TRUE(read(entry.path()) == read(committed))
        << committed << " differs from the script's output";
  }
  EXPECT_GE(files, 6);
  fs::remove_all(out);
}

}  // namespace
}  // namespace tl
