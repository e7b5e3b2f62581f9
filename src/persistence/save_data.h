#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/date_time.h"

namespace tl {

// A string member of a save record; none where the file holds null.
using NullableString = std::optional<std::string>;

// Each save record declares its members once, in declared order, under their declared names:
//
//   template <class V> void VisitFields(V& v) {
//     v.field("muteSFX", muteSFX);             // a value, string, array or record
//     v.list("customGlyphset", customGlyphset);  // a generic list of the runtime
//   }
//
// kClassName is the record's class in the file. The file reader, the file writer and the JSON
// form are all driven by that list. A record with AfterRead() has it called once its members
// are read.

// The first message of the save file: the layout of the second.
struct SaveDataVersion {
  static constexpr std::string_view kClassName = "SaveDataVersion";
  int32_t version = 6;

  template <class V>
  void VisitFields(V& v) {
    v.field("version", version);
  }
};

// A table stored as two parallel lists, keys and values, in the table's order at the time of
// writing.
template <class TKey, class TValue>
struct SerializableDictionary {
  // The generic class; its arguments follow in the file.
  static constexpr std::string_view kClassName = "SerializableDictionary`2";
  std::vector<TKey> Keys;
  std::vector<TValue> Values;

  template <class V>
  void VisitFields(V& v) {
    v.list("Keys", Keys);
    v.list("Values", Values);
  }

  SerializableDictionary() = default;
  // From any table of pairs, in its enumeration order.
  template <class Table>
  requires requires(const Table& t) { t.begin()->first; }
  SerializableDictionary(const Table& table) {  // NOLINT: converts like the table it holds
    Set(table);
  }

  template <class Table>
  void Set(const Table& table) {
    Keys.clear();
    Values.clear();
    for (const auto& [key, value] : table) {
      Keys.push_back(key);
      Values.push_back(value);
    }
  }

  // A new table from the pairs at equal positions, up to the shorter list; a repeated key
  // keeps its first value.
  template <class Table>
  Table Get() const {
    Table table;
    size_t n = std::min(Keys.size(), Values.size());
    for (size_t i = 0; i < n; ++i) table.emplace(Keys[i], Values[i]);
    return table;
  }

  bool operator==(const SerializableDictionary&) const = default;
};

using GlyphScores = SerializableDictionary<std::string, int32_t>;

// The table type legacy files are read into: the standard table's behaviour, except that
// rebuilding it from the stored pairs after reading never fails. A pair the standard table
// refuses (a repeated key, a missing key or value) ends the rebuild, and the table keeps the
// pairs added before it.
template <class TKey, class TValue>
class NoExceptionDictionary {
 public:
  using Pair = std::pair<TKey, TValue>;

  NoExceptionDictionary() = default;
  NoExceptionDictionary(std::initializer_list<Pair> pairs) {
    for (const Pair& p : pairs) TryAdd(p.first, p.second);
  }

  // False, and nothing changes, when the key is already there.
  bool TryAdd(const TKey& key, const TValue& value) {
    for (const Pair& p : m_pairs)
      if (p.first == key) return false;
    m_pairs.emplace_back(key, value);
    return true;
  }

  // The after-reading step over stored pairs, each given as optional key and value (none
  // where the file did not hold a usable one).
  template <class StoredPairs>
  void OnDeserialization(const StoredPairs& stored) {
    for (const auto& [key, value] : stored) {
      if (!key || !value || !TryAdd(*key, *value)) return;
    }
  }

  size_t size() const { return m_pairs.size(); }
  auto begin() const { return m_pairs.begin(); }
  auto end() const { return m_pairs.end(); }
  bool operator==(const NoExceptionDictionary&) const = default;

 private:
  std::vector<Pair> m_pairs;  // insertion order is the enumeration order
};

// The settings both layouts of a profile hold, with the same names and types.
template <class Profile, class V>
void VisitProfileSettings(Profile& p, V& v) {
  v.field("profileName", p.profileName);
  v.field("selectedProfileImage", p.selectedProfileImage);
  v.field("selectedFontName", p.selectedFontName);
  v.field("selectedLanguageId", p.selectedLanguageId);
  v.field("selectedHandOption", p.selectedHandOption);
  v.field("selectedLetterFormation", p.selectedLetterFormation);
  v.field("selectedLineGuides", p.selectedLineGuides);
  v.field("selectedDifficultyLevel", p.selectedDifficultyLevel);
  v.field("selectedDifficultyPreset", p.selectedDifficultyPreset);
  v.field("selectedLetterAudioTracks", p.selectedLetterAudioTracks);
  v.field("childLocked", p.childLocked);
}

// One child profile.
struct ProfileSaveData6 {
  static constexpr std::string_view kClassName = "ProfileSaveData6";
  NullableString profileName = std::string();  // empty: the slot's default name
  int32_t selectedProfileImage = 0;
  NullableString selectedFontName = std::string("ZB_F");
  NullableString selectedLanguageId = std::string("EN");
  NullableString selectedHandOption = std::string("RIGHT_HAND");
  NullableString selectedLetterFormation = std::string("STANDARD_RULE");
  NullableString selectedLineGuides = std::string("GUIDE_LINES");
  NullableString selectedDifficultyLevel = std::string("AUTO");
  NullableString selectedDifficultyPreset = std::string("DIFFICULTY_EASY");
  NullableString selectedLetterAudioTracks;  // track numbers joined by ";"
  bool childLocked = false;
  int32_t m_pointsCount = 0;
  std::optional<std::vector<int32_t>> m_glyphsetsPointsCount = std::vector<int32_t>(4, 0);
  std::optional<GlyphScores> lettersProgression = GlyphScores();
  std::optional<std::vector<std::string>> customGlyphset = std::vector<std::string>();

  template <class V>
  void VisitFields(V& v) {
    VisitProfileSettings(*this, v);
    v.field("m_pointsCount", m_pointsCount);
    v.field("m_glyphsetsPointsCount", m_glyphsetsPointsCount);
    v.field("lettersProgression", lettersProgression);
    v.list("customGlyphset", customGlyphset);
  }

  bool operator==(const ProfileSaveData6&) const = default;
};

// Legacy profile (layout version 5), read only.
struct ProfileSaveData {
  static constexpr std::string_view kClassName = "ProfileSaveData";
  NullableString profileName;
  int32_t selectedProfileImage = 0;
  NullableString selectedFontName;
  NullableString selectedLanguageId;
  NullableString selectedHandOption;
  NullableString selectedLetterFormation;
  NullableString selectedLineGuides;
  NullableString selectedDifficultyLevel;
  NullableString selectedDifficultyPreset;
  NullableString selectedLetterAudioTracks;
  bool childLocked = false;
  std::optional<NoExceptionDictionary<std::string, int32_t>> lettersProgression;

  template <class V>
  void VisitFields(V& v) {
    VisitProfileSettings(*this, v);
    v.field("lettersProgression", lettersProgression);
  }
};

// The members both layouts of the root hold, in the order of the current one, with profiles of
// the layout's own type.
template <class Profile>
struct SaveRoot {
  using Root = SaveRoot;
  static constexpr int kProfileCount = 3;

  bool disableMiniGames = false;
  bool muteMusic = false;
  bool muteVoice = false;
  bool muteSFX = false;
  DateTime firstRunTime;
  DateTime lastReviewRequest;
  int32_t selectedProfile = 0;
  // A slot without a profile is empty.
  std::vector<std::optional<Profile>> profiles = std::vector<std::optional<Profile>>(kProfileCount);

  template <class V>
  void VisitFields(V& v) {
    v.field("disableMiniGames", disableMiniGames);
    v.field("muteMusic", muteMusic);
    v.field("muteVoice", muteVoice);
    v.field("muteSFX", muteSFX);
    v.field("firstRunTime", firstRunTime);
    v.field("lastReviewRequest", lastReviewRequest);
    v.field("selectedProfile", selectedProfile);
    v.field("profiles", profiles);
  }
  // The app always has three slots; a shorter or missing array leaves the rest empty.
  void AfterRead() { profiles.resize(std::max(profiles.size(), size_t(kProfileCount))); }

  bool operator==(const SaveRoot&) const = default;
};

// Legacy root record (layout version 5), read only.
struct SaveData : SaveRoot<ProfileSaveData> {
  static constexpr std::string_view kClassName = "SaveData";
  DateTime lastReviewRequestNew;
  bool enableMiniGamesNew = false;

  // Read by name only, so the order of the older members does not matter.
  template <class V>
  void VisitFields(V& v) {
    Root::VisitFields(v);
    v.field("lastReviewRequestNew", lastReviewRequestNew);
    v.field("enableMiniGamesNew", enableMiniGamesNew);
  }

  static int GetVersion() { return 5; }
};

// The root of the app's saved state.
struct SaveData6 : SaveRoot<ProfileSaveData6> {
  static constexpr std::string_view kClassName = "SaveData6";

  static int GetVersion() { return 6; }
  // Takes over a legacy record: switches, selection and profile settings with their glyph
  // scores; the dates start over and points, per-set points and the custom set keep their
  // defaults (the controller rebuilds points from the scores).
  void SetFrom(const SaveData& legacy);

  bool operator==(const SaveData6&) const = default;
};

// The type resolver for legacy data records: stored standard dictionaries are read as
// NoExceptionDictionary of the app's library, so a table that cannot be rebuilt no longer
// makes the file unreadable; every other type keeps its recorded library.
class SaveDataDeserializationBinder {
 public:
  explicit SaveDataDeserializationBinder(std::string appLibrary)
      : m_appLibrary(std::move(appLibrary)) {}
  // The "{type}, {library}" name the recorded type is looked up by.
  std::string BindToType(std::string_view typeName, std::string_view libraryName) const;

  static constexpr std::string_view kDictionaryPrefix = "System.Collections.Generic.Dictionary";
  static constexpr std::string_view kReplacement = "NoExceptionDictionary";

 private:
  std::string m_appLibrary;
};

}  // namespace tl
