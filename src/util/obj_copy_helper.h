#pragma once

#include <type_traits>
#include <typeinfo>

#include "platform/behaviour.h"
#include "platform/fields.h"

namespace tl {

// The in-place deep copy of an object into another of the same run-time type, by the fields it
// declares: values are copied, records and arrays are copied into the destination's own element
// by element, and references stay as the destination has them, so a recycled glyph object
// never points into the one it was copied from. Never creates objects.
class ObjCopyHelper {
 public:
  // Copies src into the object dst refers to; dst keeps referring to the same object.
  template <class T>
  static bool DeepCopy(T*& dst, const T* src) {
    T* target = dst;
    return DoCopy(target, src);
  }

  // Both none: true. src none: dst becomes none, true. dst none, or of another run-time type:
  // nothing is copied, and the result is true only when dst is none and the type has no fields.
  // A destination array shorter than the source's stops the copy with false; the fields copied
  // before it stay copied.
  template <class T>
  static bool DoCopy(T*& dst, const T* src) {
    if (!src) {
      dst = nullptr;
      return true;
    }
    if (!dst) return !HasFields(*src);
    if constexpr (std::is_polymorphic_v<T>) {
      if (typeid(*dst) != typeid(*src)) return false;
    }
    if (dst == src) return true;
    if constexpr (std::is_base_of_v<Behaviour, T>) {
      // By the run-time type's own fields, whatever T names.
      DeepCopyVisitor v(dynamic_cast<const void*>(src), dynamic_cast<void*>(dst));
      dst->AcceptFields(v);
      return v.ok();
    } else {
      return DeepCopyFields(*dst, *src);
    }
  }

 private:
  struct FieldCounter {
    int count = 0;
    template <class F>
    void config(const char*, F&) {
      ++count;
    }
    template <class F>
    void state(const char*, F&) {
      ++count;
    }
  };

  template <class T>
  static bool HasFields(const T& obj) {
    // Both visitors only read the fields.
    if constexpr (std::is_base_of_v<Behaviour, T>) {
      DumpVisitor dump;
      const_cast<T&>(obj).AcceptFields(dump);
      return !dump.text().empty();
    } else {
      FieldCounter counter;
      const_cast<T&>(obj).VisitFields(counter);
      return counter.count > 0;
    }
  }
};

}  // namespace tl
