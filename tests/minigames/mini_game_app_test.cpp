// The built app opened on a game: a seed repeats a game exactly, and a glyph asked for on a
// screen that is neither the exercise nor a game stops the run.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/headless/headless_platform.h"
#include "support/app_run.h"

namespace tl {
namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(MiniGameAppTest, TheSameSeedPlaysTheSameGame) {
  const std::string dir = MakeTempFolder("traceling-games-");
  for (const char* game : {"Balls", "Hammer"}) {
    std::string shots[3];
    const char* seeds[] = {"4", "4", "5"};
    for (int i = 0; i < 3; ++i) {
      shots[i] = dir + "/" + game + std::to_string(i) + ".png";
      test::AppRun r = test::RunApp(std::string("--offscreen --size 270x480 --frames 200 ") +
                                    "--fixed-dt 0.0166 --seed " + seeds[i] + " --screen " +
                                    game + " --glyph b_62 --screenshot " + shots[i]);
      ASSERT_EQ(r.status, 0) << r.output;
    }
    EXPECT_EQ(ReadAll(shots[0]), ReadAll(shots[1])) << game;
    EXPECT_NE(ReadAll(shots[0]), ReadAll(shots[2])) << game << ": another seed, another game";
  }
  std::filesystem::remove_all(dir);
}

TEST(MiniGameAppTest, AGlyphOnAnotherScreenStopsTheRun) {
  test::AppRun r = test::RunApp("--headless --glyph b_62 --screen MainMenu");
  EXPECT_NE(r.status, 0);
  EXPECT_NE(r.output.find("--glyph opens the exercise or a mini-game"), std::string::npos)
      << r.output;
}

}  // namespace
}  // namespace tl
