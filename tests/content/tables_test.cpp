// The text tables, glyph lists and voice clips the app ships, read with the app's own table
// readers from the assembled asset tree: every text in every language, every option labelled,
// defaults that pick the right language and style, lists whose ids follow the glyph-id form,
// and a sound, well-formed clip for every voice the lists and screens ask for.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/glyph_lists.h"
#include "app/text_table.h"
#include "nlohmann/json.hpp"
#include "platform/audio_clip.h"
#include "platform/log.h"
#include "platform/platform.h"
#include "platform/resource_store.h"
#include "support/paths.h"

namespace tl {
namespace {

namespace fs = std::filesystem;

const char* const kLanguages[] = {"EN", "FR", "DE", "ES", "NL", "PT"};

std::string AssetsDir() {
  const char* env = std::getenv("TRACELING_ASSETS");
  return env && *env ? env : test::BinaryDir() + "/assets";
}

std::string LoadAsset(const std::string& path) {
  std::optional<std::string> text = ReadFileText(AssetsDir() + "/" + path);
  EXPECT_TRUE(text.has_value()) << "missing " << AssetsDir() << "/" << path;
  return text.value_or("");
}

bool Contains(const std::vector<std::string>& list, std::string_view value) {
  return std::find(list.begin(), list.end(), value) != list.end();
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

class ShippedTables : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    s_platform = new Platform;
    s_platform->resources = std::make_unique<DirectoryResourceStore>(AssetsDir());
    s_platform->Install();
    s_text = new TextTable;
    s_data = new DataTable;
    LogCapture log;
    ReadTextTable(LoadAsset("Localization/TEXT_ALL.csv"), "TEXT_ALL", *s_text);
    ReadDataTable(LoadAsset("Localization/DATA.csv"), "DATA", *s_data);
    s_readerComplaints = int(log.entries().size());
  }
  static void TearDownTestSuite() {
    s_platform->Uninstall();
    delete s_platform;
    delete s_text;
    delete s_data;
  }

  static inline Platform* s_platform = nullptr;
  static inline TextTable* s_text = nullptr;
  static inline DataTable* s_data = nullptr;
  static inline int s_readerComplaints = 0;
};

TEST_F(ShippedTables, TextTableHasEveryLanguageInBuildAndAFullRowPerKey) {
  EXPECT_EQ(s_readerComplaints, 0) << "the readers logged problems with TEXT_ALL or DATA";
  ASSERT_EQ(s_text->availableLanguageIds,
            std::vector<std::string>(std::begin(kLanguages), std::end(kLanguages)));
  EXPECT_EQ(s_text->availableLanguageNames,
            (std::vector<std::string>{"English", "Français", "Deutsch", "Español", "Nederlands",
                                      "Português"}));
  const size_t columns = s_text->allLanguageIds.size();
  for (const auto& [key, texts] : s_text->dictionary) {
    if (key.empty()) continue;  // the file's final line break
    EXPECT_TRUE(key.rfind("TEXT_ID_", 0) == 0 || key.rfind("LANGUAGE_", 0) == 0) << key;
    EXPECT_EQ(texts.size(), columns) << key << " has a text too many or too few";
    for (size_t k = 0; k < texts.size() && k < columns; ++k) {
      const std::string& text = texts[k];
      EXPECT_FALSE(text.empty()) << key << " has no text in " << s_text->allLanguageIds[k];
      EXPECT_TRUE(text.find_first_of(" \t") != 0 && text.find_last_of(" \t") != text.size() - 1)
          << key << " in " << s_text->allLanguageIds[k] << " has spaces around it";
      EXPECT_EQ(text.find('"'), std::string::npos) << key << ": quotes are not markup here";
    }
  }
  for (const char* lang : kLanguages)
    EXPECT_EQ(GetText(*s_text, "TEXT_ID_TITLE", lang), "Traceling") << lang;
}

TEST_F(ShippedTables, EveryScreenKeyAndOptionLabelHasAText) {
  std::vector<std::string> keys = {
      "TEXT_ID_LANGUAGE_NAME", "TEXT_ID_TITLE", "TEXT_ID_PROFILE_A", "TEXT_ID_PROFILE_B",
      "TEXT_ID_PROFILE_C", "TEXT_ID_P4_TITLE_SETTINGS", "TEXT_ID_PAR_PARENTS", "TEXT_ID_MORE_GAMES",
      "TEXT_ID_P14_FONT_SELECTION",
      // The difficulty choice: automatic, the presets and the configured levels.
      "TEXT_ID_AUTO", "TEXT_ID_DIFFICULTY_EASY", "TEXT_ID_DIFFICULTY_HARD"};
  for (int level = 1; level <= 5; ++level)
    keys.push_back("TEXT_ID_DIFFICULTY_" + std::to_string(level));
  for (const auto* options : {&s_data->availableFonts, &s_data->letterFormationRules,
                              &s_data->handOptions, &s_data->lineGuidesOptions})
    for (const std::string& id : *options) keys.push_back("TEXT_ID_" + id);
  // The keys documented for the screens are the keys of the table.
  std::optional<std::string> doc = ReadFileText(test::SourceDir() + "/docs/text-keys.md");
  ASSERT_TRUE(doc.has_value());
  std::set<std::string> documented;
  for (const std::string& line : Split(*doc, '\n'))
    if (line.rfind("| `", 0) == 0) documented.insert(line.substr(3, line.find('`', 3) - 3));
  for (const auto& [key, texts] : s_text->dictionary)
    EXPECT_TRUE(key.empty() || documented.count(key)) << key << " is not in docs/text-keys.md";
  keys.insert(keys.end(), documented.begin(), documented.end());

  for (const std::string& key : keys)
    for (const char* lang : kLanguages)
      EXPECT_EQ(GetText(*s_text, key, lang).rfind("!!! ", 0), std::string::npos)
          << key << " is missing in " << lang;
}

// The text keys a scene gives its localized labels and lists, wherever they sit in the tree.
void CollectSceneKeys(const nlohmann::json& j, std::set<std::string>& keys) {
  if (j.is_array()) {
    for (const nlohmann::json& item : j) CollectSceneKeys(item, keys);
    return;
  }
  if (!j.is_object()) return;
  const std::string type = j.value("type", "");
  if ((type == "TextId" || type == "BlinkingTextId") && j.contains("textId"))
    keys.insert(j["textId"].get<std::string>());
  if (type == "ListIds" && j.contains("textIds"))
    for (const nlohmann::json& key : j["textIds"]) keys.insert(key.get<std::string>());
  for (const auto& [name, value] : j.items()) CollectSceneKeys(value, keys);
}

// Whole string literals "TEXT_ID_..." in source text (a bare "TEXT_ID_" prefix is no key).
void CollectKeyLiterals(std::string_view code, std::set<std::string>& keys) {
  const std::string_view open = "\"TEXT_ID_";
  for (size_t at = code.find(open); at != std::string_view::npos; at = code.find(open, at + 1)) {
    size_t end = at + open.size();
    while (end < code.size() && (std::isupper(static_cast<unsigned char>(code[end])) ||
                                 std::isdigit(static_cast<unsigned char>(code[end])) ||
                                 code[end] == '_'))
      ++end;
    if (end > at + open.size() && end < code.size() && code[end] == '"')
      keys.insert(std::string(code.substr(at + 1, end - at - 1)));
  }
}

// A key without a text would show "!!! KEY !!!" on a screen: every key the shipped scenes and
// the sources name must be in the table.
TEST_F(ShippedTables, EveryKeyTheScenesAndSourcesNameHasAText) {
  std::set<std::string> keys;
  for (const auto& entry : fs::directory_iterator(AssetsDir() + "/Scenes")) {
    if (entry.path().extension() != ".json") continue;
    std::optional<std::string> text = ReadFileText(entry.path().string());
    ASSERT_TRUE(text.has_value()) << entry.path();
    CollectSceneKeys(nlohmann::json::parse(*text, nullptr, true, /*ignore_comments=*/true), keys);
  }
  for (const auto& entry : fs::recursive_directory_iterator(test::SourceDir() + "/src"))
    if (entry.is_regular_file())
      CollectKeyLiterals(ReadFileText(entry.path().string()).value_or(""), keys);
  for (const std::string& key : keys)
    for (const char* lang : kLanguages)
      EXPECT_EQ(GetText(*s_text, key, lang).rfind("!!! ", 0), std::string::npos)
          << key << " has no text in " << lang;
}

TEST_F(ShippedTables, DataTableNamesFontsOptionsAndRewardsThatExist) {
  // The generic rows the app reads: the support mail's address.
  const std::set<std::string> read = {"SUPPORT_MAIL"};
  for (const auto& [key, values] : s_data->properties)
    EXPECT_TRUE(read.count(key)) << "a row the app does not read: " << key;
  ASSERT_NE(GetProperty(*s_data, "SUPPORT_MAIL"), nullptr);
  EXPECT_NE(GetProperty(*s_data, "SUPPORT_MAIL")->at(0).find('@'), std::string::npos);
  ASSERT_FALSE(s_data->availableFonts.empty());
  // The save file's defaults must be options.
  EXPECT_TRUE(Contains(s_data->availableFonts, "ZB_F"));
  EXPECT_TRUE(Contains(s_data->letterFormationRules, "STANDARD_RULE"));
  EXPECT_TRUE(Contains(s_data->lineGuidesOptions, "GUIDE_LINES"));
  EXPECT_TRUE(Contains(s_data->lineGuidesOptions, "NONE"));
  ASSERT_FALSE(s_data->handOptions.empty());
  EXPECT_EQ(s_data->handOptions.front(), "RIGHT_HAND");
  EXPECT_EQ(s_data->handOptionsSuffixes.size(), s_data->handOptions.size());

  std::vector<std::string> fonts = s_data->availableFonts;
  ASSERT_FALSE(s_data->levelRewardFontName.empty());
  fonts.push_back(s_data->levelRewardFontName);
  for (const std::string& font : fonts) {
    EXPECT_TRUE(fs::is_regular_file(AssetsDir() + "/Fonts/" + font + ".svg")) << font;
    EXPECT_TRUE(fs::is_regular_file(AssetsDir() + "/Localization/" + font + ".csv")) << font;
  }
  std::optional<std::string> rewards =
      ReadFileText(AssetsDir() + "/Fonts/" + s_data->levelRewardFontName + ".svg");
  ASSERT_TRUE(rewards.has_value());
  for (const auto& set : s_data->levelRewardGlyphSets) {
    EXPECT_EQ(set.size(), 4u);
    for (const std::string& id : set)
      EXPECT_NE(rewards->find("id=\"" + id + "\""), std::string::npos) << id << " is not drawn";
  }
}

// The first row found among language_region, the region or the language (in the order the
// flag gives), then "EN"; as the app picks the defaults of a first run or a language change.
std::optional<std::vector<std::string>> PickDefaults(const std::vector<TextRow>& rows,
                                                     const std::string& lang,
                                                     const std::string& region, bool regionFirst) {
  std::vector<std::string> order = {lang + "_" + region};
  order.push_back(regionFirst ? region : lang);
  order.push_back(regionFirst ? lang : region);
  order.push_back("EN");
  for (const std::string& key : order)
    for (size_t r = 1; r < rows.size(); ++r)
      if (!rows[r].empty() && !rows[r][0].empty() && rows[r][0] == key) return rows[r];
  return std::nullopt;
}

TEST_F(ShippedTables, DefaultsRowsAreValidOptionsAndPickTheRightLanguage) {
  std::vector<TextRow> rows = ReadTextRows(LoadAsset("Localization/DEFAULTS.csv"));
  ASSERT_GT(rows.size(), 1u);
  std::set<std::string> keys;
  for (size_t r = 1; r < rows.size(); ++r) {
    const TextRow& row = rows[r];
    if (row.empty() || row[0].empty()) continue;
    EXPECT_TRUE(keys.insert(row[0]).second) << row[0] << " appears twice";
    ASSERT_EQ(row.size(), 5u) << row[0];
    EXPECT_TRUE(Contains(s_text->availableLanguageIds, row[1])) << row[0];
    EXPECT_TRUE(Contains(s_data->availableFonts, row[2])) << row[0];
    EXPECT_TRUE(Contains(s_data->letterFormationRules, row[3])) << row[0];
    for (const std::string& track : Split(row[4], ';'))
      EXPECT_TRUE(track == "0" || track == "1") << row[0] << ": track " << track;
  }
  EXPECT_TRUE(keys.count("EN"));

  struct Case {
    const char* lang;
    const char* region;
    bool regionFirst;
    const char* language;
    const char* font;
  };
  const Case cases[] = {
      {"FR", "CA", true, "FR", "ZB_F"},  // French in Canada: its own row, not Canada's English
      {"EN", "CA", true, "EN", "ZB_F"},  {"FR", "FR", true, "FR", "ZB_M"},
      {"EN", "FR", true, "EN", "ZB_M"},  // an English device in France keeps English
      {"IT", "CH", true, "DE", "ZB_F"},  // a language not in the build: the region decides
      {"CA", "ES", true, "ES", "ZB_F"},  // Catalan in Spain, not the row of Canada
      {"FR", "CH", false, "FR", "ZB_M"}, {"NL", "ZZ", false, "NL", "ZB_F"},
      {"XX", "ZZ", true, "EN", "ZB_F"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.lang) + "_" + c.region);
    std::optional<std::vector<std::string>> row =
        PickDefaults(rows, c.lang, c.region, c.regionFirst);
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ((*row)[1], c.language);
    EXPECT_EQ((*row)[2], c.font);
  }
}

// The list files of the asset tree: the plain ones and any language variants.
std::vector<std::pair<GlyphListKind, std::string>> ListFiles() {
  std::vector<std::pair<GlyphListKind, std::string>> files;
  for (const auto& entry : fs::directory_iterator(AssetsDir() + "/Localization")) {
    std::string stem = entry.path().stem().string();
    for (GlyphListKind kind : {GlyphListKind::ABC, GlyphListKind::Digits, GlyphListKind::Signs}) {
      std::string name(GlyphListName(kind));
      if (entry.path().extension() == ".csv" && (stem == name || stem.rfind(name + "_", 0) == 0))
        files.emplace_back(kind, entry.path().filename().string());
    }
  }
  std::sort(files.begin(), files.end());
  return files;
}

// The lists of a language as the app picks them: the language's variant, else the plain file.
GlyphLists ReadLists(const std::string& lang) {
  GlyphLists lists;
  for (GlyphListKind kind : {GlyphListKind::ABC, GlyphListKind::Digits, GlyphListKind::Signs}) {
    std::string path = "Localization/" + std::string(GlyphListName(kind));
    if (fs::is_regular_file(AssetsDir() + "/" + path + "_" + lang + ".csv")) path += "_" + lang;
    ReadGlyphList(kind, LoadAsset(path + ".csv"), path, lists);
  }
  return lists;
}

TEST_F(ShippedTables, GlyphListsNameEveryGlyphOnceByCharacterAndCode) {
  ASSERT_EQ(ListFiles().size(), 3u) << "a language variant of a list needs its own glyphs "
                                       "in the fonts; update this test with it";
  for (const char* lang : kLanguages) {
    SCOPED_TRACE(lang);
    LogCapture log;
    GlyphLists lists = ReadLists(lang);
    EXPECT_EQ(log.entries().size(), 0u) << "the list reader logged a problem";
    EXPECT_EQ(lists.glyphSets[0].size(), 26u);
    EXPECT_EQ(lists.glyphSets[1].size(), 26u);
    EXPECT_EQ(lists.glyphSets[2].size(), 10u);
    EXPECT_FALSE(lists.glyphSets[3].empty());
    std::set<std::string> seen;
    for (int set = 0; set < 4; ++set) {
      for (size_t i = 0; i < lists.glyphSets[set].size(); ++i) {
        const std::string& id = lists.glyphSets[set][i];
        EXPECT_TRUE(seen.insert(id).second) << id << " is listed twice";
        // A glyph id is the character, "_" and its code in two upper-case hex digits.
        ASSERT_EQ(id.size(), 4u) << id;
        char code[3];
        std::snprintf(code, sizeof code, "%02X", static_cast<unsigned char>(id[0]));
        EXPECT_EQ(id.substr(1), std::string("_") + code) << id;
        if (set == 1) {
          EXPECT_EQ(id[0], lists.glyphSets[0].at(i)[0] - 'A' + 'a') << id;
        }
        auto audio = lists.audioGlyphs.find(id);
        ASSERT_NE(audio, lists.audioGlyphs.end()) << id;
        // Upper and lower case share the clip named by the upper-case letter's code.
        const std::string& owner = set == 1 ? lists.glyphSets[0].at(i) : id;
        EXPECT_EQ(audio->second, owner.substr(2)) << id;
      }
    }
  }
}

// What a voice clip must be: a 16-bit PCM WAV file that the app's clip loader finds and reads
// as mono 22050 Hz sound that neither clips nor runs on. Empty when it is all that.
std::string ClipFault(const std::string& clip) {
  std::optional<std::vector<uint8_t>> bytes = ReadFileBytes(AssetsDir() + "/" + clip + ".wav");
  if (!bytes) return "missing";
  // sox writes the canonical header: the format chunk first, its tag at 20, its bits at 34.
  const std::vector<uint8_t>& b = *bytes;
  if (b.size() < 44 || std::memcmp(b.data() + 12, "fmt ", 4) || b[20] != 1 || b[21] != 0 ||
      b[34] != 16 || b[35] != 0)
    return "not 16-bit PCM";
  LogCapture log;
  AudioClipPtr sound = LoadAudioClip(clip);
  if (!sound) return "not readable: " + (log.entries().empty() ? "" : log.entries()[0].text);
  if (sound->channels() != 1 || sound->frequency() != 22050) return "not mono 22050 Hz";
  if (sound->length() < 0.1f || sound->length() > 5)
    return "lasts " + std::to_string(sound->length());
  float peak = 0;
  for (int i = 0; i < sound->samples(); ++i) peak = std::max(peak, std::abs(sound->Sample(i, 0)));
  if (peak < 0.5f) return "too quiet, peak " + std::to_string(peak);
  if (peak >= 32767.0f / 32768) return "clipped";
  return "";
}

TEST_F(ShippedTables, EveryVoiceClipTheListsAndScreensNeedIsASoundWav) {
  // Letters whose sound a language does not voice (a silent H) are marked in the clip texts.
  std::optional<std::string> texts =
      ReadFileText(test::SourceDir() + "/tools/voices/voice_texts.csv");
  ASSERT_TRUE(texts.has_value());
  std::vector<TextRow> rows = ReadTextRows(*texts);
  ASSERT_FALSE(rows.empty());
  std::set<std::string> unvoiced;  // "<LANG>/<track>/<audio name>"
  for (const TextRow& row : rows)
    for (size_t k = 1; k < row.size() && k < rows[0].size(); ++k)
      if (row[k] == "-") {
        EXPECT_EQ(row[0].rfind("1/", 0), 0u) << "only glyph sounds may be left out: " << row[0];
        unvoiced.insert(rows[0][k] + "/" + row[0]);
      }

  std::vector<std::string> phrases;
  for (int stars = 0; stars <= 7; ++stars)
    phrases.push_back("CONGRAT_STARS_" + std::to_string(stars));
  for (int level = 1; level <= 4; ++level)
    phrases.push_back("CONGRAT_LEVEL_" + std::to_string(level));
  for (int result = 1; result <= 5; ++result)
    phrases.push_back("CONGRAT_GAME_" + std::to_string(result));

  for (const char* lang : kLanguages) {
    SCOPED_TRACE(lang);
    GlyphLists lists = ReadLists(lang);
    std::vector<std::string> clips = phrases;
    for (int set = 0; set < 4; ++set) {
      for (const std::string& id : lists.glyphSets[set]) {
        const std::string& audio = lists.audioGlyphs[id];
        clips.push_back("0/" + audio);
        clips.push_back(audio);  // the mini-games speak the name from the language folder
        if (set == 0 && !unvoiced.count(std::string(lang) + "/1/" + audio))
          clips.push_back("1/" + audio);
      }
    }
    // The settings offer a track only when the first three upper-case glyphs have it.
    for (size_t i = 0; i < 3 && i < lists.glyphSets[0].size(); ++i)
      EXPECT_FALSE(
          unvoiced.count(std::string(lang) + "/1/" + lists.audioGlyphs[lists.glyphSets[0][i]]));
    for (const std::string& clip : clips) {
      std::string path = "Audio/" + std::string(lang) + "/" + clip;
      EXPECT_EQ(ClipFault(path), "") << path;
    }
  }
}

}  // namespace
}  // namespace tl
