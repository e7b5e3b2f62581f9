// The app's options as the command line gives them, and what it refuses and why.
#include "launch/command_line.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace tl {
namespace {

using Outcome = CommandLine::Outcome;

// Passes the arguments straight on, so a test can write them as a braced list. The program's name
// is not among them: the empty list is a valid command line and the first element is already read
// as an option.
CommandLine::Result Parse(const std::vector<const char*>& args) {
  return CommandLine::Parse(args);
}

// One command line that must be taken. The expectation is a function that edits a default
// AppOptions, so a row states just its own changes and stays right when a default changes.
struct Accepted {
  std::vector<const char*> args;
  std::function<void(AppOptions&)> expect;  // what differs from the defaults
};

// The whole of AppOptions is compared, so a row fails when its option is not stored and also when
// it disturbs a field the row does not mention.
TEST(CommandLineTest, OptionsSetWhatTheyName) {
  const Accepted cases[] = {
      {{}, [](AppOptions&) {}},
      {{"--scene", "Scenes/Other"}, [](AppOptions& o) { o.scenePath = "Scenes/Other"; }},
      {{"--scene", "/tmp/s.json"}, [](AppOptions& o) { o.scenePath = "/tmp/s.json"; }},
      {{"--size", "2048x1536"},
       [](AppOptions& o) {
         o.width = 2048;
         o.height = 1536;
       }},
      {{"--size", "16X16384"},
       [](AppOptions& o) {
         // A capital X separates the two numbers as well. 16 and 16384 are the ends of the
         // accepted range: 15 and 16385 are refused in the test of wrong arguments.
         o.width = 16;
         o.height = 16384;
       }},
      {{"--frames", "0"}, [](AppOptions& o) { o.frames = 0; }},
      {{"--frames", "120"}, [](AppOptions& o) { o.frames = 120; }},
      {{"--fixed-dt", "0.02"}, [](AppOptions& o) { o.fixedDt = 0.02f; }},
      {{"--fixed-dt", "1"}, [](AppOptions& o) { o.fixedDt = 1; }},
      {{"--msaa", "4"}, [](AppOptions& o) { o.msaa = 4; }},
      {{"--msaa", "0"}, [](AppOptions& o) { o.msaa = 0; }},
      {{"--seed", "42"}, [](AppOptions& o) { o.seed = 42; }},
      {{"--screenshot", "a.png", "--offscreen"},
       [](AppOptions& o) {
         o.screenshot = "a.png";
         o.offscreen = true;
       }},
      {{"--glyph", "b_62", "--input-script", "t.json", "--report", "r.json"},
       [](AppOptions& o) {
         o.glyph = "b_62";
         o.inputScript = "t.json";
         o.report = "r.json";
       }},
      {{"--screen", "P3"}, [](AppOptions& o) { o.screen = "P3"; }},
      {{"--fullscreen", "--stats", "--headless"},
       [](AppOptions& o) { o.fullscreen = o.stats = o.headless = true; }},
      {{"--safe-area", "0,48,0,132"},
       [](AppOptions& o) {
         // The insets keep the order of the command line, L,B,R,T, so 48 is the bottom and 132 the
         // top.
         o.safeAreaInsets = {0, 48, 0, 132};
       }},
      // A sheet needs no window, unless the run asks for one offscreen.
      {{"--report-sheet", "1", "-o", "s.pdf"},
       [](AppOptions& o) {
         o.reportSheet = "1";
         o.reportOutput = "s.pdf";
         // Nothing in the arguments says --headless; asking for the sheet sets it.
         o.headless = true;
       }},
      {{"--report-sheet", "Ana", "-o", "s.png", "--offscreen"},
       [](AppOptions& o) {
         o.reportSheet = "Ana";
         o.reportOutput = "s.png";
         o.offscreen = true;
       }},
      // A value is taken as it is, even when it looks like an option.
      {{"--scene", "--help"}, [](AppOptions& o) { o.scenePath = "--help"; }},
      // The last of a repeated option wins.
      {{"--frames", "1", "--frames", "2"}, [](AppOptions& o) { o.frames = 2; }},
  };
  for (const Accepted& c : cases) {
    std::string line;
    // The joined arguments serve as the trace, since the comparison below can say no more than
    // true or false. For the size row it reads "--size 2048x1536 ".
    for (const char* a : c.args) line += std::string(a) + " ";
    SCOPED_TRACE(line);
    const CommandLine::Result r = Parse(c.args);
    // A refused row ends the whole test here, as its options would mean nothing to compare; the
    // rows after it are then not run.
    ASSERT_EQ(r.outcome, Outcome::Run) << r.error;
    AppOptions expected;
    c.expect(expected);
    EXPECT_TRUE(r.options == expected);
  }
}

// One command line that must be refused, with the full message and whether the usage text goes
// with it.
struct Refused {
  std::vector<const char*> args;
  std::string error;
  // True where an option is unknown or lacks its value; false where the option was understood and
  // its value or its combination with others is wrong.
  bool showUsage;
};

TEST(CommandLineTest, WrongArgumentsNameTheArgumentAndWhatWasExpected) {
  // Several rows sit just past a limit: 17 samples where 16 is the most, 15 and 16385 pixels, and
  // 0 seconds, which is excluded while 1 is accepted. "nan" is a row of its own because it parses
  // as a float yet compares false with both bounds.
  const Refused cases[] = {
      {{"--frobnicate"}, "unknown option or missing value \"--frobnicate\"", true},
      {{"scene.json"}, "unknown option or missing value \"scene.json\"", true},
      {{"--offscreen", "--scene"}, "unknown option or missing value \"--scene\"", true},
      {{"--frames"}, "unknown option or missing value \"--frames\"", true},
      {{"--frames", "ten"}, "--frames needs a whole number, not \"ten\"", false},
      {{"--frames", "-1"}, "--frames needs a whole number, not \"-1\"", false},
      {{"--frames", "12x"}, "--frames needs a whole number, not \"12x\"", false},
      {{"--frames", ""}, "--frames needs a whole number, not \"\"", false},
      {{"--msaa", "17"}, "--msaa needs samples from 0 to 16, not \"17\"", false},
      {{"--seed", "-3"}, "--seed needs a whole number, not \"-3\"", false},
      {{"--frames", "100000001"}, "--frames needs a whole number, not \"100000001\"", false},
      {{"--size", "800"}, "--size needs WIDTHxHEIGHT in pixels, not \"800\"", false},
      {{"--size", "800x600x2"}, "--size needs WIDTHxHEIGHT in pixels, not \"800x600x2\"", false},
      {{"--size", "800*600"}, "--size needs WIDTHxHEIGHT in pixels, not \"800*600\"", false},
      {{"--size", "15x600"}, "--size needs WIDTHxHEIGHT in pixels, not \"15x600\"", false},
      {{"--size", "800x16385"}, "--size needs WIDTHxHEIGHT in pixels, not \"800x16385\"", false},
      {{"--fixed-dt", "0"}, "--fixed-dt needs seconds between 0 and 1, not \"0\"", false},
      {{"--fixed-dt", "1.5"}, "--fixed-dt needs seconds between 0 and 1, not \"1.5\"", false},
      {{"--fixed-dt", "nan"}, "--fixed-dt needs seconds between 0 and 1, not \"nan\"", false},
      {{"--fixed-dt", "-0.1"}, "--fixed-dt needs seconds between 0 and 1, not \"-0.1\"", false},
      {{"--safe-area", "0,48,0"},
       "--safe-area needs four pixel counts L,B,R,T, not \"0,48,0\"",
       false},
      {{"--safe-area", "0,48,0,1,2"},
       "--safe-area needs four pixel counts L,B,R,T, not \"0,48,0,1,2\"",
       false},
      {{"--safe-area", "0,-1,0,0"},
       "--safe-area needs four pixel counts L,B,R,T, not \"0,-1,0,0\"",
       false},
      {{"--headless", "--screenshot", "a.png"},
       "--headless draws nothing; use --offscreen for screenshots",
       false},
      {{"--report-sheet", "0"}, "--report-sheet PROFILE and -o FILE go together", false},
      {{"-o", "s.pdf"}, "--report-sheet PROFILE and -o FILE go together", false},
      {{"--report-sheet", "0", "-o", "s.jpg"}, "-o names a .pdf or .png file", false},
      // The first wrong argument is the one reported.
      {{"--frames", "x", "--bogus"}, "--frames needs a whole number, not \"x\"", false},
  };
  for (const Refused& c : cases) {
    SCOPED_TRACE(c.error);
    const CommandLine::Result r = Parse(c.args);
    EXPECT_EQ(r.outcome, Outcome::Error);
    // The message is matched in full, so rewording one in the parser means changing its rows here.
    EXPECT_EQ(r.error, c.error);
    EXPECT_EQ(r.showUsage, c.showUsage);
    // Report gives 2 for either kind of error, with the usage text or without, and 0 for
    // --version.
    EXPECT_EQ(CommandLine::Report(r), 2);
  }
}

// Reading goes from left to right and ends at the first argument that settles the outcome, be it a
// request or an error.
TEST(CommandLineTest, HelpAndVersionStopTheReadingWhereTheyStand) {
  EXPECT_EQ(Parse({"--help"}).outcome, Outcome::Help);
  EXPECT_EQ(Parse({"--version"}).outcome, Outcome::Version);
  // What follows them is not read, so it cannot be wrong.
  EXPECT_EQ(Parse({"--offscreen", "--version", "--bogus"}).outcome, Outcome::Version);
  // What comes before them is.
  EXPECT_EQ(Parse({"--bogus", "--help"}).outcome, Outcome::Error);
  EXPECT_EQ(CommandLine::Report(Parse({"--version"})), 0);
  // Every option is in the help.
  const std::string usage = CommandLine::Usage();
  // The name is sought with two spaces before it and one after, so a longer option cannot stand in
  // for a shorter one: "--screenshot" does not satisfy "--screen", nor "--report-sheet"
  // "--report". The help's layout has to keep that spacing.
  for (const char* option :
       {"--scene", "--size", "--fullscreen", "--offscreen", "--frames", "--fixed-dt",
        "--screenshot", "--glyph", "--screen", "--input-script", "--report", "--safe-area",
        "--stats", "--headless", "--help", "--version"})
    EXPECT_NE(usage.find(std::string("  ") + option + " "), std::string::npos) << option;
}

}  // namespace
}  // namespace tl
