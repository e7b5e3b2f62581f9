#pragma once

#include "platform/fields.h"
#include "platform/math.h"

namespace tl {

// Where the pointer is, as a bit mask for consumers: OutsideUI for the world, OverUI for
// controls, both (3) for either.
enum class TouchType { None = 0, OutsideUI = 1, OverUI = 2 };
TL_ENUM_NAMES(TouchType, None, OutsideUI, OverUI)

inline int operator&(TouchType a, TouchType b) {
  return int(a) & int(b);
}
inline TouchType operator|(TouchType a, TouchType b) {
  return TouchType(int(a) | int(b));
}

// The one pointer sample of the frame, in world units of the main view.
struct TouchInfo {
  TouchType m_touchType = TouchType::None;
  bool m_justTouched = false;
  bool m_justReleased = false;
  Vec2 m_crtPos;
  Vec2 m_prevPos;

  TouchInfo() = default;
  TouchInfo(TouchType type, bool justTouched, bool justReleased, Vec2 pos, Vec2 prevPos)
      : m_touchType(type),
        m_justTouched(justTouched),
        m_justReleased(justReleased),
        m_crtPos(pos),
        m_prevPos(prevPos) {}

  bool Touched(TouchType mask) const { return (m_touchType & mask) != 0; }
  bool JustTouched(TouchType mask) const { return m_justTouched && (m_touchType & mask) != 0; }
  bool JustReleased(TouchType mask) const { return m_justReleased && (m_touchType & mask) != 0; }
  Vec2 position() const { return m_crtPos; }
  Vec2 prevpos() const { return m_prevPos; }
};

// Turns the platform's pointer input (the first finger, or the left mouse button) into one
// sample per frame that every consumer reads, so all of them see the same pointer.
class TouchInput {
 public:
  static void Init();
  // Once per frame, by the application controller.
  static void Sample();
  static TouchInfo GetTouchInfo() { return touchInfo; }
  // Whether the platform's mouse position is over a control.
  static bool IsPointerOverUIObject();

  static inline TouchInfo touchInfo;
  static inline TouchType wasPressed = TouchType::None;

 private:
  static bool IsOverUI(Vec2 screenPixel);
};

}  // namespace tl
