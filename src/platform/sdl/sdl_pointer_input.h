#pragma once

#include <cstdint>
#include <string>

#include "platform/input.h"
#include "platform/sdl/pointer_event.h"
#include "platform/touch_sample.h"

union SDL_Event;

namespace tl {

// Mouse, first finger and keys of the current frame, from SDL's events. Positions are pixels
// from the bottom left of the drawable area.
class SdlPointerInput : public PointerInput {
 public:
  SdlPointerInput() { m_typed.reserve(64); }
  // Called before the frame's events: what was pressed or released last frame settles.
  void BeginFrame();
  // Picks the events that matter (left button, first finger, known keys) and applies them.
  void HandleEvent(const SDL_Event& e);
  void Apply(const PointerEvent& e);
  // A finger from outside SDL's events, already in drawable pixels; it is one more finger,
  // so a real one that is down first keeps the touch.
  void ApplyTouch(const TouchSample& sample);
  // Pixel size of the drawable and size of the window in SDL's coordinates (points).
  void SetScale(int pixelWidth, int pixelHeight, int windowWidth, int windowHeight);

  int touchCount() const override { return m_touchActive ? 1 : 0; }
  Touch GetTouch(int index) const override;
  bool mousePresent() const override { return m_mousePresent; }
  bool GetMouseButton(int button) const override { return button == 0 && m_held; }
  bool GetMouseButtonDown(int button) const override { return button == 0 && m_down; }
  bool GetMouseButtonUp(int button) const override { return button == 0 && m_up; }
  Vec2 mousePosition() const override { return m_mouse; }
  bool GetKeyUp(Key key) const override { return (m_keysUp >> int(key)) & 1u; }

  std::string_view typedText() const override { return m_typed; }
  // SDL's text input, its candidate window by the field (and the on-screen keyboard on a
  // touch device); off until a field asks, so typing elsewhere raises no keyboard.
  void StartTextInput(const RectF& field) override;
  void StopTextInput() override;
  bool textInputActive() const override { return m_textInput; }
  // Text typed (UTF-8) while text input is on; it lasts the frame.
  void Type(const char* utf8);

 private:
  // The id SDL's fingers are told apart from the fed one by.
  static constexpr int64_t kFedFinger = -1;

  Vec2 FromWindow(float x, float y) const;
  // A finger event at a drawable pixel.
  void Finger(PointerEvent::Kind kind, Vec2 pixel, int64_t finger);

  bool m_mousePresent = true;
  Vec2 m_mouse;
  bool m_held = false, m_down = false, m_up = false, m_upPending = false;
  bool m_touchActive = false, m_touchEndPending = false;
  int64_t m_fingerId = 0;
  Touch m_touch;
  uint32_t m_keysUp = 0;
  // The text typed this frame, emptied as the next begins; only while m_textInput.
  std::string m_typed;
  bool m_textInput = false;
  int m_pixelW = 1, m_pixelH = 1, m_windowW = 1, m_windowH = 1;
};

}  // namespace tl
