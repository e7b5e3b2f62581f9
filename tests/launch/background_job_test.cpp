// A job run beside the caller: its result and reason come back through Wait, and nothing it
// uses may go before it ends.
#include "launch/background_job.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace tl {
namespace {

TEST(BackgroundJobTest, TheJobRunsOnItsOwnThreadAndWaitGivesItsResult) {
  struct Case {
    bool ok;
    const char* reason;
  };
  for (const Case& c : {Case{true, ""}, Case{false, "Scenes/Gone: no such scene"}}) {
    SCOPED_TRACE(c.reason);
    const BackgroundJob::Clock::time_point before = BackgroundJob::Clock::now();
    std::thread::id ranOn;
    BackgroundJob job([&](std::string* error) {
      ranOn = std::this_thread::get_id();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      if (!c.ok) *error = c.reason;
      return c.ok;
    });
    std::string error = "untouched";
    EXPECT_EQ(job.Wait(&error), c.ok);
    EXPECT_EQ(error, c.ok ? "untouched" : c.reason);
    EXPECT_NE(ranOn, std::this_thread::get_id());
    EXPECT_LE(before, job.began());
    EXPECT_GE(job.ended() - job.began(), std::chrono::milliseconds(5));
    // Waiting again only reports.
    EXPECT_EQ(job.Wait(nullptr), c.ok);
  }
}

TEST(BackgroundJobTest, AJobNotWaitedForIsWaitedForWhenItGoes) {
  std::atomic<bool> finished = false;
  {
    BackgroundJob job([&](std::string*) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      finished = true;
      return true;
    });
  }
  EXPECT_TRUE(finished);
}

}  // namespace
}  // namespace tl
