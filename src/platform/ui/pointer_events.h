#pragma once

#include "platform/math.h"
#include "platform/object.h"

#include <string_view>

namespace tl {

class Node;

// What the event system tells a handler about the pointer (screen pixels, origin bottom left).
struct PointerEventData {
  Vec2 position;
  Vec2 pressPosition;
  Vec2 delta;  // since the last frame
  Vec2 scrollDelta;
  // The node the press went to, while the pointer is down.
  Ref<Node> pressed;
};

// Behaviours take events by deriving from these; the event system sends each event to the
// first behaviour of its kind from the touched graphic's node up to the canvas.
class PointerDownHandler {
 public:
  virtual ~PointerDownHandler() = default;
  virtual void OnPointerDown(const PointerEventData& e) = 0;
};
class PointerUpHandler {
 public:
  virtual ~PointerUpHandler() = default;
  virtual void OnPointerUp(const PointerEventData& e) = 0;
};
// Sent on release over the pressed object, unless the press turned into a drag elsewhere.
class PointerClickHandler {
 public:
  virtual ~PointerClickHandler() = default;
  virtual void OnPointerClick(const PointerEventData& e) = 0;
};
class DragHandler {
 public:
  virtual ~DragHandler() = default;
  virtual void OnBeginDrag(const PointerEventData& e) = 0;
  virtual void OnDrag(const PointerEventData& e) = 0;
  virtual void OnEndDrag(const PointerEventData& e) = 0;
};
class ScrollHandler {
 public:
  virtual ~ScrollHandler() = default;
  virtual void OnScroll(const PointerEventData& e) = 0;
};
// The selected object receives typed text until something else is pressed.
class TextInputHandler {
 public:
  virtual ~TextInputHandler() = default;
  virtual void OnSelect() = 0;
  virtual void OnDeselect() = 0;
  virtual void OnTextInput(std::string_view text) = 0;
  // Backspace and Return.
  virtual void OnEditKey(int key) = 0;
};

}  // namespace tl
