#pragma once

#include <memory>
#include <type_traits>

namespace tl {

class Object;

// Shared by an object and every reference to it; the object clears it when it is destroyed, so
// references read as none at once while the memory lives on until the end of the frame.
struct ObjectHandle {
  Object* target = nullptr;
};

// Base of everything in the display tree (nodes and behaviours).
class Object {
 public:
  Object() : m_handle(std::make_shared<ObjectHandle>(ObjectHandle{this})) {}
  virtual ~Object() { m_handle->target = nullptr; }
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  bool isDestroyed() const { return m_handle->target == nullptr; }
  const std::shared_ptr<ObjectHandle>& handle() const { return m_handle; }

 protected:
  // Marks the object gone for every reference; the owner frees it later.
  void ClearHandle() { m_handle->target = nullptr; }

 private:
  std::shared_ptr<ObjectHandle> m_handle;
};

// A weak reference to a node or behaviour the holder does not own. It reads as none once its
// target is destroyed.
template <class T>
class Ref {
 public:
  using element_type = T;

  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) {
    if (target) m_handle = static_cast<const Object*>(target)->handle();
  }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : Ref(other.get()) {}

  T* get() const {
    return m_handle && m_handle->target ? static_cast<T*>(m_handle->target) : nullptr;
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  void reset() { m_handle.reset(); }

  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }

 private:
  std::shared_ptr<ObjectHandle> m_handle;
};

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {};

}  // namespace tl
