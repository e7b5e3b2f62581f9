// The app's own command line: a scripted clean trace gives a completed report, headless and
// with real frames, and a malformed script stops the app with the place of the fault.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/headless/headless_platform.h"
#include "platform/resource_store.h"
#include "support/app_run.h"
#include "support/paths.h"

namespace tl {
namespace {

using test::AppRun;

// Runs the app on `data`, or on a fresh data folder, so no saved profile changes the set-up.
AppRun App(const std::string& args, const std::string& data = {}) {
  return test::RunApp(args, data);
}

// The save file of a data folder as savetool prints it; null when it cannot be read.
nlohmann::json DumpSave(const std::string& data) {
  const std::string command = test::BinaryDir() + "/savetool dump " + data + "/save.dat";
  std::string out;
  if (std::FILE* p = popen(command.c_str(), "r")) {
    char buf[512];
    while (size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    if (pclose(p) != 0) return nullptr;
  }
  return nlohmann::json::parse(out, nullptr, false);
}

// Runs the app on a fresh data folder holding the save file of this JSON (written by savetool).
AppRun AppWithSave(const std::string& args, const std::string& saveJson) {
  const std::string data = MakeTempFolder("traceling-app-");
  const std::string json = data + "/save.json";
  if (std::FILE* f = std::fopen(json.c_str(), "w")) {
    std::fputs(saveJson.c_str(), f);
    std::fclose(f);
  }
  const std::string make =
      test::BinaryDir() + "/savetool create " + json + " " + data + "/save.dat >/dev/null";
  AppRun r{-1, "savetool failed: " + make};
  if (std::system(make.c_str()) == 0) {
    std::filesystem::remove(json);
    r = App(args, data);
  }
  std::filesystem::remove_all(data);
  return r;
}

class AppScriptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(test::BinaryDir() + "/traceling"))
      GTEST_SKIP() << "the app is not built";
  }
  const std::string trace = test::TestDataDir() + "/exercise/trace_A.json";
};

TEST_F(AppScriptTest, ACleanTraceReportsACompletedGlyphWithoutMistakes) {
  const std::string out = MakeTempFolder("traceling-report-");
  for (const char* mode : {"--headless", "--offscreen --size 2048x1536"}) {
    SCOPED_TRACE(mode);
    const std::string report = out + "/report.json";
    std::filesystem::remove(report);
    AppRun r = App(std::string(mode) + " --glyph A_41 --input-script " + trace + " --report " +
                   report);
    ASSERT_EQ(r.status, 0) << r.output;
    std::optional<std::string> text = ReadFileText(report);
    ASSERT_TRUE(text) << r.output;
    nlohmann::json j = nlohmann::json::parse(*text);
    EXPECT_EQ(j["glyph"], "A_41");
    EXPECT_EQ(j["strokes"], 3);
    EXPECT_EQ(j["completed"], true);
    EXPECT_EQ(j["mistakes"], 0);
    EXPECT_GT(j["drawTime"].get<double>(), 1);
    EXPECT_LT(j["posDeviation"].get<double>(), 0.1);
  }
  std::filesystem::remove_all(out);
}

// A clean trace of "A" on an empty data folder is scored and kept: the report gives the stars
// and points, and the save file holds the points and A's progression, on the start of the level
// the points reached.
TEST_F(AppScriptTest, ACleanTraceIsScoredAndItsPointsAreSaved) {
  if (!std::filesystem::exists(test::BinaryDir() + "/savetool"))
    GTEST_SKIP() << "savetool is not built";
  const std::string data = MakeTempFolder("traceling-scored-");
  const std::string report = data + "/report.json";
  AppRun r = App("--headless --glyph A_41 --input-script " + trace + " --report " + report, data);
  ASSERT_EQ(r.status, 0) << r.output;
  std::optional<std::string> text = ReadFileText(report);
  ASSERT_TRUE(text) << r.output;
  const nlohmann::json j = nlohmann::json::parse(*text);
  EXPECT_EQ(j["stars"], 5);
  EXPECT_EQ(j["points"], 50);
  EXPECT_EQ(j["level"], 2);

  const nlohmann::json save = DumpSave(data);
  ASSERT_TRUE(save.is_object()) << "savetool reads the save file";
  const nlohmann::json& d = save["data"];
  const nlohmann::json& profile = d["profiles"][d["selectedProfile"].get<size_t>()];
  EXPECT_EQ(profile["m_pointsCount"], 50);
  EXPECT_EQ(profile["m_glyphsetsPointsCount"][0], 50) << "counted in the capitals' set";
  EXPECT_EQ(profile["lettersProgression"]["Keys"], nlohmann::json::array({"A_41"}));
  EXPECT_EQ(profile["lettersProgression"]["Values"], nlohmann::json::array({30}));
  std::filesystem::remove_all(data);
}

// glyphdump's plain output, piped into make_trace.py, is a clean trace of its glyph in every set:
// capitals (one with sharp corners), small letters (a set that sits higher), a descender,
// digits and signs.
TEST_F(AppScriptTest, TracesMadeFromTheFontCompleteInEveryGlyphSet) {
  if (!std::filesystem::exists(test::BinaryDir() + "/glyphdump"))
    GTEST_SKIP() << "glyphdump is not built";
  const std::string dir = MakeTempFolder("traceling-font-trace-");
  for (const char* glyph : {"N_4E", "b_62", "g_67", "3_33", "?_3F"}) {
    SCOPED_TRACE(glyph);
    const std::string script = dir + "/trace.json", report = dir + "/report.json";
    const std::string make = test::BinaryDir() + "/glyphdump " + test::SourceDir() +
                             "/assets/Fonts/ZB_F.svg '" + glyph + "' | python3 " +
                             test::TestDataDir() + "/exercise/make_trace.py > " + script;
    ASSERT_EQ(std::system(make.c_str()), 0) << make;
    AppRun r = App(std::string("--headless --glyph '") + glyph + "' --input-script " + script +
                   " --report " + report);
    ASSERT_EQ(r.status, 0) << r.output;
    std::optional<std::string> text = ReadFileText(report);
    ASSERT_TRUE(text) << r.output;
    nlohmann::json j = nlohmann::json::parse(*text);
    EXPECT_EQ(j["glyph"], glyph);
    EXPECT_EQ(j["completed"], true);
    EXPECT_EQ(j["mistakes"], 0);
  }
  std::filesystem::remove_all(dir);
}

// The strictest level judges in the glyph's own units, so a clean trace of a glyph with a dot
// completes the same way headless and on every screen, the dot included.
TEST_F(AppScriptTest, TheStrictestLevelAcceptsDotsTheSameOnEveryScreen) {
  if (!std::filesystem::exists(test::BinaryDir() + "/glyphdump") ||
      !std::filesystem::exists(test::BinaryDir() + "/savetool"))
    GTEST_SKIP() << "glyphdump or savetool is not built";
  const std::string dir = MakeTempFolder("traceling-dots-");
  const char* const glyphs[] = {"i_69", "j_6A", "!_21", "?_3F", ":_3A", ";_3B", "._2E"};
  // The level is the glyph's own progression level at most: these glyphs are at the last one.
  nlohmann::json keys = nlohmann::json::array(), values = nlohmann::json::array();
  for (const char* g : glyphs) {
    keys.push_back(g);
    values.push_back(60);
  }
  const nlohmann::json save = {
      {"data",
       {{"profiles",
         {{{"selectedFontName", "ZB_F"},
           {"selectedDifficultyLevel", "DIFFICULTY_4"},
           {"selectedDifficultyPreset", "DIFFICULTY_HARD"},
           {"lettersProgression", {{"Keys", keys}, {"Values", values}}}},
          nullptr,
          nullptr}}}}};
  for (const char* glyph : glyphs) {
    const std::string script = dir + "/trace.json", report = dir + "/report.json";
    const std::string make = test::BinaryDir() + "/glyphdump " + test::SourceDir() +
                             "/assets/Fonts/ZB_F.svg '" + glyph + "' | python3 " +
                             test::TestDataDir() + "/exercise/make_trace.py --tail 0.5 > " +
                             script;
    ASSERT_EQ(std::system(make.c_str()), 0) << make;
    // Every glyph headless; a line with a dot and a lone dot on each screen as well.
    std::vector<std::string> modes = {"--headless"};
    if (glyph == std::string("i_69") || glyph == std::string("._2E"))
      for (const char* size : {"540x960", "1080x1920", "2048x1536"})
        modes.push_back(std::string("--offscreen --size ") + size);
    for (const std::string& mode : modes) {
      SCOPED_TRACE(std::string(glyph) + " " + mode);
      std::filesystem::remove(report);
      AppRun r = AppWithSave(mode + " --glyph '" + glyph + "' --input-script " + script +
                                 " --report " + report,
                             save.dump());
      ASSERT_EQ(r.status, 0) << r.output;
      std::optional<std::string> text = ReadFileText(report);
      ASSERT_TRUE(text) << r.output;
      nlohmann::json j = nlohmann::json::parse(*text);
      EXPECT_EQ(j["completed"], true);
      EXPECT_EQ(j["mistakes"], 0);
    }
  }
  std::filesystem::remove_all(dir);
}

TEST_F(AppScriptTest, BadScriptsAndGlyphsStopWithAMessage) {
  const std::string dir = MakeTempFolder("traceling-script-");
  const std::string bad = dir + "/bad.json";
  if (std::FILE* f = std::fopen(bad.c_str(), "w")) {
    std::fputs(R"({"frames": [{"phase": "none"}, {"phase": "ended", "x": 1, "y": 1}]})", f);
    std::fclose(f);
  }
  AppRun r = App("--headless --input-script " + bad);
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.output.find(bad + ": frames[1].phase: the finger is not down"), std::string::npos)
      << r.output;

  r = App("--headless --input-script " + dir + "/missing.json");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.output.find("missing.json: cannot be read"), std::string::npos) << r.output;

  r = App("--headless --glyph Q_99");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.output.find("\"Q_99\" is in none of the glyph sets"), std::string::npos) << r.output;

  r = App("--headless --glyph b_62 --frames 2 --report " + dir + "/b.json");
  EXPECT_EQ(r.status, 0) << r.output;
  std::optional<std::string> text = ReadFileText(dir + "/b.json");
  ASSERT_TRUE(text);
  EXPECT_EQ(nlohmann::json::parse(*text)["glyph"], "b_62");
  std::filesystem::remove_all(dir);
}

// The controls of a report, by path.
std::map<std::string, nlohmann::json> Controls(const nlohmann::json& report) {
  std::map<std::string, nlohmann::json> m;
  for (const auto& c : report["ui"]) m[c["path"].get<std::string>()] = c;
  return m;
}

TEST_F(AppScriptTest, TapsByPathWalkTheGalleryAndTheReportListsTheControls) {
  const std::string dir = MakeTempFolder("traceling-gallery-");
  const std::string script = test::TestDataDir() + "/ui/gallery_taps.json";
  for (const char* mode : {"--headless", "--offscreen --size 2048x1536"}) {
    SCOPED_TRACE(mode);
    const std::string report = dir + "/report.json";
    std::filesystem::remove(report);
    AppRun r = App(std::string(mode) + " --scene Scenes/UiGallery --input-script " + script +
                   " --report " + report);
    ASSERT_EQ(r.status, 0) << r.output;
    std::optional<std::string> text = ReadFileText(report);
    ASSERT_TRUE(text);
    const nlohmann::json j = nlohmann::json::parse(*text);
    EXPECT_EQ(j["screen"], "Canvas");
    auto ui = Controls(j);
    EXPECT_EQ(ui["/Canvas/SafeArea/Card/Dog"]["state"], "normal, on");
    EXPECT_EQ(ui["/Canvas/SafeArea/Card/Cat"]["state"], "normal, off");
    EXPECT_EQ(ui["/Canvas/SafeArea/Card/Sound"]["state"], "normal, off");
    EXPECT_EQ(ui["/Canvas/SafeArea/Card/Friend"]["kind"], "Dropdown");
    EXPECT_EQ(ui["/Canvas/SafeArea/Card/Friend"]["text"], "Owl");
    EXPECT_EQ(ui["/Canvas/SafeArea/Card/Friend"]["state"], "normal, value 2");
    EXPECT_EQ(ui["/Canvas/SafeArea/Card/Name"]["state"], "normal") << "Return ended the editing";
    EXPECT_EQ(ui["/Canvas/SafeArea/Card/Later"]["state"], "disabled");
    EXPECT_EQ(ui["/Canvas/SafeArea/Card/Play"]["text"], "Play");
    EXPECT_EQ(ui.count("/Canvas/Dropdown List/List/Viewport/Content/Item2"), 0u)
        << "the list closed";
    // The drag scrolled the letters: the first row went out of view.
    EXPECT_EQ(ui["/Canvas/SafeArea/Card/Letters/Grid/A"]["tappable"], false);
    EXPECT_EQ(ui["/Canvas/SafeArea/Card/Letters/Grid/A"]["rect"].size(), 4u);
  }
  std::filesystem::remove_all(dir);
}

TEST_F(AppScriptTest, ATapOnANodeThatCannotTakeItStopsWithTheFrameAndPath) {
  const std::string dir = MakeTempFolder("traceling-taps-");
  struct Case {
    const char* frames;
    const char* message;
  } cases[] = {
      {R"({"tap": "/Canvas/SafeArea/Card/Nope"})",
       "frames[1]: tap \"/Canvas/SafeArea/Card/Nope\": no such node"},
      {R"({"tap": "/Canvas/SafeArea/Card/Letters/Grid/K"})",
       "frames[1]: tap \"/Canvas/SafeArea/Card/Letters/Grid/K\": scrolled out of view"},
      {R"({"tap": "/Canvas/SafeArea/Card/Letters/Grid/Q"})",
       "frames[1]: tap \"/Canvas/SafeArea/Card/Letters/Grid/Q\": off the screen"},
      {R"({"tap": "/Canvas/SafeArea/Card/Friend"}, {"tap": "/Canvas/SafeArea/Card/Play"})",
       "frames[2]: tap \"/Canvas/SafeArea/Card/Play\": covered by /Canvas/Dropdown List"},
      {R"({"drag": "/Canvas", "to": [1]})", "frames[1].to: expected [x, y] in pixels"},
      {R"({"key": "home"})", "frames[1].key: expected \"back\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frames);
    const std::string path = dir + "/taps.json";
    if (std::FILE* f = std::fopen(path.c_str(), "w")) {
      std::fputs((std::string(R"({"frames": [{"phase": "none"}, )") + c.frames + "]}").c_str(), f);
      std::fclose(f);
    }
    AppRun r = App("--headless --scene Scenes/UiGallery --input-script " + path);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace tl
