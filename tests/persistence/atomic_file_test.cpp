/*
 * Checks that AtomicFile replaces a save file as a whole. Each test works in the data folder of
 * its own HeadlessPlatform and tells writers apart by the name in the first profile: Payload
 * builds a save with that name, and LoadedName reads it back through PersistentData. The hook
 * passed to AtomicFile::Write runs after the temporary file is written and before the rename;
 * returning false stops there, as a killed process would. TempFiles counts what such a stop
 * leaves, and RemoveLeftovers clears it.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "persistence/atomic_file.h"
#include "persistence/persistent_data.h"
#include "persistence/save_file_writer.h"
#include "platform/headless/headless_platform.h"
#include "platform/resource_store.h"

namespace tl {
namespace {

namespace fs = std::filesystem;

class AtomicFileTest : public ::testing::Test {
 protected:
  // A whole save file whose first profile is named name.
  static std::vector<uint8_t> Payload(const std::string& name) {
    SaveData6 data;
    data.profiles[0].emplace().profileName = name;
    std::vector<uint8_t> bytes;
    SaveFileWriter(PersistentData::kDefaultLibraryName).Write(data, bytes);
    return bytes;
  }
  // The first profile's name when the file loads whole, else "".
  static std::string LoadedName(const std::string& path) {
    // A file that does not load, an empty first slot and a profile without a name all give "", so
    // compare only with names that are not empty.
    SaveData6 data;
    if (!PersistentData::LoadFile(path, data) || !data.profiles[0]) return "";
    return data.profiles[0]->profileName.value_or("");
  }
  std::vector<std::string> TempFiles() const {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(m_platform.dataFolder()))
      if (AtomicFile::IsTempOf(e.path().filename().string(), "save.dat"))
        out.push_back(e.path().filename().string());
    return out;
  }

  HeadlessPlatform m_platform;
  // Initialised from m_platform, so it must stay declared after it.
  const std::string m_path = m_platform.dataFolder() + "/save.dat";
};

// One writer stops between its write and its rename while the other writes in full: the
// first's temporary file still holds its own bytes, and each rename publishes its own.
TEST_F(AtomicFileTest, AWriterPausedBeforeItsRenameStillPublishesItsOwnBytes) {
  const auto first = Payload("First"), second = Payload("Second");
  for (bool firstGoesOn : {true, false}) {
    SCOPED_TRACE(firstGoesOn ? "the paused writer renames after" : "the paused writer dies");
    std::string error;
    bool secondOk = false;
    bool ownBytesKept = false;
    bool firstOk = AtomicFile::Write(m_path, first, &error, [&](const std::string& temp) {
      // In the second round save.dat still holds "First" from the round before, so finding
      // "Second" here proves that the inner write replaced it while the outer one was stopped.
      secondOk = AtomicFile::Write(m_path, second, &error);
      EXPECT_EQ(LoadedName(m_path), "Second");
      ownBytesKept = ReadFileBytes(temp) == first;
      return firstGoesOn;
    });
    EXPECT_TRUE(secondOk) << error;
    EXPECT_TRUE(ownBytesKept);
    EXPECT_EQ(firstOk, firstGoesOn);
    EXPECT_EQ(LoadedName(m_path), firstGoesOn ? "First" : "Second");
    EXPECT_EQ(TempFiles().size(), firstGoesOn ? 0u : 1u);
    AtomicFile::RemoveLeftovers(m_path);
  }
}

TEST_F(AtomicFileTest, ConcurrentWritersAlwaysLeaveOneWholePayload) {
  const std::vector<std::vector<uint8_t>> payloads = {Payload("Ana"), Payload("Maximilian")};
  std::atomic<int> failures{0};
  std::atomic<bool> done{false};
  std::vector<std::thread> writers;
  for (const auto& bytes : payloads)
    writers.emplace_back([&, bytes = &bytes] {
      for (int i = 0; i < 100; ++i) {
        std::string error;
        if (!AtomicFile::Write(m_path, *bytes, &error)) ++failures;
      }
    });
  // Plain ints are enough: only the reader thread changes them, and the test looks at them after
  // joining it.
  int torn = 0, reads = 0;
  std::thread reader([&] {
    // done is set once both writers are joined, so reading goes on until their 200 writes are
    // over. Until the first rename there is no file; such a read is skipped and does not count as
    // torn.
    while (!done) {
      auto bytes = ReadFileBytes(m_path);
      if (!bytes) continue;
      ++reads;
      torn += *bytes != payloads[0] && *bytes != payloads[1];
    }
  });
  for (auto& w : writers) w.join();
  done = true;
  reader.join();
  EXPECT_EQ(failures, 0);
  EXPECT_EQ(torn, 0) << "of " << reads << " reads";
  EXPECT_TRUE(LoadedName(m_path) == "Ana" || LoadedName(m_path) == "Maximilian");
  EXPECT_TRUE(TempFiles().empty());
}

TEST_F(AtomicFileTest, OnlyTheTargetsOwnTemporaryNamesAreLeftovers) {
  struct Case {
    const char* name;
    bool leftover;
  } cases[] = {
      {"save.dat.tmp", true},         // the older fixed name
      {"save.dat.tmp-4242-7", true},  // a writer killed before its rename
      {"save.dat", false},            // the save itself
      {"save.dat.tmpl", false},       // not a temporary name
      {"save.dat.corrupt-20260101T000000Z", false},
      {"other.dat.tmp-1-1", false},  // another file's
  };
  // Each stream is a temporary that closes at the end of its statement, so the files are on disk
  // before RemoveLeftovers scans the folder.
  for (const Case& c : cases) std::ofstream(m_platform.dataFolder() + "/" + c.name) << "x";
  std::vector<std::string> removed = AtomicFile::RemoveLeftovers(m_path);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(AtomicFile::IsTempOf(c.name, "save.dat"), c.leftover);
    EXPECT_EQ(fs::exists(m_platform.dataFolder() + "/" + c.name), !c.leftover);
  }
  EXPECT_EQ(removed.size(), 2u);
}

}  // namespace
}  // namespace tl
