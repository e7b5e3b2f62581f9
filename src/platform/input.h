#pragma once

#include <string_view>
#include <vector>

#include "platform/math.h"

namespace tl {

enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

struct Touch {
  int fingerId = 0;
  Vec2 position;  // pixels from the bottom left
  TouchPhase phase = TouchPhase::Began;
};

enum class Key { Escape = 0, Space = 1, Return = 2, Backspace = 3 };

// The raw pointer and key state of the current frame, updated when the platform polls its
// events. Turning it into the frame's touch sample is the touch input's job.
class PointerInput {
 public:
  virtual ~PointerInput() = default;
  virtual int touchCount() const = 0;
  virtual Touch GetTouch(int index) const = 0;
  virtual bool mousePresent() const = 0;
  // Button 0 is the left button: held, pressed this frame, released this frame.
  virtual bool GetMouseButton(int button) const = 0;
  virtual bool GetMouseButtonDown(int button) const = 0;
  virtual bool GetMouseButtonUp(int button) const = 0;
  virtual Vec2 mousePosition() const = 0;
  // The key was released this frame.
  virtual bool GetKeyUp(Key key) const = 0;
  // The mouse wheel's turn this frame (x sideways, y away from the user).
  virtual Vec2 scrollDelta() const { return {}; }

  // Text typed this frame (UTF-8) while text input is on.
  virtual std::string_view typedText() const { return {}; }
  // Text input for a field at the screen rectangle (pixels, origin bottom left): the system's
  // on-screen keyboard where the device has one.
  virtual void StartTextInput(const RectF& /*field*/) {}
  virtual void StopTextInput() {}
  virtual bool textInputActive() const { return false; }
};

// Answers whether a screen point is over a control (the UI's raycast targets).
class UiHitTest {
 public:
  virtual ~UiHitTest() = default;
  virtual bool IsPointOverUI(Vec2 screenPixel) const = 0;
};

// Hit test from rectangles a test registers (pixels, origin bottom left).
class RectUiHitTest : public UiHitTest {
 public:
  bool IsPointOverUI(Vec2 p) const override {
    for (const RectF& r : rects)
      if (r.Contains(p)) return true;
    return false;
  }
  std::vector<RectF> rects;
};

}  // namespace tl
