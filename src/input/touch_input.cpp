#include "input/touch_input.h"

#include "platform/camera.h"
#include "platform/input.h"
#include "platform/platform.h"

namespace tl {

void TouchInput::Init() {
  touchInfo = TouchInfo();
  wasPressed = TouchType::None;
  // The pointer input reports touches and the mouse apart, so there is no simulated mouse to
  // switch off here.
  Sample();
}

bool TouchInput::IsOverUI(Vec2 p) {
  Platform& pl = Platform::Get();
  return pl.uiHitTest && pl.uiHitTest->IsPointOverUI(p);
}

bool TouchInput::IsPointerOverUIObject() {
  Platform& pl = Platform::Get();
  return pl.input && IsOverUI(pl.input->mousePosition());
}

void TouchInput::Sample() {
  PointerInput* in = Platform::Get().input.get();
  TouchType type = TouchType::None;
  bool justTouched = false, justReleased = false;
  Vec2 screen;
  Vec2 prev = touchInfo.m_crtPos;
  if (!in) {
    touchInfo = TouchInfo(type, false, false, {}, prev);
    return;
  }

  if (in->mousePresent()) {
    if (in->GetMouseButton(0)) {
      screen = in->mousePosition();
      type = IsOverUI(screen) ? TouchType::OverUI : TouchType::OutsideUI;
      wasPressed = type;
      justTouched = in->GetMouseButtonDown(0);
    }
    if (in->GetMouseButtonUp(0)) {
      Vec2 at = in->mousePosition();
      TouchType releasedOn = IsOverUI(at) ? TouchType::OverUI : TouchType::OutsideUI;
      // A press that moved between a control and the world ends without a release.
      if (releasedOn == wasPressed) {
        type = releasedOn;
        screen = at;
        justReleased = true;
      }
      wasPressed = TouchType::None;
    }
  }

  if (in->touchCount() > 0) {
    Touch t = in->GetTouch(0);
    screen = t.position;
    // The position being sampled is tested, which on touch devices is where the finger is.
    type = IsOverUI(screen) ? TouchType::OverUI : TouchType::OutsideUI;
    justTouched = t.phase == TouchPhase::Began;
    justReleased = t.phase == TouchPhase::Ended;
  }

  if (type == TouchType::None) {
    touchInfo = TouchInfo(type, justTouched, justReleased, {}, prev);
    return;
  }
  Vec2 world = screen;
  if (Camera* cam = Camera::main())
    world = cam->ScreenToWorldPoint({screen.x, screen.y, cam->m_nearClip}).xy();
  if (justTouched) prev = world;
  touchInfo = TouchInfo(type, justTouched, justReleased, world, prev);
}

}  // namespace tl
