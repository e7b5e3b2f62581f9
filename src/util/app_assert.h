#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <type_traits>

#include "platform/object.h"

namespace tl {

// Assertion checks that never report or stop anything: a failed check only reads
// assertsEnabled. Each check returns whether it held.
class AppAssert {
 public:
  static inline bool m_assertsEnabled = true;
  static bool assertsEnabled() { return m_assertsEnabled; }

  // Display-tree objects compare by identity (so do their pointers and weak references under
  // the forms below).
  static bool AreEqual(const Object* expected, const Object* actual,
                       std::string_view message = {}) {
    return Check(expected == actual, message);
  }
  static bool AreNotEqual(const Object* expected, const Object* actual,
                          std::string_view message = {}) {
    return Check(expected != actual, message);
  }
  // Any other type: its own equality, or the comparer given.
  template <class T>
  static bool AreEqual(const T& expected, const T& actual, std::string_view message = {}) {
    return Check(expected == actual, message);
  }
  template <class T, class Comparer>
  static bool AreEqual(const T& expected, const T& actual, std::string_view message,
                       Comparer comparer) {
    return Check(comparer(expected, actual), message);
  }
  template <class T>
  static bool AreNotEqual(const T& expected, const T& actual, std::string_view message = {}) {
    return Check(!(expected == actual), message);
  }
  template <class T, class Comparer>
  static bool AreNotEqual(const T& expected, const T& actual, std::string_view message,
                          Comparer comparer) {
    return Check(!comparer(expected, actual), message);
  }

  static bool IsTrue(bool condition, std::string_view message = {}) {
    return Check(condition, message);
  }
  static bool IsFalse(bool condition, std::string_view message = {}) {
    return Check(!condition, message);
  }

  // A pointer, weak reference or smart pointer; a weak reference to a destroyed object is none.
  template <class T>
  static bool IsNull(const T& value, std::string_view message = {}) {
    return Check(IsNone(value), message);
  }
  template <class T>
  static bool IsNotNull(const T& value, std::string_view message = {}) {
    return Check(!IsNone(value), message);
  }

 private:
  template <class T>
  static bool IsNone(const T& value) {
    if constexpr (IsRef<T>::value)
      return !value;
    else if constexpr (std::is_pointer_v<T> &&
                       std::is_base_of_v<Object, std::remove_cv_t<std::remove_pointer_t<T>>>)
      return value == nullptr || value->isDestroyed();
    else
      return value == nullptr;
  }
  static bool Check(bool held, std::string_view /*message*/) {
    if (!held) (void)assertsEnabled();
    return held;
  }
};

}  // namespace tl
