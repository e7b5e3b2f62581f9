/*
 * Runs stored save files through reading, writing and reading again. Each test vector is a .dat
 * file with a .json file beside it that spells out the expected contents. Records are read by
 * PersistentData::LoadFile or SaveFileReader, written by SaveFileWriter into a byte vector, and
 * compared as objects, as JSON text or as raw bytes. A save is a version message followed by a
 * data message, and several tests depend on where the first one ends.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "persistence/nrbf.h"
#include "persistence/nrbf_reader.h"
#include "persistence/persistent_data.h"
#include "persistence/save_data_json.h"
#include "persistence/save_file_reader.h"
#include "persistence/save_file_writer.h"
#include "platform/headless/headless_platform.h"
#include "platform/log.h"
#include "platform/resource_store.h"
#include "support/paths.h"

namespace tl {
namespace {

const char* const kVectors[] = {"v6_fresh", "v6_three_profiles", "v5_two_profiles"};

std::string VectorPath(const std::string& name, const char* ext) {
  return test::TestDataDir() + "/save/" + name + ext;
}

std::vector<uint8_t> Bytes(const std::string& path) {
  auto bytes = ReadFileBytes(path);
  EXPECT_TRUE(bytes) << path;
  return bytes ? *bytes : std::vector<uint8_t>();
}

std::string Trimmed(std::string s) {
  while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' ')) s.pop_back();
  return s;
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

std::vector<uint8_t> Written(const SaveData6& data,
                             std::string_view library = PersistentData::kDefaultLibraryName) {
  std::vector<uint8_t> out;
  SaveFileWriter(library).Write(data, out);
  return out;
}

TEST(SaveFileTest, EveryVectorLoadsToExactlyItsJson) {
  for (const char* name : kVectors) {
    SCOPED_TRACE(name);
    SaveData6 data;
    ASSERT_TRUE(PersistentData::LoadFile(VectorPath(name, ".dat"), data));
    std::string expected = Trimmed(*ReadFileText(VectorPath(name, ".json")));
    // Whole texts are compared, so the order of the keys and the way numbers are printed count as
    // well as the values.
    EXPECT_EQ(SaveDataJson::ToJson(PersistentData::version().version, data).dump(), expected);
  }
}

TEST(SaveFileTest, WrittenRecordsLoadBackEqual) {
  for (const char* name : kVectors) {
    SCOPED_TRACE(name);
    SaveData6 data = SaveFileReader::ReadAll(Bytes(VectorPath(name, ".dat")));
    int version = 0;
    SaveData6 again = SaveFileReader::ReadAll(Written(data), &version);
    EXPECT_EQ(version, 6);
    EXPECT_EQ(SaveDataJson::ToJson(again).dump(), SaveDataJson::ToJson(data).dump());
    EXPECT_EQ(again, data);
  }
}

// Without lists to lay out, the writer's bytes are the runtime's own to the last byte.
TEST(SaveFileTest, WriterMatchesTheRuntimeByteForByte) {
  // The library name is part of the written stream, so matching bytes need the same name the
  // vector was made under.
  std::vector<uint8_t> expected = Bytes(VectorPath("v6_fresh", ".dat"));
  EXPECT_EQ(
      Written(SaveData6(), "SaveVectors, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null"),
      expected);
}

// Lists go out with a capacity equal to their size, and empty lists of one element type share
// one empty items array, as the runtime's lists do.
TEST(SaveFileTest, ListsAreLaidOutAsTheRuntimeDoes) {
  SaveData6 data = SaveFileReader::ReadAll(Bytes(VectorPath("v6_three_profiles", ".dat")));
  std::vector<uint8_t> bytes = Written(data);
  nrbf::Reader reader(bytes);
  // The first message holds only the version; reading it moves the reader on to the data message,
  // where the lists are.
  reader.ReadMessage();
  nrbf::Message m = reader.ReadMessage();
  std::map<std::string, std::set<int32_t>> emptyItems;
  int lists = 0;
  // Ids without an object give null and are skipped. A list beyond the upper bound would be
  // missed, which the count of nine below would show.
  for (int32_t id = 1; id < 200; ++id) {
    const nrbf::Object* o = m.Find(id);
    if (!o || o->kind != nrbf::Object::Kind::Class ||
        o->classInfo->name.rfind("System.Collections.Generic.List`1", 0) != 0)
      continue;
    ++lists;
    const nrbf::Object* items = m.Find(o->Member("_items")->ref);
    ASSERT_TRUE(items);
    EXPECT_EQ(int32_t(items->values.size()), o->Member("_size")->asInt32());
    // Gathers the ids of the empty arrays for each list type; a single id per type at the end
    // means the lists point at one shared array.
    if (items->values.empty()) emptyItems[o->classInfo->name].insert(items->id);
  }
  EXPECT_EQ(lists, 9);  // per profile: the custom set, the score keys and the score values
  ASSERT_EQ(emptyItems.size(), 2u);
  for (const auto& [type, ids] : emptyItems) EXPECT_EQ(ids.size(), 1u) << type;
}

TEST(SaveFileTest, EqualStringsAreWrittenOnce) {
  SaveData6 data;
  for (auto& p : data.profiles) p.emplace();
  // A_41 is used twice, yet its text may occur only once in the bytes. Reading the record back
  // equal shows that the second use still resolves.
  data.profiles[1]->customGlyphset = {"A_41", "A_41", "ZB_F"};
  std::vector<uint8_t> bytes = Written(data);
  std::string text(bytes.begin(), bytes.end());
  auto count = [&](const std::string& s) {
    size_t n = 0;
    for (size_t at = text.find(s); at != std::string::npos; at = text.find(s, at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(count("ZB_F"), 1u);
  EXPECT_EQ(count("A_41"), 1u);
  EXPECT_EQ(count("DIFFICULTY_EASY"), 1u);
  EXPECT_EQ(SaveFileReader::ReadAll(bytes), data);
}

TEST(SaveFileTest, TruncatedFilesFailWithTheLogLine) {
  HeadlessPlatform platform;
  platform.Install();
  for (const char* name : kVectors) {
    std::vector<uint8_t> bytes = Bytes(VectorPath(name, ".dat"));
    std::string path = platform.dataFolder() + "/cut.dat";
    // Reading the version message alone gives the offset where it ends. A file cut before that
    // offset fails before the layout is known.
    nrbf::Reader versionOnly(bytes);
    versionOnly.ReadMessage();
    const size_t versionEnd = versionOnly.offset();
    // The second character of the vector's name gives its layout, '5' for v5_two_profiles. For
    // that vector a cut at versionEnd or later leaves selectedProfile at 0, and an earlier cut
    // leaves the 2 set below.
    const bool legacy = std::string(name)[1] == '5';
    // The full length is left out, since the uncut file loads.
    for (size_t length = 0; length < bytes.size(); ++length) {
      SCOPED_TRACE(std::string(name) + " cut at " + std::to_string(length));
      WriteBytes(path, std::vector<uint8_t>(bytes.begin(), bytes.begin() + long(length)));
      LogCapture log;
      SaveData6 data;
      // A value other than the default, so that a record that was reset can be told from one that
      // was left alone.
      data.selectedProfile = 2;
      bool loaded = PersistentData::LoadFile(path, data);
      ASSERT_FALSE(loaded);
      ASSERT_TRUE(log.Contains("Failed to deserialize. Reason: "));
      ASSERT_TRUE(log.Contains("cut.dat"));
      // A current-layout record is left as it was; the legacy path starts from a fresh one.
      ASSERT_EQ(data.selectedProfile, legacy && length >= versionEnd ? 0 : 2);
    }
  }
  platform.Uninstall();
}

}  // namespace
}  // namespace tl
