// The app from launch: it opens on the main menu, a set's card leads into that set's exercise,
// the name edited on the menu is saved, and a glyph opened directly moves on within its set.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/headless/headless_platform.h"
#include "platform/resource_store.h"
#include "support/app_run.h"
#include "support/paths.h"

namespace tl {
namespace {

using Json = nlohmann::json;

// Runs the built programs as separate processes and judges them by the files they leave. Each test
// has its own temporary folder, in which the helpers reuse fixed file names.
class MenuAppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Checked before the folder is made; the skip leaves SetUp at once and the test body does not
    // run.
    for (const char* tool : {"traceling", "glyphdump", "savetool"})
      if (!std::filesystem::exists(test::BinaryDir() + "/" + tool))
        GTEST_SKIP() << tool << " is not built";
    dir = MakeTempFolder("traceling-menu-");
  }
  // Also runs after a skipped SetUp, when dir is still empty and there is nothing to remove.
  void TearDown() override { std::filesystem::remove_all(dir); }

  // A clean trace of the glyph in its font's units, from glyphdump's strokes.
  Json Trace(const std::string& glyph) {
    const std::string out = dir + "/trace.json";
    // The shell returns the status of the last command in a pipe, so the status checked below is
    // that of make_trace.py.
    const std::string make = test::BinaryDir() + "/glyphdump " + test::SourceDir() +
                             "/assets/Fonts/ZB_F.svg '" + glyph + "' | python3 " +
                             test::TestDataDir() + "/exercise/make_trace.py > " + out;
    EXPECT_EQ(std::system(make.c_str()), 0) << make;
    // A file that cannot be read becomes an empty object instead of a parse error.
    return Json::parse(ReadFileText(out).value_or("{}"));
  }
  // Each call overwrites the same script.json, so a script must have been run before the next one
  // is written.
  std::string Write(const Json& script) {
    const std::string path = dir + "/script.json";
    if (std::FILE* f = std::fopen(path.c_str(), "w")) {
      std::fputs(script.dump().c_str(), f);
      std::fclose(f);
    }
    return path;
  }
  Json Report(const std::string& args, const std::string& data = {}) {
    const std::string report = dir + "/report.json";
    // Without this, a run that wrote no report would be judged by the report of the run before it.
    std::filesystem::remove(report);
    test::AppRun r = test::RunApp(args + " --report " + report, data);
    EXPECT_EQ(r.status, 0) << args << "\n" << r.output;
    return Json::parse(ReadFileText(report).value_or("{}"));
  }

  std::string dir;
};

// Frames in which the finger rests: a board's glyphs fly in, a chosen one flies out.
void Wait(Json& frames, Json::iterator at, int count) {
  frames.insert(at, size_t(count), Json{{"phase", "none"}});
}

TEST_F(MenuAppTest, FromTheMenuACardOpensItsBoardWhoseGlyphIsTracedToTheEnd) {
  Json script = Trace("a_61");
  // A reference into the script, so the insertions below change what Write saves.
  Json& frames = script["frames"];
  // The script is built from back to front, because each insertion goes before the trace. Played
  // in order it is one rest, the tap on the card, 120 rests, the tap on a_61, 90 rests and then
  // the trace, which starts after 213 frames.
  Wait(frames, frames.begin(), 90);
  frames.insert(frames.begin(), Json{{"tap", "/Glyphset/Board/a_61"}});
  Wait(frames, frames.begin(), 120);
  frames.insert(frames.begin(), Json{{"tap", "/MainMenu/Canvas/SafeArea/Sets/abc"}});
  frames.insert(frames.begin(), Json{{"phase", "none"}});
  const std::string path = Write(script);
  EXPECT_EQ(Report("--headless --frames 1")["screen"], "MainMenu") << "the app opens on the menu";
  // Taps name a node by its path and the trace is in the font's units, so the same script serves
  // both modes.
  for (const char* mode : {"--headless", "--offscreen --size 2048x1536"}) {
    SCOPED_TRACE(mode);
    const Json j = Report(std::string(mode) + " --input-script " + path);
    EXPECT_EQ(j["screen"], "Exercise");
    EXPECT_EQ(j["glyph"], "a_61");
    EXPECT_EQ(j["completed"], true);
    EXPECT_EQ(j["mistakes"], 0);
  }
}

// Launch, the capitals' card, A on the board, a clean trace of A, home to the board: the report
// names the screen in front at each step and the save file keeps A's new points.
TEST_F(MenuAppTest, AWalkFromTheMenuThroughTheBoardIntoTheExerciseAndBack) {
  const Json trace = Trace("A_41");
  Json walk =
      Json::array({Json{{"phase", "none"}}, Json{{"tap", "/MainMenu/Canvas/SafeArea/Sets/ABC"}}});
  Wait(walk, walk.end(), 120);
  // The length so far doubles as a cut point: 2 + 120 = 122 frames end on the board, and with the
  // tap and 90 more rests 213 end in the exercise before any tracing.
  const size_t onBoard = walk.size();
  walk.push_back(Json{{"tap", "/Glyphset/Board/A_41"}});
  Wait(walk, walk.end(), 90);
  const size_t inExercise = walk.size();
  for (const Json& f : trace["frames"]) walk.push_back(f);
  // Rests between the last stroke and the tap on Home, so that the two do not follow directly on
  // each other.
  Wait(walk, walk.end(), 30);
  walk.push_back(Json{{"tap", "/Exercise/Canvas/SafeArea/Home"}});
  Wait(walk, walk.end(), 120);

  struct Step {
    size_t frames;
    const char* screen;
  };
  // Every step headless; the whole walk once more on a tablet on its side.
  struct Run {
    const char* mode;
    Step step;
  };
  for (const Run run :
       {Run{"--headless", {onBoard, "Glyphset"}}, Run{"--headless", {inExercise, "Exercise"}},
        Run{"--headless", {walk.size(), "Glyphset"}},
        Run{"--offscreen --size 2048x1536", {walk.size(), "Glyphset"}}}) {
    const char* mode = run.mode;
    const Step step = run.step;
    SCOPED_TRACE(mode);
    {
      // Starts from a copy of the trace to keep whatever else it holds beside its frames, then
      // replaces the frames with the first part of the walk. Every run therefore replays from
      // launch.
      Json script = trace;
      script["frames"] = Json(std::vector<Json>(walk.begin(), walk.begin() + long(step.frames)));
      const std::string data = dir + "/walk";
      // Each run starts with an empty data folder, so points found in the save were earned in that
      // same run.
      std::filesystem::remove_all(data);
      std::filesystem::create_directories(data);
      const Json j = Report(std::string(mode) + " --input-script " + Write(script), data);
      EXPECT_EQ(j["screen"], step.screen) << step.frames;
      // Only a full walk contains the trace, so the shorter runs have no points to look for.
      if (step.frames != walk.size()) continue;
      const std::string dump = dir + "/dump.json";
      ASSERT_EQ(std::system(
                    (test::BinaryDir() + "/savetool dump " + data + "/save.dat > " + dump).c_str()),
                0);
      const Json saved = Json::parse(ReadFileText(dump).value_or("{}"));
      EXPECT_NE(saved.dump().find("\"A_41\""), std::string::npos) << "A's points are saved";
    }
  }
}

TEST_F(MenuAppTest, TheNameEditedOnTheMenuIsInTheSaveFile) {
  Json frames =
      Json::array({Json{{"phase", "none"}}, Json{{"tap", "/MainMenu/Canvas/SafeArea/Top/Name"}}});
  // Twelve presses are more than the eight characters of the default "Player 1"; those left over
  // find an empty field and change nothing.
  for (int i = 0; i < 12; ++i) frames.push_back(Json{{"key", "backspace"}});
  frames.push_back(Json{{"text", "Mia"}});
  // Return ends the edit, and ending the edit is what saves the name.
  frames.push_back(Json{{"key", "return"}});
  frames.push_back(Json{{"phase", "none"}});
  const std::string path = Write(Json{{"frames", frames}});
  const std::string data = dir + "/data";
  std::filesystem::create_directories(data);
  const Json j = Report("--headless --input-script " + path, data);
  bool shown = false;
  // The report lists many nodes, so path and text must match in the same entry.
  for (const Json& c : j["ui"])
    shown |= c["path"] == "/MainMenu/Canvas/SafeArea/Top/Name" && c["text"] == "Mia";
  EXPECT_TRUE(shown) << j["ui"].dump();

  const std::string dump = dir + "/dump.json";
  const std::string command = test::BinaryDir() + "/savetool dump " + data + "/save.dat > " + dump;
  ASSERT_EQ(std::system(command.c_str()), 0);
  const std::string text = ReadFileText(dump).value_or("");
  // The match relies on the dump's spacing, with one space after the colon.
  EXPECT_NE(text.find("\"profileName\": \"Mia\""), std::string::npos) << text;
}

TEST_F(MenuAppTest, AGlyphOpenedDirectlyMovesOnToTheNextOfItsOwnSet) {
  // The app is started on the glyph itself, without passing the menu or a board, so the set to
  // move on in has to come from the glyph.
  Json script = Trace("b_62");
  // Once traced, the space key moves on (a tap on the glyph does not).
  script["frames"].push_back(Json{{"phase", "none"}, {"x", 512}, {"y", 700}});
  script["frames"].push_back(Json{{"key", "space"}});
  script["frames"].push_back(Json{{"phase", "none"}, {"x", 512}, {"y", 700}});
  const Json j = Report("--headless --glyph b_62 --input-script " + Write(script));
  EXPECT_EQ(j["glyph"], "c_63");
  EXPECT_EQ(j["screen"], "Exercise");
}

TEST_F(MenuAppTest, TheAvatarOpensTheAvatarChoiceWhoseBackReturnsToTheMenuThatReportsItsProfile) {
  const Json avatar = Json{{"tap", "/MainMenu/Canvas/SafeArea/Top/Avatar"}};
  const Json back = Json{{"tap", "/Avatars/Canvas/SafeArea/Back"}};
  const Json none = Json{{"phase", "none"}};
  // A report describes only the end of a run, so the way there and the way back need a run each,
  // both from launch.
  const Json there = Report("--headless --input-script " +
                            Write(Json{{"frames", Json::array({none, avatar, none})}}));
  EXPECT_EQ(there["screen"], "Avatars");
  const Json j = Report("--headless --input-script " +
                        Write(Json{{"frames", Json::array({none, avatar, none, back, none})}}));
  EXPECT_EQ(j["screen"], "MainMenu");
  // The extra parentheses keep the commas inside the braces from splitting the macro's arguments.
  EXPECT_EQ(j["state"], (Json{{"profileName", "Player 1"}, {"avatar", 0}, {"points", 0}}));
}

TEST_F(MenuAppTest, AScreenOpensByItsNameAndAnUnknownOneStops) {
  EXPECT_EQ(Report("--headless --screen Exercise --frames 3")["screen"], "Exercise");
  // Calls RunApp directly because Report expects status 0, and this run must end with 2 and name
  // the bad option in its output.
  test::AppRun r = test::RunApp("--headless --screen Nowhere");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.output.find("--screen \"Nowhere\""), std::string::npos) << r.output;
}

}  // namespace
}  // namespace tl
