/*
 * Turns the arguments into an AppOptions, or into an early ending that Report prints and gives an
 * exit status. Parse walks the list once and looks each argument up in two tables: a flag sets a
 * bool, while a value option hands the next argument to its reader, which checks and stores it.
 * Once the walk is done, Conflict judges the options together, so their order on the command line
 * doesn't matter to it. The number readers write to their output only after every check has
 * passed, so a refused text leaves the option as it was.
 */
#include "launch/command_line.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace tl {

namespace {

// Nothing ties this text to the option tables below: an option added there needs its own lines
// here. It is printed with fputs or as a %s argument, never as a format, so a percent sign in it
// would need no doubling.
const char* const kUsage =
    "Usage: traceling [options]\n"
    "\n"
    "A handwriting tutor for young children.\n"
    "\n"
    "Options:\n"
    "  --scene PATH       scene of the assets to open (default Scenes/Main), or a .json file\n"
    "  --size WxH         window size in pixels (default 1080x1920, a phone held upright;\n"
    "                     2048x1536 is a tablet on its side)\n"
    "  --fullscreen       fill the screen\n"
    "  --offscreen        render without a window or display (SDL's offscreen driver)\n"
    "  --frames N         run N frames, then quit (default: until the window closes;\n"
    "                     1 with --offscreen)\n"
    "  --fixed-dt S       step the clock by S seconds a frame instead of the real time, so\n"
    "                     runs repeat exactly; frames are then not paced\n"
    "  --screenshot FILE  write the last frame as a PNG file\n"
    "  --glyph ID         open the app on the exercise of this glyph, an id of the glyph\n"
    "                     sets such as A_41, b_62 or 3_33 (default: the main menu)\n"
    "  --screen NAME      open the app on this screen, by its name or short name, or on this\n"
    "                     mini-game (with --glyph as the glyph to hunt)\n"
    "                     (MainMenu, Exercise, ...)\n"
    "  --input-script FILE\n"
    "                     play a finger from a JSON script, one sample a frame; the script's\n"
    "                     dt steps the clock, and without --frames the run lasts the script;\n"
    "                     further frames run in real time unless --fixed-dt is given\n"
    "  --report FILE      write the exercise's result as JSON when the run ends\n"
    "  --safe-area L,B,R,T\n"
    "                     the screen reports this many pixels at the left, bottom, right and\n"
    "                     top as unsafe, as a notch or system bars would\n"
    "  --msaa N           N samples a pixel (2 to 16) for the window and pictures instead of\n"
    "                     smoothing stroke edges in the shader (default: the shader)\n"
    "  --copy-backdrop    keep a copy of the screen's unchanged backdrop and blit it back instead\n"
    "                     of drawing it again: less rasterising, a screen-sized buffer more\n"
    "  --seed N           seed every random choice of the run (a whole number), so it repeats\n"
    "  --stats            print start-up time, frame times, memory and CPU use at the end\n"
    "  --scoring-overlay  show how the trace in progress is scored, over the exercise\n"
    "  --headless         run without SDL and GL: nothing is drawn (logic only)\n"
    "  --report-sheet PROFILE -o FILE\n"
    "                     write the parents' report of a profile (slot 0, 1 or 2, or the\n"
    "                     child's name) as a PDF or PNG file; runs without a window\n"
    "  --help             show this help\n"
    "  --version          show the version\n"
    "\n"
    "Environment: TRACELING_ASSETS (assets folder), TRACELING_DATA (data folder).\n";

// Accepts 0 to 100000000, a range that fits an int.
bool ParseCount(const char* text, int& out) {
  char* end = nullptr;
  long v = std::strtol(text, &end, 10);
  // end == text means no digit was read, as with an empty text, and *end means something follows
  // the number, as in "12x". A number too long for a long comes back from strtol as its largest or
  // smallest value, which the range check refuses as well.
  if (!end || end == text || *end || v < 0 || v > 100000000) return false;
  out = int(v);
  return true;
}

bool ParseSamples(const char* text, int& out) {
  int v = 0;
  // ParseCount has already refused negative numbers, so 0 to 16 remain: "16" passes and "17" does
  // not.
  if (!ParseCount(text, v) || v > 16) return false;
  out = v;
  return true;
}

bool ParseSize(const char* text, int& w, int& h) {
  int a = 0, b = 0;
  char x = 0, extra = 0;
  // Exactly three conversions must succeed. "1080x1920" gives 3, "1080" gives 1, and "1080x1920p"
  // gives 4 because the last %c picks up the trailing letter.
  if (std::sscanf(text, "%d%c%d%c", &a, &x, &b, &extra) != 3 || (x != 'x' && x != 'X'))
    return false;
  // Each side may be 16 to 16384 pixels, both ends included.
  if (a < 16 || b < 16 || a > 16384 || b > 16384) return false;
  w = a;
  h = b;
  return true;
}

bool ParseSeconds(const char* text, float& out) {
  char* end = nullptr;
  float v = std::strtof(text, &end);
  // Written as !(v > 0) so that "nan", which strtof reads as a number, is refused too: comparisons
  // with it are false. Zero is refused and 1 is accepted, so a step given here is above 0, the
  // value that elsewhere stands for real time.
  if (!end || end == text || *end || !(v > 0) || v > 1) return false;
  out = v;
  return true;
}

bool ParseInsets(const char* text, std::array<int, 4>& out) {
  std::array<int, 4> v{};
  char extra = 0;
  // The fifth conversion is there to catch trailing text: "0,90,0,120" gives 4 and passes, while
  // "0,90,0,120,5" gives 5 and "0,90,0" gives 3.
  if (std::sscanf(text, "%d,%d,%d,%d%c", &v[0], &v[1], &v[2], &v[3], &extra) != 4) return false;
  for (int inset : v)
    if (inset < 0 || inset > 16384) return false;
  // The values keep the order of the text: left, bottom, right, top.
  out = v;
  return true;
}

// An option that takes a value: it stores the value, or says what the value should be.
struct ValueOption {
  std::string_view name;
  // Null is allowed only where read cannot fail, because Parse adds this text to its message
  // without checking it.
  const char* expected;  // null: any text will do
  // A plain function pointer: the lambdas in the table can fill it as long as they capture
  // nothing.
  bool (*read)(const char* value, AppOptions& o);
};

// The readers for free text use the comma operator to store the value and then return true. An
// option given twice is simply read twice, so the later value stands: "--frames 5 --frames 9"
// leaves 9.
const ValueOption kValueOptions[] = {
    {"--scene", nullptr, [](const char* v, AppOptions& o) { return o.scenePath = v, true; }},
    {"--frames", "a whole number",
     [](const char* v, AppOptions& o) { return ParseCount(v, o.frames); }},
    {"--size", "WIDTHxHEIGHT in pixels",
     [](const char* v, AppOptions& o) { return ParseSize(v, o.width, o.height); }},
    {"--fixed-dt", "seconds between 0 and 1",
     [](const char* v, AppOptions& o) { return ParseSeconds(v, o.fixedDt); }},
    {"--screenshot", nullptr, [](const char* v, AppOptions& o) { return o.screenshot = v, true; }},
    {"--glyph", nullptr, [](const char* v, AppOptions& o) { return o.glyph = v, true; }},
    {"--screen", nullptr, [](const char* v, AppOptions& o) { return o.screen = v, true; }},
    {"--input-script", nullptr,
     [](const char* v, AppOptions& o) { return o.inputScript = v, true; }},
    {"--report", nullptr, [](const char* v, AppOptions& o) { return o.report = v, true; }},
    {"--safe-area", "four pixel counts L,B,R,T",
     [](const char* v, AppOptions& o) { return ParseInsets(v, o.safeAreaInsets); }},
    {"--msaa", "samples from 0 to 16",
     [](const char* v, AppOptions& o) { return ParseSamples(v, o.msaa); }},
    {"--report-sheet", nullptr,
     [](const char* v, AppOptions& o) { return o.reportSheet = v, true; }},
    {"-o", nullptr, [](const char* v, AppOptions& o) { return o.reportOutput = v, true; }},
    {"--seed", "a whole number",
     [](const char* v, AppOptions& o) { return ParseCount(v, o.seed); }},
};

struct FlagOption {
  std::string_view name;
  // A pointer to the member, so that one statement in Parse can set whichever bool the table
  // names.
  bool AppOptions::*flag;
};

// A flag can only be switched on; it takes no value, and the argument after it is read as the next
// option.
const FlagOption kFlagOptions[] = {
    {"--fullscreen", &AppOptions::fullscreen},
    {"--offscreen", &AppOptions::offscreen},
    {"--stats", &AppOptions::stats},
    {"--headless", &AppOptions::headless},
    {"--copy-backdrop", &AppOptions::copyBackdrop},
    // A developer's view of how the exercise scores the trace in progress.
    {"--scoring-overlay", &AppOptions::scoringOverlay},
};

// Builds a fresh Result, so the options read before the ending are dropped and stay at their
// defaults.
CommandLine::Result Ending(CommandLine::Outcome outcome, std::string error = {},
                           bool showUsage = false) {
  CommandLine::Result r;
  r.outcome = outcome;
  r.error = std::move(error);
  r.showUsage = showUsage;
  return r;
}

// Parse asks for the help text only when the option itself is the trouble; a bad value or a
// conflict prints just its own message.
CommandLine::Result Failure(std::string error, bool showUsage = false) {
  return Ending(CommandLine::Outcome::Error, std::move(error), showUsage);
}

// The whole argument must match, so "--frames=5" is not found: the value has to be an argument of
// its own. The pointer leads into the static table and stays valid.
const ValueOption* FindValueOption(std::string_view name) {
  for (const ValueOption& o : kValueOptions)
    if (o.name == name) return &o;
  return nullptr;
}

const FlagOption* FindFlagOption(std::string_view name) {
  for (const FlagOption& o : kFlagOptions)
    if (o.name == name) return &o;
  return nullptr;
}

// Asks for what the options cannot do together.
std::string Conflict(const AppOptions& o) {
  if (o.headless && !o.screenshot.empty())
    return "--headless draws nothing; use --offscreen for screenshots";
  // The two sides differ when exactly one of the options was given; both or neither pass.
  if (o.reportSheet.empty() != o.reportOutput.empty())
    return "--report-sheet PROFILE and -o FILE go together";
  // The ending is compared with its case, so "out.PDF" is refused.
  if (!o.reportOutput.empty() && !o.reportOutput.ends_with(".pdf") &&
      !o.reportOutput.ends_with(".png"))
    return "-o names a .pdf or .png file";
  return {};
}

}  // namespace

CommandLine::Result CommandLine::Parse(std::span<const char* const> args) {
  Result r;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    // Endings are taken in the order they are met: "--help --bogus" shows the help, while "--bogus
    // --help" is an error.
    if (arg == "--version") return Ending(Outcome::Version);
    if (arg == "--help") return Ending(Outcome::Help);
    if (const FlagOption* flag = FindFlagOption(arg)) {
      r.options.*flag->flag = true;
      continue;
    }
    const ValueOption* option = FindValueOption(arg);
    // One message covers both cases: a name in neither table, and a value option standing last
    // with nothing after it. The null test comes first, since the lines below use the option.
    if (!option || i + 1 == args.size())
      return Failure("unknown option or missing value \"" + std::string(arg) + "\"", true);
    // Stepping i here keeps the loop from reading the value as an option. The value is taken
    // whatever it looks like, so "--scene --help" asks for a scene called "--help".
    const char* value = args[++i];
    if (!option->read(value, r.options))
      return Failure(std::string(arg) + " needs " + option->expected + ", not \"" + value + "\"");
  }
  // This runs before a report sheet switches headless on below, so the check sees only the flag as
  // it was typed.
  if (std::string conflict = Conflict(r.options); !conflict.empty()) return Failure(conflict);
  // A sheet is drawn on the CPU: it needs no window.
  if (!r.options.reportSheet.empty() && !r.options.offscreen) r.options.headless = true;
  // The outcome is still the default, Run; an empty argument list ends here too, with the default
  // options.
  return r;
}

int CommandLine::Report(const Result& result) {
  switch (result.outcome) {
    case Outcome::Version:
      std::printf("traceling %s\n", TRACELING_VERSION);
      return 0;
    case Outcome::Help:
      std::fputs(kUsage, stdout);
      return 0;
    case Outcome::Error:
      std::fprintf(stderr, "traceling: %s\n%s", result.error.c_str(),
                   result.showUsage ? kUsage : "");
      return 2;
    // A run has nothing to print. With each outcome listed and no default, a compiler can warn
    // when a new one is left out.
    case Outcome::Run:
      break;
  }
  return 0;
}

const char* CommandLine::Usage() {
  return kUsage;
}

}  // namespace tl
