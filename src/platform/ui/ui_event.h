#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/behaviour.h"
#include "platform/fields.h"

namespace tl {

enum class UiEventCallState { Off = 0, RuntimeOnly = 1 };
TL_ENUM_NAMES(UiEventCallState, Off, RuntimeOnly)

// A listener bound in a scene file: a behaviour, the name of a handler it declares in its
// VisitHandlers, and the argument the handler gets (an int or a string, or none).
struct PersistentCall {
  Ref<Behaviour> target;
  std::string handler;
  HandlerArg arg;
  UiEventCallState state = UiEventCallState::RuntimeOnly;

  template <class V>
  void VisitFields(V& v) {
    v.config("target", target);
    v.config("handler", handler);
    v.config("arg", arg);
    v.config("state", state);
  }

  // After loading: empty when the target declares the handler, else what was expected.
  std::string CheckLoaded() const;
  // Calls the handler when the call is on and its target lives.
  void Invoke();

  PersistentCall() = default;
  PersistentCall(const PersistentCall& o)
      : target(o.target), handler(o.handler), arg(o.arg), state(o.state) {}
  PersistentCall& operator=(const PersistentCall& o) {
    target = o.target;
    handler = o.handler;
    arg = o.arg;
    state = o.state;
    m_bound = {};
    m_boundTo = nullptr;
    return *this;
  }

 private:
  // The handler found for m_boundTo; found again when the target changes (a copy remapped).
  HandlerFn m_bound;
  const Behaviour* m_boundTo = nullptr;
};

// A control's event: the persistent calls from the scene, in order, then the listeners code
// added. Copying an event (duplicating a control) copies the persistent calls only.
template <class... Args>
class UiEvent {
 public:
  using Listener = std::function<void(Args...)>;

  UiEvent() = default;
  UiEvent(const UiEvent& o) : m_calls(o.m_calls) {}
  UiEvent& operator=(const UiEvent& o) {
    m_calls = o.m_calls;
    return *this;
  }

  template <class V>
  void VisitFields(V& v) {
    v.config("calls", m_calls);
  }
  // Scene files write the persistent calls as a plain array.
  std::vector<PersistentCall>& persistentCalls() { return m_calls; }

  void AddListener(Listener l) { m_listeners.push_back(std::move(l)); }
  void RemoveAllListeners() { m_listeners.clear(); }
  int listenerCount() const { return int(m_listeners.size()); }

  int persistentCount() const { return int(m_calls.size()); }
  const PersistentCall& persistentCall(int i) const { return m_calls[size_t(i)]; }
  // Off leaves the call in place without running it; RuntimeOnly runs it again.
  void SetPersistentListenerState(int i, UiEventCallState state) {
    if (i >= 0 && i < persistentCount()) m_calls[size_t(i)].state = state;
  }
  void AddPersistentListener(Behaviour* target, std::string handler, HandlerArg arg = {}) {
    PersistentCall c;
    c.target = target;
    c.handler = std::move(handler);
    c.arg = std::move(arg);
    m_calls.push_back(std::move(c));
  }

  void Invoke(Args... args) {
    for (size_t i = 0; i < m_calls.size(); ++i) m_calls[i].Invoke();
    // By index: a listener may add listeners; those run from the next event on.
    const size_t n = m_listeners.size();
    for (size_t i = 0; i < n && i < m_listeners.size(); ++i) m_listeners[i](args...);
  }

 private:
  std::vector<PersistentCall> m_calls;
  std::vector<Listener> m_listeners;
};

}  // namespace tl
