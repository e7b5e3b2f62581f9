/*
 * Plays back queued pointer samples, one per Poll, and reports the current one as a touch or as
 * mouse button 0, depending on asMouse.
 */
#include "platform/headless/scripted_input.h"

#include <algorithm>

namespace tl {

void ScriptedPointerInput::Poll() {
  if (m_queue.empty()) {
    // With nothing queued the phase ends but the position stays.
    m_current = Sample{Phase::None, m_current.position};
  } else {
    m_current = m_queue.front();
    m_queue.pop_front();
  }
  if (m_current.phase != Phase::None) m_mouse = m_current.position;
  // Keys pushed since the last poll count as released until the next one; swapping keeps both
  // buffers' storage.
  m_keysUp.swap(m_pendingKeys);
  m_pendingKeys.clear();
  m_typed.clear();
  // Text that arrives while text input is off is discarded, not saved for later.
  if (m_textInput) m_typed.swap(m_pendingText);
  m_pendingText.clear();
}

int ScriptedPointerInput::touchCount() const {
  return !asMouse && m_current.phase != Phase::None ? 1 : 0;
}

Touch ScriptedPointerInput::GetTouch(int) const {
  Touch t;
  t.position = m_current.position;
  // Moved also stands for no phase at all, so callers check touchCount first.
  t.phase = m_current.phase == Phase::Began   ? TouchPhase::Began
            : m_current.phase == Phase::Ended ? TouchPhase::Ended
                                              : TouchPhase::Moved;
  return t;
}

bool ScriptedPointerInput::GetMouseButton(int button) const {
  return asMouse && button == 0 &&
         (m_current.phase == Phase::Began || m_current.phase == Phase::Moved);
}
bool ScriptedPointerInput::GetMouseButtonDown(int button) const {
  return asMouse && button == 0 && m_current.phase == Phase::Began;
}
bool ScriptedPointerInput::GetMouseButtonUp(int button) const {
  return asMouse && button == 0 && m_current.phase == Phase::Ended;
}
bool ScriptedPointerInput::GetKeyUp(Key key) const {
  return std::find(m_keysUp.begin(), m_keysUp.end(), key) != m_keysUp.end();
}

}  // namespace tl
