#pragma once

#include <string>

namespace tl {

// How the SDL platform opens its window and services.
struct SdlOptions {
  int width = 1080, height = 1920;  // pixels (a phone held upright)
  bool fullscreen = false;
  // SDL's window-less driver with a real GL context (headless runs); must be chosen before SDL
  // starts, so Start sets it.
  bool offscreen = false;
  bool vsync = true;
  // Samples per pixel of the window and of pictures; 0 or 1: none, and strokes smooth their
  // edges in the shader instead.
  int msaa = 0;
  // Blit the screen's unchanged backdrop back from a copy instead of drawing it: on a software
  // rasteriser that saves sampling a full-screen picture each frame, for a screen-sized buffer.
  bool copyBackdrop = false;
  bool audio = true;
  bool hidden = false;  // a window that is never shown (tests)
  std::string title = "Traceling";
  std::string assetsRoot;  // empty: the default root beside the executable
  const char* argv0 = nullptr;
};

}  // namespace tl
