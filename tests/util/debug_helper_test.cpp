/*
 * Checks how logged errors turn into "appReport" analytics events. Each test logs through Log or
 * calls the sender directly, then reads the events the headless platform recorded. The clock is
 * pinned and the time of the last report is reset, because the cooldown depends on both and is
 * shared by the whole process.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/analytics.h"
#include "platform/headless/headless_platform.h"
#include "platform/log.h"
#include "platform/time.h"
#include "util/debug_helper.h"

namespace tl {
namespace {

// Leads each report and counts toward the first piece's length, so the tests subtract its size to
// land on exact cuts.
const std::string kPrefix = std::string("v") + TRACELING_VERSION + ": ";

class DebugHelperTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform.Install();
    // Without this a report sent by an earlier test could still hold back the first one here.
    DebugHelper::m_LastReportTime = DateTime::MinValue();
    DebugHelper::InitializeCrashReports();
    DebugHelper::InitializeCrashReports();  // a second call must not double the reports
    ASSERT_TRUE(DateTime::FromCivil(2026, 12, 22, 10, 0, 0, DateTimeKind::Local, &start));
    Time::PinNow(start);
  }
  void TearDown() override {
    DebugHelper::StopCrashReports();
    Time::Reset();
    platform.Uninstall();
  }
  RecordingAnalytics& analytics() { return platform.recordedAnalytics(); }
  std::string Text(size_t event, const char* key) {
    const auto& params = analytics().events.at(event).params;
    auto it = params.find(key);
    return it == params.end() ? std::string("<none>") : std::get<std::string>(it->second);
  }

  HeadlessPlatform platform;
  LogCapture quiet;
  DateTime start;
};

TEST_F(DebugHelperTest, ErrorsAreReportedAtMostOncePerCooldown) {
  Log::Error("first fault");
  Time::PinNow(start.AddMinutes(1));
  Log::Error("second fault");
  ASSERT_EQ(analytics().CountOf("appReport"), 1);
  // The text is the message, a colon and the stack trace, which is empty here, hence the trailing
  // colon and space.
  EXPECT_EQ(Text(0, "text"), kPrefix + "first fault: ");
  EXPECT_EQ(analytics().flushes, 1);

  Time::PinNow(start.AddMinutes(5));  // five minutes after the last report, not the last error
  Log::Message(LogType::Exception, "third fault", "at Letter::Update");
  ASSERT_EQ(analytics().CountOf("appReport"), 2);
  EXPECT_EQ(Text(1, "text"), kPrefix + "third fault: at Letter::Update");
}

TEST_F(DebugHelperTest, OnlyErrorsAssertionsAndExceptionsAreReported) {
  struct Case {
    LogType type;
    bool reported;
  };
  const Case cases[] = {{LogType::Log, false},
                        {LogType::Warning, false},
                        {LogType::Assert, true},
                        {LogType::Error, true},
                        {LogType::Exception, true}};
  for (const Case& c : cases) {
    // Reopens the cooldown for each case, or the report for the assertion would silence the two
    // types after it.
    DebugHelper::m_LastReportTime = DateTime::MinValue();
    size_t before = analytics().events.size();
    Log::Message(c.type, "message");
    EXPECT_EQ(analytics().events.size(), before + (c.reported ? 1 : 0)) << int(c.type);
  }
}

TEST_F(DebugHelperTest, LongReportsAreCutIntoAtMostFivePiecesOfNinetyCharacters) {
  // With the prefix the report is exactly 100 characters, so it splits into 90 and 10.
  DebugHelper::SendCrashReport(std::string(100 - kPrefix.size(), 'a'));
  ASSERT_EQ(analytics().events.size(), 1u);
  EXPECT_EQ(analytics().events[0].name, "appReport");
  EXPECT_EQ(analytics().events[0].params.size(), 2u);
  EXPECT_EQ(Text(0, "text"), kPrefix + std::string(90 - kPrefix.size(), 'a'));
  EXPECT_EQ(Text(0, "text1"), std::string(10, 'a'));

  std::string report;
  // The changing letters make neighbouring pieces differ, so pieces in the wrong order would show.
  // Five pieces hold 450 characters, and the rest is dropped.
  for (int i = 0; i < 500; ++i) report.push_back(char('a' + i % 26));
  DebugHelper::SendCrashReport(report);
  std::string s = kPrefix + report;
  const char* keys[] = {"text", "text1", "text2", "text3", "text4"};
  ASSERT_EQ(analytics().events[1].params.size(), 5u);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Text(1, keys[i]), s.substr(size_t(i) * 90, 90)) << i;
  // Both reports went out at the same pinned time, so the cooldown does not apply to direct calls.
  EXPECT_EQ(analytics().flushes, 2);
}

TEST_F(DebugHelperTest, PiecesNeverEndInsideACharacter) {
  // The ninetieth character, "é", takes two bytes and stays whole in the first piece.
  std::string report = std::string(89 - kPrefix.size(), 'a') + "\xC3\xA9" + "bc";
  DebugHelper::SendCrashReport(report);
  // The first piece is 90 characters but 91 bytes, so a cut that counted bytes would split the
  // last one.
  EXPECT_EQ(Text(0, "text"), kPrefix + std::string(89 - kPrefix.size(), 'a') + "\xC3\xA9");
  EXPECT_EQ(Text(0, "text1"), "bc");
}

}  // namespace
}  // namespace tl
