/*
 * On Linux, checks the process's own memory figures and running time; on other systems no test is
 * compiled.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "platform/process_stats.h"

namespace tl::test {
namespace {

#ifdef __linux__
// The memory figures add up to the resident total, and memory the process writes counts as
// its own.
TEST(ProcessStatsTest, WrittenMemoryIsPrivateAndTheFiguresAddUp) {
  auto stats = ProcessStats::ForThisSystem();
  const ProcessStats::Memory before = stats->MemoryUse();
  ASSERT_GT(before.privateWritten, 0);
  ASSERT_GE(before.privateClean, 0);
  ASSERT_GT(before.shared, 0);
  EXPECT_EQ(before.privateWritten + before.privateClean + before.shared, before.resident);
  EXPECT_GE(before.peakResident, before.resident);

  // 16 MiB is 16384 in the KiB the figures use, so the growth must be at least nine tenths of
  // that, 14745.
  constexpr size_t kBytes = 16 << 20;
  std::unique_ptr<char[]> block(new char[kBytes]);
  // Allocation alone may leave pages without memory behind them; writing to them makes them count.
  std::memset(block.get(), 1, kBytes);
  const ProcessStats::Memory after = stats->MemoryUse();
  EXPECT_GE(after.privateWritten - before.privateWritten, long(kBytes / 1024) * 9 / 10);
  EXPECT_NE(block[kBytes - 1], 0);
}

TEST(ProcessStatsTest, TheProcessStartedBeforeNowAndNotLongAgo) {
  const double since = ProcessStats::ForThisSystem()->SecondsSinceStart();
  EXPECT_GT(since, 0);
  EXPECT_LT(since, 600);
}
#endif

}  // namespace
}  // namespace tl::test
