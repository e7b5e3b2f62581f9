/*
 * Checks how save records are converted between layouts and containers. An older SaveData record
 * is filled by hand and given to SaveData6::SetFrom, which carries over some settings and the
 * profiles while other state goes back to its defaults. GlyphScores holds a table as two parallel
 * lists, Keys and Values, and is converted from and to a std::map. NoExceptionDictionary is filled
 * from stored pairs and has to get through bad ones without throwing.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "persistence/save_data.h"

namespace tl {
namespace {

TEST(SaveDataTest, SetFromTakesProfilesAndScoresAndStartsTheRestOver) {
  SaveData legacy;
  legacy.muteSFX = true;
  legacy.selectedProfile = 1;
  legacy.firstRunTime = DateTime(5'000'000, DateTimeKind::Utc);
  legacy.enableMiniGamesNew = true;
  ProfileSaveData& withScores = legacy.profiles[0].emplace();
  withScores.profileName = "Ana";
  withScores.selectedLetterAudioTracks = "0;2";
  withScores.lettersProgression.emplace();
  // B_42 goes in before A_41 so that insertion order and sorted order differ; a conversion that
  // sorted the keys would fail the list checks below.
  withScores.lettersProgression->TryAdd("B_42", 31);
  withScores.lettersProgression->TryAdd("A_41", 10);
  ProfileSaveData& withoutTable = legacy.profiles[2].emplace();
  withoutTable.childLocked = true;

  SaveData6 data;
  data.profiles[1].emplace();  // replaced by the legacy empty slot
  data.SetFrom(legacy);

  EXPECT_TRUE(data.muteSFX);
  EXPECT_EQ(data.selectedProfile, 1);
  EXPECT_EQ(data.firstRunTime, DateTime::MinValue());
  ASSERT_TRUE(data.profiles[0]);
  EXPECT_FALSE(data.profiles[1]);
  EXPECT_EQ(data.profiles[0]->profileName, "Ana");
  EXPECT_EQ(data.profiles[0]->selectedLetterAudioTracks, "0;2");
  // Scores keep the table's order; points and the custom set keep their defaults.
  EXPECT_EQ(data.profiles[0]->lettersProgression->Keys, (std::vector<std::string>{"B_42", "A_41"}));
  EXPECT_EQ(data.profiles[0]->lettersProgression->Values, (std::vector<int32_t>{31, 10}));
  EXPECT_EQ(data.profiles[0]->m_pointsCount, 0);
  EXPECT_EQ(data.profiles[0]->m_glyphsetsPointsCount, (std::vector<int32_t>{0, 0, 0, 0}));
  EXPECT_EQ(data.profiles[0]->customGlyphset, std::vector<std::string>());
  ASSERT_TRUE(data.profiles[2]);
  EXPECT_TRUE(data.profiles[2]->childLocked);
  EXPECT_FALSE(data.profiles[2]->lettersProgression);  // no legacy table, no table
}

TEST(SaveDataTest, DictionaryConvertsBothWaysUpToTheShorterList) {
  // The map sorts by byte value, so A_41 comes out ahead of a_61 although it is listed second.
  GlyphScores scores(std::map<std::string, int32_t>{{"a_61", 3}, {"A_41", 12}});
  EXPECT_EQ(scores.Keys, (std::vector<std::string>{"A_41", "a_61"}));
  scores.Keys.push_back("B_42");  // a key without a value is dropped
  auto table = scores.Get<std::map<std::string, int32_t>>();
  EXPECT_EQ(table, (std::map<std::string, int32_t>{{"A_41", 12}, {"a_61", 3}}));
  scores.Set(std::map<std::string, int32_t>{});
  EXPECT_TRUE(scores.Keys.empty() && scores.Values.empty());
}

TEST(SaveDataTest, NoExceptionDictionaryKeepsThePairsBeforeAFailure) {
  NoExceptionDictionary<std::string, int32_t> table;
  std::vector<std::pair<std::optional<std::string>, std::optional<int32_t>>> stored = {
      {"A_41", 1}, {"B_42", 2}, {"A_41", 3}, {"C_43", 4}};
  // The third pair repeats A_41 and ends the loading: the first two pairs stay, A_41 keeps 1
  // rather than 3, and C_43 is lost although it is valid.
  table.OnDeserialization(stored);
  EXPECT_EQ(table, (NoExceptionDictionary<std::string, int32_t>{{"A_41", 1}, {"B_42", 2}}));
  NoExceptionDictionary<std::string, int32_t> nullKey;
  nullKey.OnDeserialization(
      std::vector<std::pair<std::optional<std::string>, std::optional<int32_t>>>{
          {std::nullopt, 1}});
  EXPECT_EQ(nullKey.size(), 0u);
}

}  // namespace
}  // namespace tl
