/*
 * Checks that a folder's lock has one holder at a time, that a second taker gets null, and that
 * the outcome tells a busy lock from a failure.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/folder_lock.h"

namespace tl {
namespace {

TEST(FolderLockTest, OneHolderAtATimeAndBusyUntilItLetsGo) {
  const std::string folder =
      (std::filesystem::temp_directory_path() / "traceling-lock-test").string();
  std::filesystem::create_directories(folder);
  FolderLock::Outcome outcome;
  auto first = FolderLock::Take(folder, false, &outcome, nullptr);
  ASSERT_EQ(outcome, FolderLock::Outcome::Taken);
  std::string error;
  EXPECT_EQ(FolderLock::Take(folder, false, &outcome, &error), nullptr);
  EXPECT_EQ(outcome, FolderLock::Outcome::Busy);
  first.reset();
  // The lock returned here is a temporary, so it is let go at the end of this statement.
  EXPECT_NE(FolderLock::Take(folder, false, &outcome, nullptr), nullptr);
  EXPECT_EQ(outcome, FolderLock::Outcome::Taken);
  // A missing folder counts as Failed, not Busy, and the error names the lock file.
  EXPECT_EQ(FolderLock::Take(folder + "/missing", false, &outcome, &error), nullptr);
  EXPECT_EQ(outcome, FolderLock::Outcome::Failed);
  EXPECT_NE(error.find("traceling.lock"), std::string::npos);
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace tl
