// The glyph fonts the app ships, read with the app's own readers: every glyph builds, every
// formation rule is valid and keeps every stroke, every listed glyph exists, the glyphs sit on
// their lines and the strokes run the way they are taught.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "geometry/guide_lines.h"
#include "geometry/letter_strokes.h"
#include "geometry/svg.h"
#include "platform/log.h"
#include "platform/platform.h"
#include "platform/resource_store.h"
#include "support/paths.h"

namespace tl {
namespace {

const char* const kGlyphFonts[] = {"ZB_F", "ZB_M"};
const char* const kRewardFont = "ANIMALS";
// Used only while the data table does not name them.
const char* const kRewardPrefixes[] = {"ANIMAL_A", "ANIMAL_B", "ANIMAL_C", "ANIMAL_D"};
const char* const kRules[] = {"STANDARD_RULE", "CONTINUOUS_RULE"};
const char* const kHandSuffixes[] = {"", "_LEFT"};

// A table as the app reads it: lines trimmed, cells split at every comma.
using Table = std::vector<std::vector<std::string>>;

std::string_view Trim(std::string_view s) {
  const char* ws = " \t\r\n\f\v";
  size_t b = s.find_first_not_of(ws);
  if (b == std::string_view::npos) return {};
  return s.substr(b, s.find_last_not_of(ws) - b + 1);
}

std::vector<std::string> Split(std::string_view s, char sep) {
  std::vector<std::string> out;
  for (;;) {
    size_t at = s.find(sep);
    out.emplace_back(s.substr(0, at));
    if (at == std::string_view::npos) return out;
    s.remove_prefix(at + 1);
  }
}

Table ReadTable(const std::string& text) {
  Table rows;
  for (const std::string& line : Split(text, '\n')) rows.push_back(Split(Trim(line), ','));
  return rows;
}

class ShippedFonts : public ::testing::Test {
 protected:
  void SetUp() override {
    auto store = std::make_unique<DirectoryResourceStore>(m_assets);
    m_store = store.get();
    m_platform.resources = std::move(store);
    m_platform.Install();
  }
  void TearDown() override { m_platform.Uninstall(); }

  std::optional<Table> LoadTable(const std::string& path) {
    std::optional<std::string> text = m_store->LoadText(path);
    if (!text) return std::nullopt;
    return ReadTable(*text);
  }

  // The font with its companion table's rules attached, as the font loader attaches them.
  std::shared_ptr<SVG> LoadFont(const std::string& name) {
    std::shared_ptr<SVG> font = SVG::Load("Fonts/" + name);
    if (!font) return font;
    std::optional<Table> table = LoadTable("Localization/" + name);
    if (!table || table->empty()) return font;
    const std::vector<std::string>& header = table->front();
    size_t id = 0;
    while (id < header.size() && header[id] != "LIST_LAYER") ++id;
    for (size_t r = 1; r < table->size(); ++r) {
      const std::vector<std::string>& row = (*table)[r];
      if (row.size() <= id) continue;
      for (GlyphDef& def : font->m_glyphs) {
        if (def.m_id != row[id]) continue;
        for (size_t c = id + 1; c < row.size() && c < header.size(); ++c)
          def.m_rules[header[c]] = Split(Trim(row[c]), ';');
      }
    }
    return font;
  }

  // A data-table row's values (trailing empty cells dropped), or none.
  std::optional<std::vector<std::string>> DataRow(std::string_view key) {
    std::optional<Table> data = LoadTable("Localization/DATA");
    if (!data) return std::nullopt;
    for (std::vector<std::string> row : *data) {
      while (row.size() >= 2 && row.back().empty()) row.pop_back();
      if (row.size() >= 2 && row[0] == key) return std::vector<std::string>(row.begin() + 1, row.end());
    }
    return std::nullopt;
  }

  // The formation names a font's table must have columns for.
  std::vector<std::string> FormationNames() {
    std::vector<std::string> rules(std::begin(kRules), std::end(kRules));
    std::vector<std::string> suffixes(std::begin(kHandSuffixes), std::end(kHandSuffixes));
    if (auto listed = DataRow("LETTER_FORMATION_RULES")) rules = *listed;
    if (auto listed = DataRow("HAND_OPTIONS_SUFFIXES")) {
      suffixes = *listed;
      // A profile whose hand is beyond the list uses the rule id alone.
      suffixes.push_back("");
    }
    std::vector<std::string> names;
    for (const std::string& r : rules)
      for (const std::string& s : suffixes) names.push_back(r + s);
    return names;
  }

  static bool IsGuide(const GlyphDef& def) { return def.m_id.rfind("GUIDE_LAYER", 0) == 0; }

  std::string m_assets = test::SourceDir() + "/assets";
  Platform m_platform;
  ResourceStore* m_store = nullptr;
};

std::vector<Vec3> Samples(const Stroke& stroke) {
  std::vector<Vec3> pts;
  for (const auto& curve : stroke.curves())
    for (int i = 0; i <= 16; ++i) pts.push_back(curve->GetPosition(float(i) / 16));
  return pts;
}

TEST_F(ShippedFonts, EveryGlyphBuildsUnderEveryFormationKeepingEveryStroke) {
  std::vector<std::string> names = FormationNames();
  std::vector<std::string> fonts(std::begin(kGlyphFonts), std::end(kGlyphFonts));
  fonts.push_back(kRewardFont);
  for (const std::string& name : fonts) {
    SCOPED_TRACE(name);
    LogCapture log;
    std::shared_ptr<SVG> font = LoadFont(name);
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

TEST_F(ShippedFonts, EveryListedGlyphExistsInEveryGlyphFont) {
  // The glyph lists, with or without a language suffix: "ABC" names the upper-case id in cell 1
  // and the lower-case id in cell 3, "123" and "SIGNS" an id in cell 1; line 0 is a header.
  std::set<std::string> listed;
  for (const auto& entry : std::filesystem::directory_iterator(m_assets + "/Localization")) {
    std::string stem = entry.path().stem().string();
    std::string list = stem.substr(0, stem.find('_'));
    if (list != "ABC" && list != "123" && list != "SIGNS") continue;
    std::optional<Table> table = LoadTable("Localization/" + stem);
    ASSERT_TRUE(table);
    for (size_t r = 1; r < table->size(); ++r) {
      const std::vector<std::string>& row = (*table)[r];
      if (list == "ABC" && row.size() >= 4) {
        listed.insert(row[1]);
        listed.insert(row[3]);
      } else if (list != "ABC" && row.size() >= 2) {
        listed.insert(row[1]);
      }
    }
  }
  ASSERT_FALSE(listed.empty()) << "no glyph lists under assets/Localization";
  for (const char* name : kGlyphFonts) {
    std::shared_ptr<SVG> font = LoadFont(name);
    ASSERT_TRUE(font) << name;
    for (const std::string& id : listed) EXPECT_TRUE(font->FindGlyph(id)) << name << " lacks " << id;
  }
}

TEST_F(ShippedFonts, RewardFontHoldsFourPicturesPerPrefix) {
  std::string fontName = kRewardFont;
  std::vector<std::string> prefixes(std::begin(kRewardPrefixes), std::end(kRewardPrefixes));
  if (auto row = DataRow("AMIMALS_FONT_FILE_NAME")) fontName = row->front();
  if (auto row = DataRow("AMIMALS_GLYPHSET_PREFFIX")) prefixes = *row;
  std::shared_ptr<SVG> font = LoadFont(fontName);
  ASSERT_TRUE(font) << fontName;
  EXPECT_EQ(prefixes.size(), 4u);
  for (const std::string& prefix : prefixes)
    for (const char* n : {"1", "2", "3", "4"}) EXPECT_TRUE(font->FindGlyph(prefix + n)) << prefix + n;
}

TEST_F(ShippedFonts, GuideLinesLieOnTheBaseMidAndTopLines) {
  for (const char* name : kGlyphFonts) {
    std::shared_ptr<SVG> font = LoadFont(name);
    ASSERT_TRUE(font) << name;
    for (const char* guides : {"GUIDE_LAYER", "GUIDE_LAYER_abc"}) {
      SCOPED_TRACE(std::string(name) + " " + guides);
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
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", 3, -3}, {"0123456789", 3, -3},
      {"acemnorsuvwxz", 0, -3},              {"bdfhkl", 3, -3},
      {"gpqy", 0, -6},                       {"t", 1.99f, -3},
      // The dots of i and j sit halfway between the mid line and the top line.
      {"i", 1.39f, -3},                      {"j", 1.39f, -6},
  };
  for (const char* name : kGlyphFonts) {
    std::shared_ptr<SVG> font = LoadFont(name);
    ASSERT_TRUE(font) << name;
    for (const Band& band : bands) {
      for (const char* c = band.glyphs; *c; ++c) {
        char id[16];
        std::snprintf(id, sizeof id, "%c_%02X", *c, unsigned(static_cast<unsigned char>(*c)));
        SCOPED_TRACE(std::string(name) + " " + id);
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
  for (const char* name : kGlyphFonts) {
    std::shared_ptr<SVG> font = LoadFont(name);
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
          SCOPED_TRACE(std::string(name) + " " + def.m_id + " " + formation);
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
      SCOPED_TRACE(std::string(name) + " " + id);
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

}  // namespace
}  // namespace tl
