#pragma once

#include <string>

#include "platform/input.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/ui/pointer_events.h"

namespace tl {

class Behaviour;
class Canvas;
class Graphic;
class Node;

// Turns the platform's pointer (the first finger, or the mouse) into UI events, once per
// frame: down, up and click go to the topmost raycast target, drags to the first drag handler
// above it, the wheel to the first scroll handler. A release counts as a click only over the
// object that was pressed, and not once the press became a drag of something else (a list
// scrolled from one of its buttons). The selected text field gets typed text.
class EventSystem {
 public:
  // Runs the frame's pointer processing unless it already ran this frame.
  static void ProcessFrame();
  // The node of the topmost raycast target under the screen point; none over no control.
  static Node* NodeAt(Vec2 screenPixel);
  // Whether the point is over any control.
  static bool IsPointerOverUI(Vec2 screenPixel);

  // The node holding the current press, while the pointer is down.
  static Node* pressedNode();
  // Whether the pointer, held down, is over the node (or one of its children).
  static bool IsPointerOver(const Node* node);
  static bool dragging();

  // The behaviour that receives typed text, or none.
  static Behaviour* selected();
  static void SetSelected(Behaviour* textHandler);

  // Why a tap at the node's centre would not reach it (missing rectangle, hidden, covered by
  // another control, off the screen); empty when it would.
  static std::string WhyNotTappable(const Node* node);
  // The same, and where the tap lands (the node's centre on the screen) when it would. A node
  // of the world (no rectangle) is tapped at its origin as the main view shows it.
  static std::string TapPoint(const Node* node, Vec2* centre);
  static std::string WorldTapPoint(const Node* node, Vec2* centre);
  // The node's centre on the screen (pixels, origin bottom left); false without a rectangle.
  static bool ScreenCentre(const Node* node, Vec2* out);

  // Drops the press and the selection (a canvas going away, a test starting over).
  static void Reset();
  // Pixels a press must travel before it becomes a drag.
  static float dragThreshold();
};

}  // namespace tl
