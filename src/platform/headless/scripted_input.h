#pragma once

#include <deque>
#include <string>
#include <string_view>

#include "platform/input.h"
#include "platform/touch_sample.h"

namespace tl {

// Pointer input played from a script: one sample per frame, as a finger or as the mouse.
class ScriptedPointerInput : public PointerInput {
 public:
  using Phase = TouchSample::Phase;
  using Sample = TouchSample;

  bool asMouse = false;

  void Push(Phase phase, Vec2 position) { m_queue.push_back({phase, position}); }
  void Push(const Sample& s) { m_queue.push_back(s); }
  // The key is released in the next polled frame.
  void PushKeyUp(Key key) { m_pendingKeys.push_back(key); }
  // The text is typed in the next polled frame (seen only while text input is on).
  void PushText(std::string_view text) { m_pendingText.append(text); }
  // Moves to the next frame's sample (none when the script ran out).
  void Poll();
  size_t remaining() const { return m_queue.size(); }
  const Sample& current() const { return m_current; }

  int touchCount() const override;
  Touch GetTouch(int index) const override;
  bool mousePresent() const override { return asMouse; }
  bool GetMouseButton(int button) const override;
  bool GetMouseButtonDown(int button) const override;
  bool GetMouseButtonUp(int button) const override;
  Vec2 mousePosition() const override { return m_mouse; }
  bool GetKeyUp(Key key) const override;
  std::string_view typedText() const override { return m_typed; }
  void StartTextInput(const RectF&) override { m_textInput = true; }
  void StopTextInput() override { m_textInput = false; }
  bool textInputActive() const override { return m_textInput; }

 private:
  std::deque<Sample> m_queue;
  Sample m_current;
  Vec2 m_mouse;
  std::deque<Key> m_pendingKeys;
  std::deque<Key> m_keysUp;
  std::string m_pendingText, m_typed;
  bool m_textInput = false;
};

}  // namespace tl
