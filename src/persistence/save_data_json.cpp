/*
 * Converts a save record to ordered JSON and back. Writing goes through the overloads of Value: a
 * record is visited by Writer, which stores Value of each member under its declared name, so
 * nested records, slots and lists recurse through the same set. Reading mirrors this with Fields,
 * the visitor that holds one JSON object and its path and hands a longer path to each nested read.
 * Both directions are driven by the record's own VisitFields, so they agree on member names.
 */
#include "persistence/save_data_json.h"

#include <stdexcept>
#include <string>

#include "persistence/save_fields.h"

namespace tl {

namespace {

using ojson = nlohmann::ordered_json;
using json = nlohmann::json;

// The DateTime reader in Fields compares against these same three names, so a change here has to
// be made there too.
const char* KindName(DateTimeKind kind) {
  switch (kind) {
    case DateTimeKind::Utc:
      return "Utc";
    case DateTimeKind::Local:
      return "Local";
    default:
      return "Unspecified";
  }
}

ojson Date(DateTime d) {
  ojson j;
  j["ticks"] = d.ticks;
  j["kind"] = KindName(d.kind);
  return j;
}

ojson Value(bool v) {
  return v;
}
ojson Value(int32_t v) {
  return v;
}
ojson Value(DateTime d) {
  return Date(d);
}
ojson Value(const std::string& s) {
  return s;
}
ojson Value(const std::vector<int32_t>& v) {
  return v;
}
ojson Value(const std::vector<std::string>& v) {
  return v;
}
// The optional overload below calls Value on records, so this one has to be declared before it to
// be found.
template <save_fields::Record R>
ojson Value(const R& record);
template <class T>
ojson Value(const std::optional<T>& v) {
  return v ? Value(*v) : ojson(nullptr);
}
template <class T>
ojson Value(const std::vector<std::optional<T>>& slots) {
  // Starting from an explicit array makes a vector without slots come out as [] rather than null.
  ojson array = ojson::array();
  for (const auto& slot : slots) array.push_back(Value(slot));
  return array;
}

// The visitor that writes each member a record declares.
struct Writer {
  ojson& j;
  template <class T>
  void field(const char* name, const T& f) {
    j[name] = Value(f);
  }
  template <class T>
  void list(const char* name, const T& f) {
    j[name] = Value(f);
  }
};

template <save_fields::Record R>
ojson Value(const R& record) {
  ojson j = ojson::object();
  Writer w{j};
  save_fields::VisitConst(record, w);
  return j;
}

// Reads members of a JSON object, each checked for its type, with errors naming the path.
class Fields {
 public:
  // Keeps a reference to the object, which must outlive this reader. Records and DateTimes both
  // pass through here, so either one given as a number or null fails at once.
  Fields(const json& object, std::string path) : m_object(object), m_path(std::move(path)) {
    if (!object.is_object()) Fail(m_path, "an object");
  }

  [[noreturn]] static void Fail(const std::string& path, const char* expected) {
    throw std::runtime_error(path + ": expected " + expected);
  }

  // Null means the member is absent. A member present as JSON null gives a pointer to that null
  // value, which is how a kept default differs from an emptied optional.
  const json* Get(const char* name) const {
    auto it = m_object.find(name);
    return it == m_object.end() ? nullptr : &*it;
  }
  std::string PathOf(const char* name) const { return m_path + "." + name; }

  template <class T>
  void field(const char* name, T& out) const {
    if (const json* v = Get(name)) Read(*v, PathOf(name), out);
  }
  template <class T>
  void list(const char* name, T& out) const {
    field(name, out);
  }

  // A record from a JSON object; members it lacks keep their defaults.
  template <save_fields::Record R>
  static void Read(const json& v, const std::string& path, R& out) {
    // The path grows on the way down: element 2 of an array member x of the top record is reported
    // as data.x[2].
    Fields f(v, path);
    out.VisitFields(f);
    save_fields::AfterRead(out);
  }

 private:
  static void Read(const json& v, const std::string& path, bool& out) {
    if (!v.is_boolean()) Fail(path, "true or false");
    out = v.get<bool>();
  }

  static void Read(const json& v, const std::string& path, int32_t& out) { out = Int32Of(v, path); }

  static void Read(const json& v, const std::string& path, NullableString& out) {
    if (v.is_null())
      out.reset();
    else if (v.is_string())
      out = v.get<std::string>();
    else
      Fail(path, "a string or null");
  }

  static void Read(const json& v, const std::string& path, std::vector<int32_t>& out) {
    out = Int32List(v, path);
  }

  static void Read(const json& v, const std::string& path, std::vector<std::string>& out) {
    out = StringList(v, path);
  }

  template <class T>
  static void Read(const json& v, const std::string& path, std::optional<T>& out) {
    if (v.is_null()) {
      out.reset();
      return;
    }
    // A fresh value is filled, so members the JSON lacks get T's defaults and not what out held
    // before.
    T value{};
    Read(v, path, value);
    out = std::move(value);
  }

  template <class T>
  static void Read(const json& v, const std::string& path, std::vector<std::optional<T>>& out) {
    if (!v.is_array()) Fail(path, "an array");
    // The array's length replaces whatever number of slots the record started with.
    out.assign(v.size(), std::nullopt);
    for (size_t i = 0; i < v.size(); ++i) Read(v[i], path + "[" + std::to_string(i) + "]", out[i]);
  }

  static int32_t Int32Of(const json& v, const std::string& path) {
    if (!v.is_number_integer()) Fail(path, "an integer");
    // The library keeps a parsed non-negative integer as unsigned and a negative one as signed, so
    // each is compared in its own type: 3000000000 fails the first test and -3000000000 the
    // second.
    if (v.is_number_unsigned() ? v.get<uint64_t>() > uint64_t(INT32_MAX)
                               : (v.get<int64_t>() < INT32_MIN || v.get<int64_t>() > INT32_MAX))
      Fail(path, "a 32-bit integer");
    return int32_t(v.get<int64_t>());
  }

  static void Read(const json& v, const std::string& path, DateTime& out) {
    Fields d(v, path);
    const json* ticks = d.Get("ticks");
    if (!ticks || !ticks->is_number_integer()) Fail(d.PathOf("ticks"), "an integer");
    // A count above INT64_MAX becomes -1 here, so the range check below refuses it instead of
    // seeing a wrapped number.
    int64_t t = ticks->is_number_unsigned() && ticks->get<uint64_t>() > uint64_t(INT64_MAX)
                    ? -1
                    : ticks->get<int64_t>();
    if (t < 0 || t > DateTime::kMaxTicks) Fail(d.PathOf("ticks"), "ticks within the calendar");
    DateTimeKind kind = DateTimeKind::Unspecified;
    if (const json* k = d.Get("kind")) {
      std::string s = k->is_string() ? k->get<std::string>() : "";
      if (s == "Utc")
        kind = DateTimeKind::Utc;
      else if (s == "Local")
        kind = DateTimeKind::Local;
      else if (s != "Unspecified")
        Fail(d.PathOf("kind"), "\"Unspecified\", \"Utc\" or \"Local\"");
    }
    out = DateTime(t, kind);
  }

  static std::vector<int32_t> Int32List(const json& v, const std::string& path) {
    if (!v.is_array()) Fail(path, "an array of integers");
    std::vector<int32_t> out;
    for (size_t i = 0; i < v.size(); ++i)
      out.push_back(Int32Of(v[i], path + "[" + std::to_string(i) + "]"));
    return out;
  }

  static std::vector<std::string> StringList(const json& v, const std::string& path) {
    if (!v.is_array()) Fail(path, "an array of strings");
    std::vector<std::string> out;
    for (size_t i = 0; i < v.size(); ++i) {
      if (!v[i].is_string()) Fail(path + "[" + std::to_string(i) + "]", "a string");
      out.push_back(v[i].get<std::string>());
    }
    return out;
  }

  const json& m_object;
  std::string m_path;
};

}  // namespace

ojson SaveDataJson::ToJson(const SaveData6& data) {
  return Value(data);
}

ojson SaveDataJson::ToJson(int version, const SaveData6& data) {
  ojson j;
  // Insertion order is output order in ordered_json, so the version comes first.
  j["version"] = version;
  j["data"] = ToJson(data);
  return j;
}

SaveData6 SaveDataJson::FromJson(const json& data) {
  SaveData6 d;
  Fields::Read(data, "data", d);
  return d;
}

}  // namespace tl
