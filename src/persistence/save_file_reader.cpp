/*
 * Turns the binary messages of a save file into save records. Each message is parsed into a graph
 * of objects, its root is checked for the expected class, and a Mapper walks it while the record's
 * VisitFields picks the overload that checks and converts each member. The version message has to
 * be read before the data message, because m_reader only moves forward from one to the next.
 * ReadAll keeps that order and lets the version choose between the current layout and an older
 * one, which is mapped with a binder and then converted.
 */
#include "persistence/save_file_reader.h"

#include <string>
#include <string_view>

#include "persistence/save_fields.h"

namespace tl {

namespace {

using nrbf::Error;
using nrbf::Message;
using nrbf::Object;
using nrbf::PrimitiveType;
using nrbf::Value;

// A string shorter than the prefix compares unequal, since substr cuts its count to what is there.
bool StartsWith(std::string_view s, std::string_view prefix) {
  return s.substr(0, prefix.size()) == prefix;
}

// Only the part before the type arguments is compared, so the arguments and the library versions
// written inside them may differ between files.
constexpr std::string_view kListPrefix = "System.Collections.Generic.List`1";
constexpr std::string_view kDictionaryPrefix = "System.Collections.Generic.Dictionary`2";
constexpr std::string_view kKeyValuePairPrefix = "System.Collections.Generic.KeyValuePair`2";

// Maps the objects of one message onto records. Every step checks the class or type it
// expects, so the walk follows the records' shape and ends even on a graph with cycles.
class Mapper {
 public:
  // binder: the resolver of legacy records' types, or none; it outlives the mapper.
  explicit Mapper(const Message& m, const SaveDataDeserializationBinder* binder = nullptr)
      : m_message(m), m_binder(binder) {}

  // A record from the members of a class object, by name.
  template <class R>
  R ReadRecord(const Object& o) const {
    R record;
    // The visitor finds members by name, so their order in the file does not matter. AfterRead
    // runs once all of them have been visited and can rely on the whole record.
    Members members{*this, o};
    record.VisitFields(members);
    save_fields::AfterRead(record);
    return record;
  }

  // The offset goes into the error both as a value and in the text. Callers pass the object
  // nearest to the fault that they can name, often the owner of a bad member.
  [[noreturn]] void Fail(const Object& at, const std::string& what) const {
    throw Error(Error::Kind::Format, at.offset,
                what + " (record at byte " + std::to_string(at.offset) + ")");
  }

  std::string Where(const Object& o, std::string_view member) const {
    std::string s = "member '";
    s += member;
    s += "' of ";
    s += o.classInfo ? o.classInfo->name : "an array";
    return s;
  }

  template <class R>
  const Object& Root() const {
    // The reference leads into the message, so the message must outlive every use of it. The kind
    // is tested before classInfo is read, here and in the other class checks.
    const Object& root = *m_message.root();
    if (root.kind != Object::Kind::Class || !save_fields::IsClassOf<R>(root.classInfo->name))
      Fail(root, "the root object is not a " + std::string(R::kClassName));
    return root;
  }

 private:
  // The visitor that reads each member a record declares.
  struct Members {
    const Mapper& map;
    const Object& o;
    // field and list stay apart because the C++ types look alike: an optional vector of integers
    // under field is a plain array in the file, while one under list is a generic list object with
    // its own items array.
    template <class T>
    void field(const char* name, T& f) {
      map.Field(o, name, f);
    }
    template <class T>
    void list(const char* name, T& f) {
      map.List(o, name, f);
    }
  };

  // Cuts the arity off a generic name for messages: "Name`2" becomes "Name", and a name without a
  // backtick stays whole.
  static std::string DisplayName(std::string_view className) {
    return std::string(className.substr(0, className.find('`')));
  }

  // Gives null for a null value and fails for a primitive one. Callers deal with a missing member
  // before they come here, since that case keeps the default.
  const Object* Deref(const Value& v, const Object& owner, std::string_view member) const {
    if (v.isNull()) return nullptr;
    if (v.kind != Value::Kind::Reference) Fail(owner, Where(owner, member) + " is not an object");
    return m_message.Find(v.ref);
  }

  void Field(const Object& o, std::string_view name, bool& out) const {
    if (const Value* v = o.Member(name)) {
      if (!v->is(PrimitiveType::Boolean)) Fail(o, Where(o, name) + " is not a Boolean");
      out = v->asBoolean();
    }
  }

  void Field(const Object& o, std::string_view name, int32_t& out) const {
    if (const Value* v = o.Member(name)) {
      // The stored type must match exactly; no other integer width is converted.
      if (!v->is(PrimitiveType::Int32)) Fail(o, Where(o, name) + " is not an Int32");
      out = v->asInt32();
    }
  }

  void Field(const Object& o, std::string_view name, DateTime& out) const {
    if (const Value* v = o.Member(name)) {
      if (!v->is(PrimitiveType::DateTime)) Fail(o, Where(o, name) + " is not a DateTime");
      // One 64-bit value carries both parts: the mask keeps the ticks and the shift leaves the
      // kind. Kind 0 is Unspecified, 1 is Utc and the rest count as Local, as .NET also marks
      // ambiguous daylight-saving times with a local kind of 3.
      int64_t ticks = int64_t(v->bits & nrbf::kDateTimeTicksMask);
      int kind = int(v->bits >> nrbf::kDateTimeKindShift);
      out = DateTime(ticks, kind == 0   ? DateTimeKind::Unspecified
                            : kind == 1 ? DateTimeKind::Utc
                                        : DateTimeKind::Local);
    }
  }

  // A null string comes back as nullopt and an empty one as empty text, so each caller can decide
  // whether the two differ.
  NullableString StringOf(const Value& v, const Object& owner, std::string_view name) const {
    const Object* s = Deref(v, owner, name);
    if (!s) return std::nullopt;
    if (s->kind != Object::Kind::String) Fail(owner, Where(owner, name) + " is not a string");
    return s->text;
  }

  void Field(const Object& o, std::string_view name, NullableString& out) const {
    if (const Value* v = o.Member(name)) out = StringOf(*v, o, name);
  }

  // The object a member refers to. None where the member is missing (out is kept) or null
  // (out is emptied).
  template <class T>
  const Object* Target(const Object& o, std::string_view name, std::optional<T>& out) const {
    const Value* v = o.Member(name);
    if (!v) return nullptr;
    const Object* target = Deref(*v, o, name);
    // The null return covers both cases, so callers can simply stop: out is already as it should
    // be.
    if (!target) out.reset();
    return target;
  }

  const Object& Array(const Object& a, const Object& owner, std::string_view name) const {
    // Arrays of more than one dimension are refused, because the callers walk values as one flat
    // row.
    if (a.kind != Object::Kind::Array || a.lengths.size() != 1)
      Fail(owner, Where(owner, name) + " is not an array");
    return a;
  }

  // The count must not pass a.values.size(). The array member passes that very size, and ListItems
  // has checked the one it gives.
  std::vector<int32_t> Int32Elements(const Object& a, size_t count, const Object& owner,
                                     std::string_view name) const {
    std::vector<int32_t> out;
    out.reserve(count);
    for (size_t i = 0; i < count; ++i) {
      if (!a.values[i].is(PrimitiveType::Int32))
        Fail(owner, Where(owner, name) + " holds something other than Int32");
      out.push_back(a.values[i].asInt32());
    }
    return out;
  }

  void Field(const Object& o, std::string_view name,
             std::optional<std::vector<int32_t>>& out) const {
    const Object* a = Target(o, name, out);
    if (!a) return;
    const Object& array = Array(*a, o, name);
    out = Int32Elements(array, array.values.size(), o, name);
  }

  // A generic list: its items array and the used count.
  const Object& ListItems(const Object& list, const Object& owner, std::string_view name,
                          size_t* size) const {
    if (list.kind != Object::Kind::Class || !StartsWith(list.classInfo->name, kListPrefix))
      Fail(owner, Where(owner, name) + " is not a list");
    const Value* itemsValue = list.Member("_items");
    const Value* sizeValue = list.Member("_size");
    if (!itemsValue || !sizeValue || !sizeValue->is(PrimitiveType::Int32))
      Fail(list, "a list without its items or size");
    const Object* items = Deref(*itemsValue, list, "_items");
    int32_t n = sizeValue->asInt32();
    if (!items) {
      if (n != 0) Fail(list, "a list whose size passes its items");
      *size = 0;
      // Returning the list itself marks a list without an items array. Its size is 0, so no
      // element is looked up in it.
      return list;
    }
    const Object& array = Array(*items, list, "_items");
    // The items array may be longer than the list, as .NET lists grow ahead of need: with 4 items
    // and a _size of 3 the last one is spare and is not read. A _size of 5 or -1 fails.
    if (n < 0 || size_t(n) > array.values.size()) Fail(list, "a list whose size passes its items");
    *size = size_t(n);
    return array;
  }

  std::vector<std::string> StringListOf(const Object& list, const Object& owner,
                                        std::string_view name) const {
    size_t n = 0;
    const Object& items = ListItems(list, owner, name, &n);
    std::vector<std::string> out;
    out.reserve(n);
    for (size_t i = 0; i < n; ++i) {
      // A null entry reads as an empty id rather than failing the whole file.
      NullableString s = StringOf(items.values[i], list, "_items");
      out.push_back(s ? std::move(*s) : std::string());
    }
    return out;
  }

  std::vector<int32_t> Int32ListOf(const Object& list, const Object& owner,
                                   std::string_view name) const {
    size_t n = 0;
    const Object& items = ListItems(list, owner, name, &n);
    // The mark ListItems returns when there is no items array.
    if (&items == &list) return {};
    return Int32Elements(items, n, list, "_items");
  }

  void List(const Object& o, std::string_view name,
            std::optional<std::vector<std::string>>& out) const {
    if (const Object* list = Target(o, name, out)) out = StringListOf(*list, o, name);
  }

  // Lists that cannot be null: a null one holds nothing.
  void List(const Object& o, std::string_view name, std::vector<std::string>& out) const {
    // A missing member keeps the record's default, while a null list replaces it with an empty
    // one.
    if (const Value* v = o.Member(name)) {
      const Object* list = Deref(*v, o, name);
      out = list ? StringListOf(*list, o, name) : std::vector<std::string>();
    }
  }

  void List(const Object& o, std::string_view name, std::vector<int32_t>& out) const {
    if (const Value* v = o.Member(name)) {
      const Object* list = Deref(*v, o, name);
      out = list ? Int32ListOf(*list, o, name) : std::vector<int32_t>();
    }
  }

  // A member holding a record of the app's.
  template <save_fields::Record R>
  void Field(const Object& o, std::string_view name, std::optional<R>& out) const {
    const Object* d = Target(o, name, out);
    if (!d) return;
    // The class is checked before the record is read, so each step into the graph matches one
    // declared record type.
    if (d->kind != Object::Kind::Class || !save_fields::IsClassOf<R>(d->classInfo->name))
      Fail(o, Where(o, name) + " is not a " + DisplayName(R::kClassName));
    out = ReadRecord<R>(*d);
  }

  // An array of record slots, each null or a record.
  template <save_fields::Record R>
  void Field(const Object& o, std::string_view name, std::vector<std::optional<R>>& out) const {
    const Value* v = o.Member(name);
    if (!v) return;
    // Cleared only after the missing case has returned: a missing member keeps the default slots,
    // and a null array leaves none.
    out.clear();
    const Object* a = Deref(*v, o, name);
    if (!a) return;
    const Object& array = Array(*a, o, name);
    out.reserve(array.values.size());
    for (const Value& element : array.values) {
      const Object* r = Deref(element, array, name);
      // A null element is allowed and becomes an empty slot, so positions survive: record, null,
      // record gives three slots with the middle one empty.
      if (r && (r->kind != Object::Kind::Class || !save_fields::IsClassOf<R>(r->classInfo->name)))
        Fail(array, Where(o, name) + " holds something other than a " + DisplayName(R::kClassName));
      out.push_back(r ? std::optional<R>(ReadRecord<R>(*r)) : std::nullopt);
    }
  }

  // A stored standard dictionary of glyph scores. Read through the binder it becomes a
  // NoExceptionDictionary, whose rebuild keeps what it could add; read plainly, a table that
  // cannot be rebuilt fails the file as the standard table would.
  void Field(const Object& o, std::string_view name,
             std::optional<NoExceptionDictionary<std::string, int32_t>>& out) const {
    const SaveDataDeserializationBinder* binder = m_binder;
    const Object* d = Target(o, name, out);
    if (!d) return;
    if (d->kind != Object::Kind::Class || !StartsWith(d->classInfo->name, kDictionaryPrefix))
      Fail(o, Where(o, name) + " is not a dictionary");
    std::string_view library = m_message.LibraryName(*d->classInfo);
    // Tolerance needs both a binder and its answer that this class maps to the replacement.
    // Mappers made without a binder, as for the current layout, are strict.
    bool tolerant = binder && StartsWith(binder->BindToType(d->classInfo->name, library),
                                         SaveDataDeserializationBinder::kReplacement);
    using Stored = std::pair<std::optional<std::string>, std::optional<int32_t>>;
    std::vector<Stored> stored;
    bool complete = CollectPairs(*d, stored);
    if (!complete && !tolerant) Fail(*d, "the glyph-score table cannot be rebuilt");
    NoExceptionDictionary<std::string, int32_t> table;
    // In a tolerant read that stopped early, stored holds the pairs met before the bad one and
    // then a pair with neither key nor value.
    table.OnDeserialization(stored);
    // Fewer entries than pairs means some pair did not get its own entry. Three pairs with two
    // distinct keys give at most two entries, which fails a strict read.
    if (!tolerant && table.size() != stored.size())
      Fail(*d, "the glyph-score table cannot be rebuilt");
    out = std::move(table);
  }

  // The pairs as the standard table's rebuild meets them; false, with a last unusable pair,
  // where the rebuild would fail.
  bool CollectPairs(
      const Object& d,
      std::vector<std::pair<std::optional<std::string>, std::optional<int32_t>>>& stored) const {
    // The size is looked at before the pairs, so with 0 they are ignored even if present, and the
    // result is a complete, empty table.
    const Value* hashSize = d.Member("HashSize");
    if (!hashSize || !hashSize->is(PrimitiveType::Int32)) return Unusable(stored);
    if (hashSize->asInt32() == 0) return true;  // the runtime rebuilds nothing then
    const Value* pairsValue = d.Member("KeyValuePairs");
    if (!pairsValue || pairsValue->kind != Value::Kind::Reference) return Unusable(stored);
    const Object& pairs = *m_message.Find(pairsValue->ref);
    if (pairs.kind != Object::Kind::Array || pairs.lengths.size() != 1) return Unusable(stored);
    for (const Value& element : pairs.values) {
      // A bad element is not passed to Deref, which would throw. Returning false leaves the choice
      // between failing and keeping the earlier pairs to the caller.
      const Object* pair =
          element.kind == Value::Kind::Reference ? m_message.Find(element.ref) : nullptr;
      if (!pair || pair->kind != Object::Kind::Class ||
          !StartsWith(pair->classInfo->name, kKeyValuePairPrefix))
        return Unusable(stored);
      const Value* key = pair->Member("key");
      const Value* value = pair->Member("value");
      const Object* keyObject =
          key && key->kind == Value::Kind::Reference ? m_message.Find(key->ref) : nullptr;
      if (!keyObject || keyObject->kind != Object::Kind::String || !value ||
          !value->is(PrimitiveType::Int32))
        return Unusable(stored);
      stored.emplace_back(keyObject->text, value->asInt32());
    }
    return true;
  }

  // Pairs already collected stay in front of the added one, and the result is always false so that
  // callers can return it directly.
  static bool Unusable(
      std::vector<std::pair<std::optional<std::string>, std::optional<int32_t>>>& stored) {
    stored.emplace_back(std::nullopt, std::nullopt);
    return false;
  }

  // Both are borrowed: the message and any binder must live as long as the mapper.
  const Message& m_message;
  const SaveDataDeserializationBinder* m_binder;
};

}  // namespace

SaveDataVersion SaveFileReader::ReadVersion() {
  Message m = m_reader.ReadMessage();
  Mapper map(m);
  const Object& root = map.Root<SaveDataVersion>();
  const Value* v = root.Member("version");
  // The member is fetched directly rather than through ReadRecord, which would accept a file
  // without it and report the default version.
  if (!v || !v->is(PrimitiveType::Int32)) map.Fail(root, "the version record holds no version");
  SaveDataVersion version;
  version.version = v->asInt32();
  return version;
}

SaveData6 SaveFileReader::ReadSaveData6() {
  Message m = m_reader.ReadMessage();
  Mapper map(m);
  // The record is returned by value, so it does not depend on the message, which ends with this
  // call.
  return map.ReadRecord<SaveData6>(map.Root<SaveData6>());
}

SaveData SaveFileReader::ReadSaveData() {
  Message m = m_reader.ReadMessage();
  // The root belongs to m and not to the temporary Mapper, so it can still be used below.
  const Object& root = Mapper(m).Root<SaveData>();
  // The binder needs the library that the root's class names, so the root has to be found first.
  // The second Mapper then reads the same message with it.
  SaveDataDeserializationBinder binder(std::string(m.LibraryName(*root.classInfo)));
  return Mapper(m, &binder).ReadRecord<SaveData>(root);
}

SaveData6 SaveFileReader::ReadAll(std::span<const uint8_t> bytes, int* version) {
  SaveFileReader reader(bytes);
  SaveDataVersion v = reader.ReadVersion();
  // Set before the data message is read, so the caller learns the version even when that read
  // throws.
  if (version) *version = v.version;
  // Any version but the current one takes the older path, where the root's class is still checked.
  if (v.version == SaveData6::GetVersion()) return reader.ReadSaveData6();
  SaveData6 data;
  data.SetFrom(reader.ReadSaveData());
  return data;
}

}  // namespace tl
