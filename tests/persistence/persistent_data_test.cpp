#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "persistence/atomic_file.h"
#include "persistence/persistent_data.h"
#include "platform/headless/headless_platform.h"
#include "platform/log.h"
#include "platform/resource_store.h"
#include "support/paths.h"

namespace tl {
namespace {

namespace fs = std::filesystem;

class PersistentDataTest : public ::testing::Test {
 protected:
  void SetUp() override { m_platform.Install(); }
  void TearDown() override {
    PersistentData::SetBeforeReplaceHook({});
    m_platform.Uninstall();
  }

  std::vector<fs::path> CorruptCopies() const {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(m_platform.dataFolder()))
      if (e.path().filename().string().rfind("save.dat.corrupt-", 0) == 0) out.push_back(e.path());
    return out;
  }

  static SaveData6 Sample() {
    SaveData6 data;
    data.muteMusic = true;
    data.firstRunTime = DateTime(638452575121234567, DateTimeKind::Local);
    data.profiles[0].emplace().profileName = "Ana";
    data.profiles[0]->lettersProgression->Set(
        std::vector<std::pair<std::string, int>>{{"A_41", 7}});
    return data;
  }

  HeadlessPlatform m_platform;
};

TEST_F(PersistentDataTest, NoFileLeavesTheRecordAndLogsNothing) {
  LogCapture log;
  SaveData6 data = Sample();
  EXPECT_FALSE(PersistentData::Load(data));
  EXPECT_EQ(data, Sample());
  EXPECT_TRUE(log.entries().empty());
}

TEST_F(PersistentDataTest, SaveThenLoadGivesTheRecordBack) {
  ASSERT_TRUE(PersistentData::Save(Sample()));
  EXPECT_EQ(PersistentData::SavePath(), m_platform.dataFolder() + "/save.dat");
  SaveData6 data;
  ASSERT_TRUE(PersistentData::Load(data));
  EXPECT_EQ(data, Sample());
  EXPECT_EQ(data.firstRunTime.kind, DateTimeKind::Local);
  EXPECT_FALSE(fs::exists(AtomicFile::TempPath(PersistentData::SavePath())));
}

TEST_F(PersistentDataTest, AnInterruptedSaveKeepsThePreviousFile) {
  ASSERT_TRUE(PersistentData::Save(Sample()));
  auto before = ReadFileBytes(PersistentData::SavePath());
  SaveData6 changed = Sample();
  changed.profiles[0]->profileName = "Max";
  bool tempComplete = false;
  PersistentData::SetBeforeReplaceHook([&](const std::string& temp) {
    SaveData6 partial;
    tempComplete = PersistentData::LoadFile(temp, partial) && partial == changed;
    return false;  // killed before the rename
  });
  {
    LogCapture log;
    EXPECT_FALSE(PersistentData::Save(changed));
    EXPECT_TRUE(log.Contains("Failed to serialize. Reason: "));
  }
  EXPECT_TRUE(tempComplete);
  EXPECT_EQ(ReadFileBytes(PersistentData::SavePath()), before);
  SaveData6 loaded;
  ASSERT_TRUE(PersistentData::Load(loaded));
  EXPECT_EQ(loaded, Sample());

  // The next save goes through over the leftover temporary file.
  PersistentData::SetBeforeReplaceHook({});
  ASSERT_TRUE(PersistentData::Save(changed));
  ASSERT_TRUE(PersistentData::Load(loaded));
  EXPECT_EQ(loaded, changed);
}

TEST_F(PersistentDataTest, AFailedReplaceLeavesNoTemporaryFile) {
  // A folder in the file's place cannot be replaced by a file.
  const std::string path = m_platform.dataFolder() + "/blocked.dat";
  fs::create_directories(path + "/inside");
  LogCapture log;
  EXPECT_FALSE(PersistentData::SaveFile(path, Sample()));
  EXPECT_TRUE(log.Contains("Failed to serialize. Reason: cannot replace"));
  EXPECT_FALSE(fs::exists(AtomicFile::TempPath(path)));
  EXPECT_TRUE(fs::is_directory(path + "/inside"));
}

TEST_F(PersistentDataTest, AnUnreadableFileIsMovedAsideBeforeANewOneIsWritten) {
  const std::string garbage = "not a save file";
  for (int round = 1; round <= 2; ++round) {
    std::ofstream(PersistentData::SavePath(), std::ios::binary) << garbage;
    LogCapture log;
    SaveData6 data = Sample();
    EXPECT_FALSE(PersistentData::Load(data));
    EXPECT_EQ(data, Sample());
    EXPECT_TRUE(log.Contains("Failed to deserialize. Reason: "));
    EXPECT_TRUE(log.Contains("moved to"));
    EXPECT_FALSE(fs::exists(PersistentData::SavePath()));
    // Each failure keeps its own copy.
    ASSERT_EQ(CorruptCopies().size(), size_t(round));
  }
  ASSERT_TRUE(PersistentData::Save(SaveData6()));
  for (const fs::path& copy : CorruptCopies()) {
    auto bytes = ReadFileBytes(copy.string());
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), garbage);
  }
}

TEST_F(PersistentDataTest, ALegacyFileConvertsAndTheNextSaveWritesVersion6) {
  fs::copy_file(test::TestDataDir() + "/save/v5_two_profiles.dat", PersistentData::SavePath());
  SaveData6 data;
  ASSERT_TRUE(PersistentData::Load(data));
  EXPECT_EQ(PersistentData::version().version, 5);
  ASSERT_TRUE(data.profiles[0] && data.profiles[2]);
  EXPECT_FALSE(data.profiles[1]);
  EXPECT_EQ(data.profiles[0]->lettersProgression->Keys,
            (std::vector<std::string>{"A_41", "B_42", "1_31"}));
  EXPECT_EQ(data.profiles[0]->m_glyphsetsPointsCount, (std::vector<int32_t>{0, 0, 0, 0}));
  EXPECT_EQ(data.firstRunTime, DateTime::MinValue());

  ASSERT_TRUE(PersistentData::Save(data));
  EXPECT_EQ(PersistentData::version().version, 6);
  SaveData6 again;
  ASSERT_TRUE(PersistentData::Load(again));
  EXPECT_EQ(PersistentData::version().version, 6);
  EXPECT_EQ(again, data);
}

}  // namespace
}  // namespace tl
