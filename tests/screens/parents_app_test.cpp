// The adults' side from launch: the gate answered from what the screen shows, the parents'
// area behind it, and settings changed in French and saved in the profile.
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

// The prefixes end in a slash, so a control's node name can be appended as it is: kKeypad with
// "Digit" and '5' gives the path of the key 5.
const char* const kKeypad = "/ParentalGate/Canvas/SafeArea/Body/Keypad/";
const char* const kSettingsList = "/Settings/Canvas/SafeArea/List/Grid/";
// An opened dropdown hangs its entries under the canvas, not under its row in the grid, so picking
// one takes two taps with two different prefixes. The entries count from 0: Item1 is the second.
const char* const kOpenList = "/Settings/Canvas/Dropdown List/List/Viewport/Content/";

class ParentsAppTest : public ::testing::Test {
 protected:
  // Both tools run as separate processes and must lie in the build folder. A skip leaves SetUp
  // before any folder is made, and gtest then leaves out the test body.
  void SetUp() override {
    for (const char* tool : {"traceling", "savetool"})
      if (!std::filesystem::exists(test::BinaryDir() + "/" + tool))
        GTEST_SKIP() << tool << " is not built";
    // The script, the report and the dump go into dir itself, beside the app's data folder and not
    // in it, and TearDown removes them all with one call.
    dir = MakeTempFolder("traceling-parents-");
    data = dir + "/data";
    std::filesystem::create_directories(data);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  static Json Tap(const std::string& path) { return Json{{"tap", path}}; }
  static void Wait(Json& frames, int n) {
    for (int i = 0; i < n; ++i) frames.push_back(Json{{"phase", "none"}});
  }
  // The report of a headless run of the frames, with the seed.
  Json Run(const Json& frames) {
    // Each call launches the app anew and plays the script from its first frame. To go a step
    // further a test appends frames and runs the whole list again, over a data folder that keeps
    // what earlier runs saved.
    const std::string script = dir + "/script.json", report = dir + "/report.json";
    if (std::FILE* f = std::fopen(script.c_str(), "w")) {
      std::fputs(Json{{"frames", frames}}.dump().c_str(), f);
      std::fclose(f);
    }
    // The path is the same for every run, so without this a run that wrote no report would be
    // judged by the one before it.
    std::filesystem::remove(report);
    test::AppRun r =
        test::RunApp("--headless --seed 7 --input-script " + script + " --report " + report, data);
    EXPECT_EQ(r.status, 0) << r.output;
    return Json::parse(ReadFileText(report).value_or("{}"));
  }
  // The frames that open the gate from the menu's button.
  static Json ToGate(const char* button) {
    Json frames = Json::array();
    Wait(frames, 1);
    frames.push_back(Tap(std::string("/MainMenu/Canvas/SafeArea/Corner/") + button));
    Wait(frames, 2);
    return frames;
  }
  // The answer to the question the gate shows, as a person would work it out.
  static std::string Answer(const Json& report) {
    // For "7 x 8 =" this returns "56"; any sign but x is taken as a plus. The 3 counts the
    // converted fields only, so the final = is not checked. Without a question the expectation
    // fails and the answer is "0".
    int a = 0, b = 0;
    char op = 0;
    const Json state = report.value("state", Json::object());
    const std::string q = state.is_object() ? state.value("question", "") : std::string();
    EXPECT_EQ(std::sscanf(q.c_str(), "%d %c %d =", &a, &op, &b), 3) << report.dump();
    return std::to_string(op == 'x' ? a * b : a + b);
  }
  static std::string Text(const Json& report, const std::string& path) {
    for (const Json& c : report["ui"])
      if (c["path"] == path) return c["text"];
    // Returned in place of a text, so a failed comparison names the missing path.
    return "(not shown: " + path + ")";
  }
  std::string Dump() {
    const std::string out = dir + "/dump.json";
    const std::string command = test::BinaryDir() + "/savetool dump " + data + "/save.dat > " + out;
    EXPECT_EQ(std::system(command.c_str()), 0);
    return ReadFileText(out).value_or("");
  }

  std::string dir, data;
};

// The gate picks its question by the seed, so one run can read it and a later run of the same
// frames can answer it.
TEST_F(ParentsAppTest, TheGateAnsweredFromItsQuestionOpensTheParentsArea) {
  Json frames = ToGate("Parents");
  const Json first = Run(frames);
  ASSERT_EQ(first["screen"], "ParentalGate");
  const std::string answer = Answer(first);
  EXPECT_EQ(Answer(Run(frames)), answer) << "the same seed asks the same question";

  for (char digit : answer) frames.push_back(Tap(kKeypad + std::string("Digit") + digit));
  Wait(frames, 40);  // the gate confirms by itself half a second after the right answer
  const Json j = Run(frames);
  EXPECT_EQ(j["screen"], "ParentSettings");
  EXPECT_EQ(Text(j, "/ParentSettings/Canvas/SafeArea/List/Grid/Credits"), "Credits");
}

// Through the gate to the parents' area, its report row opens the child's report; its save
// button writes the sheet into the data folder, and back returns to the parents' area.
TEST_F(ParentsAppTest, TheParentsAreasReportRowOpensTheReportWhichSavesAndGoesBack) {
  Json frames = ToGate("Parents");
  // The range is evaluated once, before the loop, so this run sees the frames without any digit.
  for (char digit : Answer(Run(frames)))
    frames.push_back(Tap(kKeypad + std::string("Digit") + digit));
  Wait(frames, 40);
  frames.push_back(Tap("/ParentSettings/Canvas/SafeArea/List/Grid/Report"));
  Wait(frames, 2);
  const Json report = Run(frames);
  ASSERT_EQ(report["screen"], "ParentsReport") << report.dump().substr(0, 400);
  EXPECT_EQ(report["state"]["title"], "Progress report: Player 1");
  EXPECT_GE(report["state"]["pages"], 4) << "capitals, small letters, digits, signs";
  EXPECT_EQ(report["state"]["practised"], 0);

  frames.push_back(Tap("/ParentsReport/Canvas/SafeArea/Save"));
  Wait(frames, 1);
  EXPECT_EQ(Run(frames)["state"]["message"],
            "Saved in the app's data folder: report-1.pdf, report-1.png");
  for (const char* name : {"report-1.pdf", "report-1.png"})
    EXPECT_TRUE(std::filesystem::exists(data + "/" + name)) << name;

  frames.push_back(Tap("/ParentsReport/Canvas/SafeArea/Back"));
  Wait(frames, 1);
  EXPECT_EQ(Run(frames)["screen"], "ParentSettings");
}

TEST_F(ParentsAppTest, SettingsChangedInFrenchAreShownAtOnceAndSavedInTheProfileOnly) {
  Json frames = Json::array();
  Wait(frames, 1);
  frames.push_back(Tap("/MainMenu/Canvas/SafeArea/Corner/Settings"));
  Wait(frames, 2);
  frames.push_back(Tap(kSettingsList + std::string("Language")));
  frames.push_back(Tap(kOpenList + std::string("Item1")));  // Français
  frames.push_back(Tap(kSettingsList + std::string("Font")));
  frames.push_back(Tap(kOpenList + std::string("Item1")));  // the second school font
  Wait(frames, 1);
  // The menu check further down plays these choices a second time in the same data folder. Picking
  // the same items again ends in the same state.
  const Json settings = Run(frames);
  EXPECT_EQ(settings["screen"], "Settings");
  EXPECT_EQ(Text(settings, kSettingsList + std::string("Language")), "Français");
  EXPECT_EQ(Text(settings, kSettingsList + std::string("Hand")), "Main droite");

  frames.push_back(Tap("/Settings/Canvas/SafeArea/Back"));
  Wait(frames, 1);
  const Json menu = Run(frames);
  EXPECT_EQ(menu["screen"], "MainMenu");
  EXPECT_EQ(Text(menu, "/MainMenu/Canvas/SafeArea/Top/Name"), "Joueur 1");

  // With exceptions turned off, a dump that is not JSON comes back as a discarded value, which the
  // next line reports as a failure.
  const Json save = Json::parse(Dump(), nullptr, false);
  ASSERT_FALSE(save.is_discarded());
  const std::string text = save.dump();
  const Json& profiles = save["data"]["profiles"];
  ASSERT_TRUE(profiles.is_array()) << text.substr(0, 400);
  EXPECT_EQ(profiles[0]["selectedLanguageId"], "FR");
  EXPECT_EQ(profiles[0]["selectedFontName"], "ZB_M");
  // A profile slot may be null, and value() throws on null, so such slots are passed over. Only
  // profile 0 was in use and may carry the new font.
  for (size_t p = 1; p < profiles.size(); ++p)
    if (!profiles[p].is_null()) {
      EXPECT_NE(profiles[p].value("selectedFontName", ""), "ZB_M");
    }
}

}  // namespace
}  // namespace tl
