// The app in a window starts its services, opens the window while the scene loads beside it,
// and stops with the message of what failed: the display first, then the scene.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/resource_store.h"
#include "support/app_run.h"
#include "support/paths.h"

namespace tl {
namespace {

class WindowedStartTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(test::BinaryDir() + "/traceling")) GTEST_SKIP() << "no app built";
    dir = test::MakeTempDir("traceling-start-");
  }
  void TearDown() override {
    if (!dir.empty()) std::filesystem::remove_all(dir);
  }
  std::string dir;
};

TEST_F(WindowedStartTest, TheMenuComesUpAndTheStartUpFiguresFollowOneAnother) {
  const std::string report = dir + "/report.json";
  const test::AppRun r =
      test::RunApp("--offscreen --size 270x480 --frames 2 --stats --report " + report);
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(nlohmann::json::parse(ReadFileText(report).value_or("{}"))["screen"], "MainMenu");
  const size_t at = r.output.find("start-up ");
  ASSERT_NE(at, std::string::npos) << r.output;
  double services = 0, window = 0, sceneFrom = 0, sceneTo = 0, scene = 0, ready = 0, firstFrame = 0;
  ASSERT_EQ(std::sscanf(r.output.c_str() + at,
                        "start-up services %lf ms, window %lf ms, scene %lf to %lf ms (%lf ms), "
                        "ready %lf ms, first frame %lf ms",
                        &services, &window, &sceneFrom, &sceneTo, &scene, &ready, &firstFrame),
            7)
      << r.output.substr(at, 160);
  EXPECT_GT(services, 0);
  // The scene starts once the services are up, and the first frame waits for it and the window.
  EXPECT_LE(services, sceneFrom);
  EXPECT_LT(sceneFrom, sceneTo);
  EXPECT_NEAR(scene, sceneTo - sceneFrom, 0.11);
  EXPECT_LE(services, window);
  EXPECT_LE(std::max(window, sceneTo), ready);
  EXPECT_LT(ready, firstFrame);
  // What the first frame spent fits between ready and shown.
  const size_t spent = r.output.find("first frame        work ");
  ASSERT_NE(spent, std::string::npos) << r.output;
  double work = -1, wait = -1, swap = -1;
  ASSERT_EQ(
      std::sscanf(r.output.c_str() + spent, "first frame work %lf ms, GPU wait %lf ms, swap %lf ms",
                  &work, &wait, &swap),
      3)
      << r.output.substr(spent, 120);
  EXPECT_GT(work, 0);
  EXPECT_GE(wait, 0);
  EXPECT_GE(swap, 0);
  EXPECT_LE(work + wait + swap, firstFrame - ready + 0.2);
}

TEST_F(WindowedStartTest, ASceneThatCannotLoadStopsTheAppWithItsMessage) {
  const test::AppRun r = test::RunApp("--offscreen --frames 1 --scene " + dir + "/gone.json");
  EXPECT_EQ(r.status, 1) << r.output;
  EXPECT_NE(r.output.find("traceling: " + dir + "/gone.json: cannot be read"), std::string::npos)
      << r.output;
}

// The glyph or screen asked for is opened on the loading thread too: a wrong one still stops
// the app with its own message and status, and a right one is the screen in front.
TEST_F(WindowedStartTest, TheGlyphAskedForOpensBesideTheWindowOrStopsTheApp) {
  test::AppRun r = test::RunApp("--offscreen --size 270x480 --frames 1 --glyph Q_99");
  EXPECT_EQ(r.status, 2) << r.output;
  EXPECT_NE(r.output.find("\"Q_99\" is in none of the glyph sets"), std::string::npos) << r.output;
  const std::string report = dir + "/report.json";
  r = test::RunApp("--offscreen --size 270x480 --frames 2 --glyph b_62 --report " + report);
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(nlohmann::json::parse(ReadFileText(report).value_or("{}"))["screen"], "Exercise");
}

// Without a display and without --offscreen the window cannot open: that is told, not the
// scene that could not load beside it either.
TEST_F(WindowedStartTest, NoDisplayIsToldBeforeTheScene) {
  const std::string command =
      "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER TRACELING_DATA=" + dir + " " +
      test::BinaryDir() + "/traceling --frames 1 --scene " + dir + "/gone.json 2>&1";
  std::string output;
  int status = -1;
  if (std::FILE* p = popen(command.c_str(), "r")) {
    char buf[512];
    while (size_t n = std::fread(buf, 1, sizeof buf, p)) output.append(buf, n);
    status = pclose(p);
  }
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << output;
  EXPECT_NE(output.find("--offscreen"), std::string::npos) << output;
  EXPECT_EQ(output.find("gone.json"), std::string::npos) << output;
}

}  // namespace
}  // namespace tl
