#pragma once

#include <array>
#include <string>

namespace tl {

// What the command line asks of a run of the app.
struct AppOptions {
  std::string scenePath = "Scenes/Main";  // a scene of the assets, or a .json file
  int width = 1080, height = 1920;        // window pixels (a phone held upright)
  bool fullscreen = false;
  bool offscreen = false;  // SDL's window-less driver with a real GL context
  bool headless = false;   // no SDL and no GL: logic only, nothing drawn
  bool stats = false;
  // The exercise shows how the trace in progress is scored.
  bool scoringOverlay = false;
  // Blit the screen's unchanged backdrop back from a copy (GL).
  bool copyBackdrop = false;
  int msaa = 0;       // samples a pixel; 0 or 1: none, the shader smooths stroke edges
  int frames = -1;    // -1: until the window closes (one frame offscreen or headless)
  float fixedDt = 0;  // > 0: the clock steps by this and frames are not paced
  int seed = -1;      // >= 0: seeds the platform random, so every random choice repeats
  std::string screenshot, glyph, screen, inputScript, report;  // empty: not asked for
  // --report-sheet: the profile (slot 0-2 or its shown name) and the .pdf or .png to write.
  std::string reportSheet, reportOutput;
  // Pixels the screen keeps clear (left, bottom, right, top), as a notch or bars would.
  std::array<int, 4> safeAreaInsets{};

  bool operator==(const AppOptions&) const = default;
};

}  // namespace tl
