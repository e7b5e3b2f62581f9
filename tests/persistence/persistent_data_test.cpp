/*
 * Runs PersistentData against the data folder of a HeadlessPlatform: saving and loading, saves cut
 * short, unreadable and oversized files, conversion of an older version, the lock between
 * instances and file permissions. PersistentData keeps its state in statics (the hook before the
 * replace, the hold on the folder, the read-only flag and the version), so the platform must be
 * installed before it is used and that state reset after each test. Most checks compare a loaded
 * record with Sample, or the file's bytes with a copy taken earlier.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "persistence/atomic_file.h"
#include "persistence/persistent_data.h"
#include "persistence/save_file_writer.h"
#include "platform/analytics.h"
#include "platform/files.h"
#include "platform/folder_lock.h"
#include "platform/headless/headless_platform.h"
#include "platform/log.h"
#include "platform/resource_store.h"
#include "support/paths.h"

namespace tl {
namespace {

namespace fs = std::filesystem;

// Gives each test a fresh platform and helpers that list what the saves left in its data folder.
// Directory order is not specified, so tests use the number of files or look at each of them, and
// do not rely on their order.
class PersistentDataTest : public ::testing::Test {
 protected:
  void SetUp() override { m_platform.Install(); }
  // The hook and the hold on the folder are static and would carry over into the next test. A hook
  // may also refer to locals of a test body that has ended, even one left early by a failed
  // ASSERT. Both are reset while the platform is still installed.
  void TearDown() override {
    PersistentData::SetBeforeReplaceHook({});
    PersistentData::ReleaseDataFolder();
    m_platform.Uninstall();
  }

  std::vector<fs::path> CorruptCopies() const {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(m_platform.dataFolder()))
      if (e.path().filename().string().rfind("save.dat.corrupt-", 0) == 0) out.push_back(e.path());
    return out;
  }

  // Temporary files of the named file in the data folder.
  std::vector<std::string> TempFiles(const std::string& target = "save.dat") const {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(m_platform.dataFolder()))
      if (AtomicFile::IsTempOf(e.path().filename().string(), target))
        out.push_back(e.path().filename().string());
    return out;
  }

  static SaveData6 Sample() {
    SaveData6 data;
    data.muteMusic = true;
    // The tick count has no trailing zeros, so rounding it on the way through the file would break
    // the comparison with the loaded record.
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
  // Starts from a filled record, since an empty one could not show that Load had cleared it.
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
  // Checked by itself, so the test does not depend on whether comparing two dates looks at their
  // kind.
  EXPECT_EQ(data.firstRunTime.kind, DateTimeKind::Local);
  EXPECT_TRUE(TempFiles().empty());
}

TEST_F(PersistentDataTest, AnInterruptedSaveKeepsThePreviousFile) {
  ASSERT_TRUE(PersistentData::Save(Sample()));
  auto before = ReadFileBytes(PersistentData::SavePath());
  SaveData6 changed = Sample();
  changed.profiles[0]->profileName = "Max";
  bool tempComplete = false;
  // The hook sees the temporary file after it is complete and before it takes the place of
  // save.dat. Loading it here and getting the whole changed record proves that order.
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
  // Compares bytes and not only records, so even an equivalent rewrite of the old file would be
  // noticed.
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
  // The inner folder keeps blocked.dat from being empty, so a plain removal could not clear the
  // way for the rename either. Unlike a save stopped by the hook, one whose replace fails must
  // delete its own temporary file.
  fs::create_directories(path + "/inside");
  LogCapture log;
  EXPECT_FALSE(PersistentData::SaveFile(path, Sample()));
  EXPECT_TRUE(log.Contains("Failed to serialize. Reason: cannot replace"));
  EXPECT_TRUE(TempFiles("blocked.dat").empty());
  EXPECT_TRUE(fs::is_directory(path + "/inside"));
}

TEST_F(PersistentDataTest, AnUnreadableFileIsMovedAsideBeforeANewOneIsWritten) {
  const std::string garbage = "not a save file";
  // Two rounds in quick succession must give two copies, so the second may not overwrite the first
  // even when both are made within the same second.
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
  // A new save must leave the copies alone: both still hold the garbage, byte for byte.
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
  // version() follows the last file loaded or saved: 5 after reading the fixture, then 6 once Save
  // has written the new format.
  EXPECT_EQ(PersistentData::version().version, 5);
  ASSERT_TRUE(data.profiles[0] && data.profiles[2]);
  // Empty slots keep their place in the conversion, so the second profile of the fixture stays at
  // index 2.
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

namespace tl {
namespace {

TEST_F(PersistentDataTest, ASecondInstanceSaysTheDataIsInUseAndNeverWrites) {
  ASSERT_TRUE(PersistentData::Save(Sample()));
  auto before = ReadFileBytes(PersistentData::SavePath());
  FolderLock::Outcome outcome;
  // The lock is held by the same process here, yet it shuts out TakeDataFolder as another instance
  // would. It is taken after the first save, because a writer that has not been refused the folder
  // waits for its holder.
  auto firstInstance = FolderLock::Take(m_platform.dataFolder(), false, &outcome, nullptr);
  ASSERT_EQ(outcome, FolderLock::Outcome::Taken);
  {
    LogCapture log;
    EXPECT_FALSE(PersistentData::TakeDataFolder());
    EXPECT_TRUE(log.Contains("The data is in use by another Traceling that is running"));
  }
  EXPECT_TRUE(PersistentData::readOnly());
  SaveData6 changed = Sample();
  changed.muteVoice = true;
  // After the refusal Save returns false while the lock is still held, instead of waiting for it
  // as SaveFile does in the next test.
  EXPECT_FALSE(PersistentData::Save(changed));
  EXPECT_EQ(ReadFileBytes(PersistentData::SavePath()), before);
  SaveData6 loaded;
  ASSERT_TRUE(PersistentData::Load(loaded));  // reading goes on
  EXPECT_EQ(loaded, Sample());

  // Destroying the lock frees the folder. The read-only state ends with the next successful
  // TakeDataFolder, so that call must come before the save.
  firstInstance.reset();
  EXPECT_TRUE(PersistentData::TakeDataFolder());
  EXPECT_FALSE(PersistentData::readOnly());
  ASSERT_TRUE(PersistentData::Save(changed));
  ASSERT_TRUE(PersistentData::Load(loaded));
  EXPECT_EQ(loaded, changed);
}

TEST_F(PersistentDataTest, AWriterWaitsForTheFoldersHolder) {
  FolderLock::Outcome outcome;
  auto holder = FolderLock::Take(m_platform.dataFolder(), false, &outcome, nullptr);
  ASSERT_EQ(outcome, FolderLock::Outcome::Taken);
  const std::string path = PersistentData::SavePath();
  std::atomic<bool> saved{false};
  std::thread writer([&] { saved = PersistentData::SaveFile(path, Sample()); });
  // Gives a writer that did not wait enough time to create the file. If the thread starts late the
  // check passes all the same, so a slow machine cannot make it fail.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_FALSE(fs::exists(path));
  // Must come before the join: the writer finishes only once the folder is free.
  holder.reset();
  writer.join();
  EXPECT_TRUE(saved);
  SaveData6 loaded;
  ASSERT_TRUE(PersistentData::LoadFile(path, loaded));
  EXPECT_EQ(loaded, Sample());
}

TEST_F(PersistentDataTest, StartingRemovesWhatAKilledSaveLeft) {
  ASSERT_TRUE(PersistentData::Save(Sample()));
  auto before = ReadFileBytes(PersistentData::SavePath());
  // Returning false leaves the temporary file behind, as a killed process would. The hook is
  // cleared again before the folder is taken.
  PersistentData::SetBeforeReplaceHook([](const std::string&) { return false; });
  EXPECT_FALSE(PersistentData::Save(SaveData6()));
  PersistentData::SetBeforeReplaceHook({});
  ASSERT_EQ(TempFiles().size(), 1u);
  LogCapture log;
  // Taking the folder is what cleans up: it deletes the temporary file, logs that and leaves
  // save.dat as it was.
  EXPECT_TRUE(PersistentData::TakeDataFolder());
  EXPECT_TRUE(TempFiles().empty());
  EXPECT_TRUE(log.Contains("left by a save that did not finish"));
  EXPECT_EQ(ReadFileBytes(PersistentData::SavePath()), before);
}

TEST_F(PersistentDataTest, AnOversizedFileIsKeptAsideAndDataAfterTheSaveIsLogged) {
  std::vector<uint8_t> valid;
  SaveFileWriter(PersistentData::kDefaultLibraryName).Write(Sample(), valid);
  struct Case {
    const char* what;
    size_t extra;  // bytes after the save data
    bool loads;
    const char* logged;
  } cases[] = {
      {"a few bytes after the end", 4, true, "save.dat: 4 bytes after the end of the save data"},
      {"past the bound", PersistentData::kMaxFileBytes, false, "larger than the 8 MiB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> bytes = valid;
    // The second case adds the whole limit to a save that is not empty, so the file exceeds the
    // bound whatever the size of the sample.
    bytes.resize(valid.size() + c.extra, 0x0b);
    {
      // The inner block closes the stream, so that all bytes are on disk before Load.
      std::ofstream out(PersistentData::SavePath(), std::ios::binary | std::ios::trunc);
      out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    LogCapture log;
    SaveData6 data;
    EXPECT_EQ(PersistentData::Load(data), c.loads);
    EXPECT_TRUE(log.Contains(c.logged));
    EXPECT_FALSE(log.Contains(m_platform.dataFolder()));  // named within the data folder
    if (c.loads) {
      EXPECT_EQ(data, Sample());
    } else {
      // One copy, because the first case loaded and moved nothing aside. Its size shows that the
      // file was kept whole and not cut at the bound.
      ASSERT_EQ(CorruptCopies().size(), 1u);
      EXPECT_EQ(fs::file_size(CorruptCopies()[0]), bytes.size());
    }
  }
}

TEST_F(PersistentDataTest, AFreshDataFolderAndItsFilesAreTheUsersAlone) {
  // The mask belongs to the whole process and is restored once the files are written. Only EXPECT
  // is used until then, as a failed ASSERT would return with the mask still at 0.
  const mode_t oldMask = ::umask(0);  // nothing may rely on the user's mask
  const std::string folder = m_platform.dataFolder() + "/fresh/data";
  DirectoryFiles files(folder);
  EXPECT_EQ(files.PersistentDataPath(), folder);
  EXPECT_TRUE(PersistentData::SaveFile(folder + "/save.dat", Sample()));
  {
    JsonLinesAnalytics analytics(folder + "/analytics.jsonl");
    analytics.CustomEvent("appReport", {{"text", std::string("x")}});
  }
  ::umask(oldMask);
  // The mask keeps the set-id and sticky bits too, so they would also show as a difference. A
  // missing file has unknown permissions, which do not match either expected mode, so the check
  // fails for it as well.
  auto mode = [](const std::string& p) { return fs::status(p).permissions() & fs::perms::mask; };
  using fs::perms;
  // Both levels of the new path are checked, since creating the inner folder creates its parent
  // too.
  EXPECT_EQ(mode(m_platform.dataFolder() + "/fresh"), perms::owner_all);
  EXPECT_EQ(mode(folder), perms::owner_all);
  for (const char* name : {"save.dat", "traceling.lock", "analytics.jsonl"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(mode(folder + "/" + name), perms::owner_read | perms::owner_write);
  }
}

}  // namespace
}  // namespace tl
