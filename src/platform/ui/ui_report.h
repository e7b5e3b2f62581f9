#pragma once

#include <string>
#include <vector>

#include "platform/math.h"

namespace tl {

// What a reader of the screen sees of the UI, for reports of scripted runs.
struct UiControlInfo {
  std::string path;
  std::string kind;       // "Button", "Toggle", ...
  std::string text;       // what the control shows
  std::string state;      // "normal", "pressed, on", "disabled", ...
  RectF screenRect;       // pixels, origin bottom left
  bool tappable = false;  // a tap at its centre reaches it
};

class UiReport {
 public:
  // Every control on a shown canvas, in tree order, canvases from the back.
  static std::vector<UiControlInfo> VisibleControls();
  // The name of the screen in front: the root of the front canvas; empty without one.
  static std::string FrontScreen();
};

}  // namespace tl
