#pragma once

#include <optional>
#include <string_view>
#include <type_traits>
#include <vector>

// What the readers, the writer and the JSON form share about the save records' members (see
// save_data.h): which types are records, lists and optionals, and the record hooks.
namespace tl::save_fields {

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {
  using element = T;
};
// The type an optional holds, or the type itself.
template <class T>
struct Unwrap {
  using type = T;
};
template <class T>
struct Unwrap<std::optional<T>> {
  using type = T;
};
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {
  using element = T;
};

// Used only to detect records: it accepts every member.
struct Probe {
  template <class T>
  void field(const char*, T&) {}
  template <class T>
  void list(const char*, T&) {}
};

template <class T>
concept Record = requires(T& t, Probe& p) {
  t.VisitFields(p);
  { T::kClassName } -> std::convertible_to<std::string_view>;
};

// Visits a record that the visitor only reads.
template <class T, class V>
void VisitConst(const T& record, V& v) {
  const_cast<T&>(record).VisitFields(v);
}

// The record's own step once its members are read, where it has one.
template <class T>
void AfterRead(T& record) {
  if constexpr (requires { record.AfterRead(); }) record.AfterRead();
}

// The record's class in a file: its own name or, for a generic class ("Name`2"), that name
// with any arguments after it.
template <class T>
bool IsClassOf(std::string_view name) {
  std::string_view own = T::kClassName;
  if (name == own) return true;
  return own.find('`') != std::string_view::npos && name.size() > own.size() &&
         name.substr(0, own.size()) == own && name[own.size()] == '[';
}

}  // namespace tl::save_fields
