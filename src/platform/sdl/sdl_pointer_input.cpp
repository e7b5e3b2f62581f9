/*
 * Turns SDL events and fed touch samples into the mouse, single finger, key release and typed text
 * state of one frame. HandleEvent filters and translates an SDL event, and Apply updates the mouse
 * and key state or passes a finger on to Finger, where ApplyTouch enters directly. BeginFrame has
 * to run before a frame's events, because it clears the one-frame flags and lets through the
 * releases that were held back.
 */
#include "platform/sdl/sdl_pointer_input.h"

#include <SDL.h>

#include <algorithm>

namespace tl {

void SdlPointerInput::SetScale(int pixelWidth, int pixelHeight, int windowWidth, int windowHeight) {
  // Each size is at least 1, since FromWindow and StartTextInput divide by these and a window may
  // report zero.
  m_pixelW = std::max(1, pixelWidth);
  m_pixelH = std::max(1, pixelHeight);
  m_windowW = std::max(1, windowWidth);
  m_windowH = std::max(1, windowHeight);
}

// Scales to pixels and turns y over: with 1600x1200 pixels on an 800x600 window, (100, 50) becomes
// (200, 1100).
Vec2 SdlPointerInput::FromWindow(float x, float y) const {
  float sx = float(m_pixelW) / float(m_windowW), sy = float(m_pixelH) / float(m_windowH);
  return {x * sx, float(m_pixelH) - y * sy};
}

void SdlPointerInput::BeginFrame() {
  m_down = false;
  m_up = false;
  m_keysUp = 0;
  m_typed.clear();
  // A press and release inside one frame are seen as a press, then a release next frame.
  if (m_upPending) {
    m_upPending = false;
    m_held = false;
    m_up = true;
  }
  if (m_touchActive) {
    if (m_touch.phase == TouchPhase::Ended || m_touch.phase == TouchPhase::Canceled) {
      // The end has been visible for one whole frame, so the slot is free for the next finger.
      m_touchActive = false;
    } else if (m_touchEndPending) {
      m_touchEndPending = false;
      m_touch.phase = TouchPhase::Ended;
    } else {
      // Began and Moved last one frame; without this a resting finger would report them again.
      m_touch.phase = TouchPhase::Stationary;
    }
  }
}

Touch SdlPointerInput::GetTouch(int index) const {
  return index == 0 && m_touchActive ? m_touch : Touch{};
}

void SdlPointerInput::HandleEvent(const SDL_Event& e) {
  using K = PointerEvent::Kind;
  PointerEvent p;
  switch (e.type) {
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) return;  // the finger is handled as a touch
      p = {K::MouseMove, float(e.motion.x), float(e.motion.y)};
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
      p = {e.type == SDL_MOUSEBUTTONDOWN ? K::MouseDown : K::MouseUp, float(e.button.x),
           float(e.button.y)};
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      // SDL made this touch from the mouse, whose own events are handled above.
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return;
      // Finger coordinates are fractions of the window, not window points as for the mouse; Apply
      // scales the two differently.
      p = {e.type == SDL_FINGERDOWN ? K::FingerDown
           : e.type == SDL_FINGERUP ? K::FingerUp
                                    : K::FingerMove,
           e.tfinger.x, e.tfinger.y, int64_t(e.tfinger.fingerId)};
      break;
    case SDL_KEYUP: {
      if (e.key.repeat) return;
      SDL_Keycode k = e.key.keysym.sym;
      p.kind = K::KeyUp;
      if (k == SDLK_ESCAPE || k == SDLK_AC_BACK)
        p.key = Key::Escape;
      else if (k == SDLK_SPACE)
        p.key = Key::Space;
      else if (k == SDLK_RETURN || k == SDLK_KP_ENTER)
        p.key = Key::Return;
      else if (k == SDLK_BACKSPACE)
        p.key = Key::Backspace;
      else
        return;
      break;
    }
    case SDL_TEXTINPUT:
      Type(e.text.text);
      return;
    default:
      return;
  }
  Apply(p);
}

void SdlPointerInput::Type(const char* utf8) {
  if (m_textInput && utf8) m_typed += utf8;
}

void SdlPointerInput::StartTextInput(const RectF& field) {
  // SDL takes the rectangle in window points, from the top left.
  const float sx = float(m_windowW) / float(m_pixelW), sy = float(m_windowH) / float(m_pixelH);
  // SDL wants the top edge, which is yMax here. With 1200 pixels on 600 points, a field at y 100
  // and 40 high gets y (1200 - 140) * 0.5 = 530 and height 20.
  SDL_Rect r{int(field.x * sx), int((float(m_pixelH) - field.yMax()) * sy), int(field.width * sx),
             int(field.height * sy)};
  SDL_SetTextInputRect(&r);
  SDL_StartTextInput();
  m_textInput = true;
}

void SdlPointerInput::StopTextInput() {
  SDL_StopTextInput();
  m_textInput = false;
  m_typed.clear();
}

void SdlPointerInput::Apply(const PointerEvent& e) {
  using K = PointerEvent::Kind;
  switch (e.kind) {
    case K::MouseMove:
      m_mouse = FromWindow(e.x, e.y);
      break;
    case K::MouseDown:
      m_mouse = FromWindow(e.x, e.y);
      m_held = true;
      m_down = true;
      // Press, release and press again within one frame stays held, so the release still waiting
      // is dropped.
      m_upPending = false;
      break;
    case K::MouseUp:
      // A release whose press was never taken must not report a button up.
      if (!m_held) break;
      m_mouse = FromWindow(e.x, e.y);
      // Down and up are never reported in the same frame: if the press came this frame, BeginFrame
      // delivers the release in the next one.
      if (m_down) {
        m_upPending = true;
      } else {
        m_held = false;
        m_up = true;
      }
      break;
    case K::FingerDown:
    case K::FingerMove:
    case K::FingerUp:
      // Fractions from the top left become pixels from the bottom left: (0.25, 0.25) of 1600x1200
      // is (400, 900).
      Finger(e.kind, {e.x * float(m_pixelW), (1 - e.y) * float(m_pixelH)}, e.finger);
      break;
    case K::KeyUp:
      // One bit per key, so a Key value has to stay below 32.
      m_keysUp |= 1u << int(e.key);
      break;
  }
}

void SdlPointerInput::Finger(PointerEvent::Kind kind, Vec2 pixel, int64_t finger) {
  using K = PointerEvent::Kind;
  switch (kind) {
    case K::FingerDown:
      if (m_touchActive) break;  // only the first finger counts
      m_touchActive = true;
      m_touchEndPending = false;
      m_fingerId = finger;
      // Callers see finger 0; SDL's own id stays in m_fingerId, only to match later events.
      m_touch.fingerId = 0;
      m_touch.phase = TouchPhase::Began;
      m_touch.position = pixel;
      break;
    case K::FingerMove:
      if (!m_touchActive || finger != m_fingerId) break;
      m_touch.position = pixel;
      // A move in the frame of the press updates the position but keeps Began, or the start of the
      // touch would be lost.
      if (m_touch.phase == TouchPhase::Stationary) m_touch.phase = TouchPhase::Moved;
      break;
    case K::FingerUp:
      if (!m_touchActive || finger != m_fingerId) break;
      m_touch.position = pixel;
      // As with the mouse, a tap within one frame shows Began now and Ended after the next
      // BeginFrame.
      if (m_touch.phase == TouchPhase::Began)
        m_touchEndPending = true;
      else
        m_touch.phase = TouchPhase::Ended;
      break;
    default:
      break;
  }
}

void SdlPointerInput::ApplyTouch(const TouchSample& sample) {
  using K = PointerEvent::Kind;
  using P = TouchSample::Phase;
  if (sample.keyUp) {
    PointerEvent key;
    key.kind = K::KeyUp;
    key.key = sample.key;
    Apply(key);
  }
  Type(sample.text.c_str());
  // The key and the text above count even in a sample without a finger.
  if (sample.phase == P::None) return;
  const K kind = sample.phase == P::Began   ? K::FingerDown
                 : sample.phase == P::Moved ? K::FingerMove
                                            : K::FingerUp;
  Finger(kind, sample.position, kFedFinger);
}

}  // namespace tl
