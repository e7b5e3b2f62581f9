// The built app opened on a game: a seed repeats a game exactly, whatever the sound device does,
// and a glyph asked for on a screen that is neither the exercise nor a game stops the run.
#include <gtest/gtest.h>

#include <cstdlib>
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
                                    "--fixed-dt 0.0166 --seed " + seeds[i] + " --screen " + game +
                                    " --glyph b_62 --screenshot " + shots[i]);
      ASSERT_EQ(r.status, 0) << r.output;
    }
    EXPECT_EQ(ReadAll(shots[0]), ReadAll(shots[1])) << game;
    EXPECT_NE(ReadAll(shots[0]), ReadAll(shots[2])) << game << ": another seed, another game";
  }
  std::filesystem::remove_all(dir);
}

// Objects start their lifetimes when their spawn sound has ended: a sound device that plays its
// queue at its own pace (here one that swallows it at once) must not change the game.
TEST(MiniGameAppTest, ASeededGameIgnoresHowFastTheSoundDevicePlays) {
  const std::string dir = MakeTempFolder("traceling-sound-");
  const std::string args =
      "--offscreen --size 270x480 --frames 200 --fixed-dt 0.0166 --seed 4 "
      "--screen Hammer --glyph b_62 --screenshot ";
  test::AppRun paced = test::RunApp(args + dir + "/paced.png");
  ASSERT_EQ(paced.status, 0) << paced.output;
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", (dir + "/sound.raw").c_str(), 1);
  setenv("SDL_DISKAUDIODELAY", "0", 1);
  test::AppRun instant = test::RunApp(args + dir + "/instant.png");
  unsetenv("SDL_AUDIODRIVER");
  unsetenv("SDL_DISKAUDIOFILE");
  unsetenv("SDL_DISKAUDIODELAY");
  ASSERT_EQ(instant.status, 0) << instant.output;
  EXPECT_EQ(ReadAll(dir + "/paced.png"), ReadAll(dir + "/instant.png"));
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
