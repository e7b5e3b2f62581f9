#pragma once

// Fields by name. Every record and behaviour declares its fields once, in declared order:
//
//   template <class V> void VisitFields(V& v) {
//     Base::VisitFields(v);
//     v.config("m_weight", m_weight);            // scene files may set it
//     v.state("m_handPointerInst", m_handPointerInst);  // run time only
//   }
//
// The visitors below serve the scene loader (config fields), duplication (config fields copied,
// references into the template remapped), the in-place deep copy of the glyph object and debug
// dumps. A visitor tells the kinds of field apart by type: values, records (types with
// VisitFields), arrays (std::vector, std::array), references (Ref<T>) and resources
// (std::shared_ptr<T> of a type with a static LoadResource).

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/behaviour.h"
#include "platform/math.h"
#include "platform/object.h"

namespace tl {

// ---- Enumeration names, for scene files and dumps ----

template <class E>
struct EnumName {
  E value;
  const char* name;
};

#define TL_ENUM_NAME_ENTRY(E, member) ::tl::EnumName<E>{E::member, #member},
#define TL_ENUM_EXPAND(x) x
#define TL_ENUM_FE_1(E, m) TL_ENUM_NAME_ENTRY(E, m)
#define TL_ENUM_FE_2(E, m, ...) \
  TL_ENUM_NAME_ENTRY(E, m) TL_ENUM_EXPAND(TL_ENUM_FE_1(E, __VA_ARGS__))
#define TL_ENUM_FE_3(E, m, ...) \
  TL_ENUM_NAME_ENTRY(E, m) TL_ENUM_EXPAND(TL_ENUM_FE_2(E, __VA_ARGS__))
#define TL_ENUM_FE_4(E, m, ...) \
  TL_ENUM_NAME_ENTRY(E, m) TL_ENUM_EXPAND(TL_ENUM_FE_3(E, __VA_ARGS__))
#define TL_ENUM_FE_5(E, m, ...) \
  TL_ENUM_NAME_ENTRY(E, m) TL_ENUM_EXPAND(TL_ENUM_FE_4(E, __VA_ARGS__))
#define TL_ENUM_FE_6(E, m, ...) \
  TL_ENUM_NAME_ENTRY(E, m) TL_ENUM_EXPAND(TL_ENUM_FE_5(E, __VA_ARGS__))
#define TL_ENUM_FE_7(E, m, ...) \
  TL_ENUM_NAME_ENTRY(E, m) TL_ENUM_EXPAND(TL_ENUM_FE_6(E, __VA_ARGS__))
#define TL_ENUM_FE_8(E, m, ...) \
  TL_ENUM_NAME_ENTRY(E, m) TL_ENUM_EXPAND(TL_ENUM_FE_7(E, __VA_ARGS__))
#define TL_ENUM_FE_9(E, m, ...) \
  TL_ENUM_NAME_ENTRY(E, m) TL_ENUM_EXPAND(TL_ENUM_FE_8(E, __VA_ARGS__))
#define TL_ENUM_FE_10(E, m, ...) \
  TL_ENUM_NAME_ENTRY(E, m) TL_ENUM_EXPAND(TL_ENUM_FE_9(E, __VA_ARGS__))
#define TL_ENUM_FE_11(E, m, ...) \
  TL_ENUM_NAME_ENTRY(E, m) TL_ENUM_EXPAND(TL_ENUM_FE_10(E, __VA_ARGS__))
#define TL_ENUM_FE_12(E, m, ...) \
  TL_ENUM_NAME_ENTRY(E, m) TL_ENUM_EXPAND(TL_ENUM_FE_11(E, __VA_ARGS__))
#define TL_ENUM_FE_13(E, m, ...) \
  TL_ENUM_NAME_ENTRY(E, m) TL_ENUM_EXPAND(TL_ENUM_FE_12(E, __VA_ARGS__))
#define TL_ENUM_FE_14(E, m, ...) \
  TL_ENUM_NAME_ENTRY(E, m) TL_ENUM_EXPAND(TL_ENUM_FE_13(E, __VA_ARGS__))
#define TL_ENUM_FE_15(E, m, ...) \
  TL_ENUM_NAME_ENTRY(E, m) TL_ENUM_EXPAND(TL_ENUM_FE_14(E, __VA_ARGS__))
#define TL_ENUM_FE_16(E, m, ...) \
  TL_ENUM_NAME_ENTRY(E, m) TL_ENUM_EXPAND(TL_ENUM_FE_15(E, __VA_ARGS__))
#define TL_ENUM_PICK(_1, _2, _3, _4, _5, _6, _7, _8, _9, _10, _11, _12, _13, _14, _15, _16, N, \
                     ...)                                                                      \
  N
#define TL_ENUM_FOR_EACH(E, ...)                                                              \
  TL_ENUM_EXPAND(TL_ENUM_PICK(                                                                \
      __VA_ARGS__, TL_ENUM_FE_16, TL_ENUM_FE_15, TL_ENUM_FE_14, TL_ENUM_FE_13, TL_ENUM_FE_12, \
      TL_ENUM_FE_11, TL_ENUM_FE_10, TL_ENUM_FE_9, TL_ENUM_FE_8, TL_ENUM_FE_7, TL_ENUM_FE_6,   \
      TL_ENUM_FE_5, TL_ENUM_FE_4, TL_ENUM_FE_3, TL_ENUM_FE_2, TL_ENUM_FE_1)(E, __VA_ARGS__))

// Names the members of an enumeration for scene files: TL_ENUM_NAMES(ForceType, Linear, Square).
// Place it in the enumeration's namespace, after the enumeration.
#define TL_ENUM_NAMES(E, ...)                                                        \
  inline std::span<const ::tl::EnumName<E>> EnumNamesOf(const E*) {                  \
    static constexpr ::tl::EnumName<E> names[] = {TL_ENUM_FOR_EACH(E, __VA_ARGS__)}; \
    return names;                                                                    \
  }

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(const E* e) {
  EnumNamesOf(e);
};

template <class E>
const char* EnumToName(E value) {
  if constexpr (NamedEnum<E>) {
    for (auto& n : EnumNamesOf(static_cast<const E*>(nullptr)))
      if (n.value == value) return n.name;
  }
  return nullptr;
}

// ---- Field kinds ----

template <class T>
struct IsStdVector : std::false_type {};
template <class T, class A>
struct IsStdVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsStdArray : std::false_type {};
template <class T, size_t N>
struct IsStdArray<std::array<T, N>> : std::true_type {};
template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {
  using element = T;
};

template <class T>
concept ValueField =
    std::is_arithmetic_v<T> || std::is_enum_v<T> || std::is_same_v<T, std::string> ||
    std::is_same_v<T, Vec2> || std::is_same_v<T, Vec3> || std::is_same_v<T, Rgba> ||
    std::is_same_v<T, Quat> || std::is_same_v<T, RectF> || std::is_same_v<T, Aabb>;

// Used only to detect records: it accepts every field.
struct ProbeVisitor {
  template <class T>
  void config(const char*, T&) {}
  template <class T>
  void state(const char*, T&) {}
};

template <class T>
concept RecordField = !std::is_base_of_v<Object, T> && requires(T & t, ProbeVisitor& v) {
  t.VisitFields(v);
};

template <class T>
concept ResourceField = IsSharedPtr<T>::value && requires(std::string_view p) {
  IsSharedPtr<T>::element::LoadResource(p);
};

// ---- Visitors ----

class FieldVisitor {
 public:
  enum class Kind { SceneRead, CopyConfig, DeepCopy, Remap, Dump };
  explicit FieldVisitor(Kind kind) : m_kind(kind) {}
  virtual ~FieldVisitor() = default;
  Kind kind() const { return m_kind; }

 private:
  Kind m_kind;
};

// Calls leaf(Ref<T>&) for every reference inside a field, through records and arrays.
template <class T, class Leaf>
void ForEachRef(T& field, Leaf& leaf);

template <class Leaf>
struct RefWalker {
  Leaf& leaf;
  template <class T>
  void config(const char*, T& f) {
    ForEachRef(f, leaf);
  }
  template <class T>
  void state(const char*, T& f) {
    ForEachRef(f, leaf);
  }
};

template <class T, class Leaf>
void ForEachRef(T& field, Leaf& leaf) {
  if constexpr (IsRef<T>::value) {
    leaf(field);
  } else if constexpr (IsStdVector<T>::value || IsStdArray<T>::value) {
    for (auto& e : field) ForEachRef(e, leaf);
  } else if constexpr (RecordField<T>) {
    RefWalker<Leaf> w{leaf};
    field.VisitFields(w);
  }
}

// Duplication, first pass: config fields of the source copied whole into a fresh object of the
// same type (references still point at the template's objects).
class CopyConfigVisitor : public FieldVisitor {
 public:
  CopyConfigVisitor(const void* srcBase, void* dstBase)
      : FieldVisitor(Kind::CopyConfig),
        m_src(static_cast<const char*>(srcBase)),
        m_dst(static_cast<char*>(dstBase)) {}
  template <class T>
  void config(const char*, T& dst) {
    dst = *reinterpret_cast<const T*>(m_src + (reinterpret_cast<char*>(&dst) - m_dst));
  }
  template <class T>
  void state(const char*, T&) {}

 private:
  const char* m_src;
  char* m_dst;
};

// Duplication, second pass: references to objects of the template point to their copies.
class RemapVisitor : public FieldVisitor {
 public:
  explicit RemapVisitor(const std::unordered_map<const Object*, Object*>& map)
      : FieldVisitor(Kind::Remap), m_map(map) {}
  template <class T>
  void config(const char*, T& f) {
    Remap(f);
  }
  template <class T>
  void state(const char*, T& f) {
    Remap(f);
  }

 private:
  template <class T>
  void Remap(T& f) {
    auto leaf = [this](auto& ref) {
      using R = std::remove_reference_t<decltype(ref)>;
      using Target = typename R::element_type;
      if (auto* target = ref.get()) {
        auto it = m_map.find(static_cast<const Object*>(target));
        if (it != m_map.end()) ref = R(static_cast<Target*>(it->second));
      }
    };
    ForEachRef(f, leaf);
  }
  const std::unordered_map<const Object*, Object*>& m_map;
};

// The glyph object's copy rule, in place: values copied; records and arrays copied into the
// destination's own, element by element; references (and resources) left as the destination
// has them. A destination array shorter than the source's stops the copy with false.
class DeepCopyVisitor : public FieldVisitor {
 public:
  DeepCopyVisitor(const void* srcBase, void* dstBase)
      : FieldVisitor(Kind::DeepCopy),
        m_src(static_cast<const char*>(srcBase)),
        m_dst(static_cast<char*>(dstBase)) {}
  template <class T>
  void config(const char*, T& dst) {
    Field(dst);
  }
  template <class T>
  void state(const char*, T& dst) {
    Field(dst);
  }
  bool ok() const { return !m_failed; }

  template <class T>
  bool Copy(T& dst, const T& src) {
    if (m_failed) return false;
    if constexpr (ValueField<T>) {
      dst = src;
    } else if constexpr (IsStdVector<T>::value || IsStdArray<T>::value) {
      if (dst.size() < src.size()) {
        m_failed = true;
        return false;
      }
      for (size_t i = 0; i < src.size() && !m_failed; ++i) Copy(dst[i], src[i]);
    } else if constexpr (RecordField<T>) {
      DeepCopyVisitor inner(&src, &dst);
      dst.VisitFields(inner);
      if (!inner.ok()) m_failed = true;
    }
    // References, resources and anything else stay as the destination has them.
    return !m_failed;
  }

 private:
  template <class T>
  void Field(T& dst) {
    if (m_failed) return;
    const T& src = *reinterpret_cast<const T*>(m_src + (reinterpret_cast<char*>(&dst) - m_dst));
    Copy(dst, src);
  }
  const char* m_src;
  char* m_dst;
  bool m_failed = false;
};

// Copies src into the existing dst of the same type by the deep-copy rule; false when an
// array of dst is too short (fields before it stay copied).
template <class T>
bool DeepCopyFields(T& dst, const T& src) {
  if (&dst == &src) return true;
  DeepCopyVisitor v(&src, &dst);
  dst.VisitFields(v);
  return v.ok();
}

// Debug dumps: "name = value" lines.
class DumpVisitor : public FieldVisitor {
 public:
  DumpVisitor() : FieldVisitor(Kind::Dump) {}
  template <class T>
  void config(const char* name, T& f) {
    Field(name, f);
  }
  template <class T>
  void state(const char* name, T& f) {
    Field(name, f);
  }
  const std::string& text() const { return m_text; }

 private:
  template <class T>
  void Field(const char* name, T& f) {
    m_text.append(m_indent, ' ').append(name).append(" = ");
    Value(f);
    m_text.push_back('\n');
  }
  template <class T>
  void Value(T& f);
  void Number(double v);
  void Floats(const float* v, int n);
  std::string m_text;
  int m_indent = 0;
};

// The scene loader's source of values (implemented over JSON in scene_loader.cpp), so that
// behaviour headers need not see the JSON library. Errors are thrown as SceneError.
class SceneValueSource {
 public:
  virtual ~SceneValueSource() = default;
  // Enters the named member of the current object when present (and marks it used).
  virtual bool EnterMember(const char* name) = 0;
  virtual void Leave() = 0;
  // Arrays: the element count of the current value (which must be an array).
  virtual size_t ArraySize() = 0;
  virtual void EnterElement(size_t i) = 0;
  // Records: the current value must be an object; EndObject reports members nobody used.
  virtual void BeginObject() = 0;
  virtual void EndObject() = 0;
  virtual bool ReadBool() = 0;
  virtual double ReadNumber(bool integer) = 0;
  virtual std::string ReadString() = 0;
  virtual void ReadFloats(float* out, int count) = 0;
  virtual int64_t ReadEnum(const char* const* names, const int64_t* values, size_t count) = 0;
  // "@/path" or "@/path#Type[i]": resolved once every node exists; resolve gets the object and
  // returns false when it has the wrong type.
  virtual void ReadReference(const char* expected, std::function<bool(Object*)> resolve,
                             bool wantNode) = 0;
  // "res:Materials/Chalk": the path after "res:"; empty for null.
  virtual std::string ReadResourcePath() = 0;
  // A handler's argument: an integer, a string or null.
  virtual void ReadArgument(HandlerArg& out) = 0;
  // Runs the check once every reference of the file is resolved; a non-empty result fails the
  // load at the current value's place, as what was expected.
  virtual void CheckAfterResolve(std::function<std::string()> check) = 0;
  [[noreturn]] virtual void Fail(const std::string& expected) = 0;
};

class SceneReadVisitor : public FieldVisitor {
 public:
  explicit SceneReadVisitor(SceneValueSource& source)
      : FieldVisitor(Kind::SceneRead), m_source(source) {}
  template <class T>
  void config(const char* name, T& f) {
    if (!m_source.EnterMember(name)) return;
    Read(f);
    m_source.Leave();
  }
  template <class T>
  void state(const char*, T&) {}

  template <class T>
  void Read(T& f);

 private:
  SceneValueSource& m_source;
};

template <class T>
void DispatchFields(T& obj, FieldVisitor& v) {
  switch (v.kind()) {
    case FieldVisitor::Kind::SceneRead:
      obj.VisitFields(static_cast<SceneReadVisitor&>(v));
      break;
    case FieldVisitor::Kind::CopyConfig:
      obj.VisitFields(static_cast<CopyConfigVisitor&>(v));
      break;
    case FieldVisitor::Kind::DeepCopy:
      obj.VisitFields(static_cast<DeepCopyVisitor&>(v));
      break;
    case FieldVisitor::Kind::Remap:
      obj.VisitFields(static_cast<RemapVisitor&>(v));
      break;
    case FieldVisitor::Kind::Dump:
      obj.VisitFields(static_cast<DumpVisitor&>(v));
      break;
  }
}

// ---- Handlers ----

template <class T>
class HandlerFinder {
 public:
  HandlerFinder(T& obj, std::string_view name) : m_obj(obj), m_name(name) {}
  void handler(const char* name, void (T::*fn)()) {
    if (m_name == name)
      found = [r = Ref<T>(&m_obj), fn](const HandlerArg&) {
        if (T* t = r.get()) (t->*fn)();
      };
  }
  void handler(const char* name, void (T::*fn)(int)) {
    if (m_name == name)
      found = [r = Ref<T>(&m_obj), fn](const HandlerArg& a) {
        if (T* t = r.get()) (t->*fn)(a.intValue);
      };
  }
  void handler(const char* name, void (T::*fn)(const std::string&)) {
    if (m_name == name)
      found = [r = Ref<T>(&m_obj), fn](const HandlerArg& a) {
        if (T* t = r.get()) (t->*fn)(a.stringValue);
      };
  }
  HandlerFn found;

 private:
  T& m_obj;
  std::string_view m_name;
};

template <class T>
HandlerFn FindHandlerIn(T& obj, std::string_view name) {
  if constexpr (requires(T & t, HandlerFinder<T> & f) { t.VisitHandlers(f); }) {
    HandlerFinder<T> finder(obj, name);
    obj.VisitHandlers(finder);
    return finder.found;
  } else {
    (void)obj;
    (void)name;
    return {};
  }
}

// ---- Template bodies ----

template <class T>
void DumpVisitor::Value(T& f) {
  if constexpr (std::is_same_v<T, bool>) {
    m_text.append(f ? "true" : "false");
  } else if constexpr (std::is_enum_v<T>) {
    const char* n = EnumToName(f);
    if (n)
      m_text.append(n);
    else
      Number(double(static_cast<std::underlying_type_t<T>>(f)));
  } else if constexpr (std::is_arithmetic_v<T>) {
    Number(double(f));
  } else if constexpr (std::is_same_v<T, std::string>) {
    m_text.append("\"").append(f).append("\"");
  } else if constexpr (std::is_same_v<T, Vec2>) {
    Floats(&f.x, 2);
  } else if constexpr (std::is_same_v<T, Vec3>) {
    Floats(&f.x, 3);
  } else if constexpr (std::is_same_v<T, Rgba>) {
    Floats(&f.r, 4);
  } else if constexpr (std::is_same_v<T, Quat>) {
    Floats(&f.x, 4);
  } else if constexpr (std::is_same_v<T, RectF>) {
    Floats(&f.x, 4);
  } else if constexpr (IsRef<T>::value) {
    if (f.get())
      m_text.append("@ref");
    else
      m_text.append("none");
  } else if constexpr (IsStdVector<T>::value || IsStdArray<T>::value) {
    m_text.append("[");
    for (size_t i = 0; i < f.size(); ++i) {
      if (i) m_text.append(", ");
      Value(f[i]);
    }
    m_text.append("]");
  } else if constexpr (RecordField<T>) {
    m_text.append("{\n");
    m_indent += 2;
    f.VisitFields(*this);
    m_indent -= 2;
    m_text.append(m_indent, ' ').append("}");
  } else {
    m_text.append("...");
  }
}

template <class T>
void SceneReadVisitor::Read(T& f) {
  SceneValueSource& s = m_source;
  if constexpr (std::is_same_v<T, bool>) {
    f = s.ReadBool();
  } else if constexpr (std::is_enum_v<T>) {
    if constexpr (NamedEnum<T>) {
      auto names = EnumNamesOf(static_cast<const T*>(nullptr));
      const char* ns[64];
      int64_t vs[64];
      size_t n = std::min<size_t>(names.size(), 64);
      for (size_t i = 0; i < n; ++i) {
        ns[i] = names[i].name;
        vs[i] = int64_t(names[i].value);
      }
      f = static_cast<T>(s.ReadEnum(ns, vs, n));
    } else {
      f = static_cast<T>(int64_t(s.ReadNumber(true)));
    }
  } else if constexpr (std::is_integral_v<T>) {
    f = static_cast<T>(s.ReadNumber(true));
  } else if constexpr (std::is_floating_point_v<T>) {
    f = static_cast<T>(s.ReadNumber(false));
  } else if constexpr (std::is_same_v<T, std::string>) {
    f = s.ReadString();
  } else if constexpr (std::is_same_v<T, Vec2>) {
    s.ReadFloats(&f.x, 2);
  } else if constexpr (std::is_same_v<T, Vec3>) {
    s.ReadFloats(&f.x, 3);
  } else if constexpr (std::is_same_v<T, Rgba>) {
    s.ReadFloats(&f.r, 4);
  } else if constexpr (std::is_same_v<T, Quat>) {
    float deg;
    s.ReadFloats(&deg, 1);
    f = Quat::AboutZ(deg);
  } else if constexpr (std::is_same_v<T, RectF>) {
    s.ReadFloats(&f.x, 4);
  } else if constexpr (std::is_same_v<T, HandlerArg>) {
    s.ReadArgument(f);
  } else if constexpr (IsRef<T>::value) {
    using Target = typename T::element_type;
    T* slot = &f;
    s.ReadReference(
        std::is_same_v<Target, class Node> ? "a node reference \"@/path\""
                                           : "a behaviour reference \"@/path#Type\"",
        [slot](Object* o) {
          auto* t = dynamic_cast<Target*>(o);
          if (!t) return false;
          *slot = T(t);
          return true;
        },
        std::is_same_v<Target, class Node>);
  } else if constexpr (ResourceField<T>) {
    std::string path = s.ReadResourcePath();
    if (path.empty()) {
      f = nullptr;  // null in the file: explicitly none
    } else {
      f = IsSharedPtr<T>::element::LoadResource(path);
      if (!f) s.Fail("an existing resource (\"res:" + path + "\" was not found)");
    }
  } else if constexpr (IsStdVector<T>::value) {
    size_t n = s.ArraySize();
    f.clear();
    f.resize(n);
    for (size_t i = 0; i < n; ++i) {
      s.EnterElement(i);
      Read(f[i]);
      s.Leave();
    }
  } else if constexpr (IsStdArray<T>::value) {
    size_t n = s.ArraySize();
    if (n > f.size()) s.Fail("an array of at most " + std::to_string(f.size()) + " elements");
    for (size_t i = 0; i < n; ++i) {
      s.EnterElement(i);
      Read(f[i]);
      s.Leave();
    }
  } else if constexpr (requires(T & t) { t.persistentCalls(); }) {
    // A control's event: its persistent calls as a plain array.
    Read(f.persistentCalls());
  } else if constexpr (RecordField<T>) {
    s.BeginObject();
    f.VisitFields(*this);
    s.EndObject();
    // Records that can only be judged with their references resolved (a handler binding).
    if constexpr (requires { f.CheckLoaded(); }) {
      T* record = &f;
      s.CheckAfterResolve([record] { return record->CheckLoaded(); });
    }
  } else {
    static_assert(sizeof(T) == 0, "this field type cannot be read from scene files");
  }
}

}  // namespace tl
