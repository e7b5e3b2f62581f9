#pragma once

#include "platform/ui/ui_event.h"

namespace tl {

// While it lives, the handlers a scene bound to the event are switched off; when it goes they
// are switched on for run time again. Listeners that code added keep running throughout.
// Holds a reference to the event, which must outlive it (it lives for one statement block).
template <class... Args>
class QuietPersistentCalls {
 public:
  explicit QuietPersistentCalls(UiEvent<Args...>& event) : m_event(event) {
    SetAll(UiEventCallState::Off);
  }
  ~QuietPersistentCalls() { SetAll(UiEventCallState::RuntimeOnly); }
  QuietPersistentCalls(const QuietPersistentCalls&) = delete;
  QuietPersistentCalls& operator=(const QuietPersistentCalls&) = delete;

 private:
  void SetAll(UiEventCallState state) {
    for (int i = 0; i < m_event.persistentCount(); ++i)
      m_event.SetPersistentListenerState(i, state);
  }
  UiEvent<Args...>& m_event;
};

}  // namespace tl
