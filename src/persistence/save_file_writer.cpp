/*
 * Writes the version record and the data record as two messages in a row, each by its own
 * MessageWriter. WriteRoot emits the header and the root, then Drain works through the queue:
 * writing an object emits its members, and each nested object met for the first time gets an id, a
 * reference in place and a queue entry. A record's VisitFields drives both its metadata and its
 * values, which keeps the two in the same order. Objects are known by address and Tag, so the data
 * must neither move nor change until the message ends.
 */
#include "persistence/save_file_writer.h"

#include <array>
#include <string>
#include <type_traits>

#include "persistence/nrbf_writer.h"
#include "persistence/save_fields.h"

namespace tl {

namespace {

using nrbf::BinaryType;
using nrbf::IdGenerator;
using nrbf::MemberDecl;
using nrbf::PrimitiveType;
using nrbf::Writer;

// A macro, since only adjacent string literals can be joined into the constexpr names below.
#define TL_CORE_LIBRARY \
  "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089"
constexpr std::string_view kStringListClass =
    "System.Collections.Generic.List`1[[System.String, " TL_CORE_LIBRARY "]]";
constexpr std::string_view kInt32ListClass =
    "System.Collections.Generic.List`1[[System.Int32, " TL_CORE_LIBRARY "]]";
#undef TL_CORE_LIBRARY

// Left undefined for other types, so a dictionary with an unlisted key or value type does not
// compile.
template <class T>
struct SystemName;
template <>
struct SystemName<std::string> {
  static constexpr std::string_view value = "System.String";
};
template <>
struct SystemName<int32_t> {
  static constexpr std::string_view value = "System.Int32";
};

// The class a record is written as: its name, with the arguments of a generic class.
template <class R>
struct ClassOf {
  static std::string_view Name() { return R::kClassName; }
};
template <class K, class V>
struct ClassOf<SerializableDictionary<K, V>> {
  static std::string_view Name() {
    // Each argument is a type name and its library in brackets, giving Name[[System.String,
    // library],[System.Int32, library]] for strings to integers. The string is static because
    // callers keep only a view of it.
    static const std::string name =
        std::string(SerializableDictionary<K, V>::kClassName) + "[[" +
        std::string(SystemName<K>::value) + ", " + std::string(nrbf::kCoreLibrary) + "],[" +
        std::string(SystemName<V>::value) + ", " + std::string(nrbf::kCoreLibrary) + "]]";
    return name;
  }
};
template <class R>
std::string_view ArrayClassName() {
  static const std::string name = std::string(ClassOf<R>::Name()) + "[]";
  return name;
}

template <class T>
const void* TypeKey() {
  // Each instantiation has its own static, so its address is a distinct key for each type without
  // runtime type information.
  static const char key = 0;
  return &key;
}

// What an object id stands for; with the address of what it is written from it keys the
// object.
enum Tag : int {
  // The address alone is not enough: a non-empty vector of strings is both a list, kStringList,
  // and that list's items array, kStringItems, and the two need separate ids.
  kRoot,
  kRecord,
  kRecordSlots,
  kInt32Array,
  kStringList,
  kInt32List,
  kStringItems,
  kInt32Items,
};

// The runtime's lists share one empty items array per element type.
const int kEmptyStringItems = 0;
// The addresses of these two constants matter, not their values: empty lists of one element type
// all lead to the same array object.
const int kEmptyInt32Items = 0;

template <class T>
using Element = typename save_fields::IsVector<T>::element;

// One message of the data record, visited breadth-first as the runtime does: an object's
// members are written with it; objects it refers to are queued and written after.
class MessageWriter {
 public:
  MessageWriter(std::vector<uint8_t>& out, std::string_view library)
      : m_w(out), m_library(library) {
    m_queue.reserve(64);
  }

  template <class R>
  void WriteRoot(const R& record) {
    bool isNew;
    // The root's id is drawn first because the header has to name it before any object is written.
    int32_t rootId = m_ids.ObjectId(&record, kRoot, &isNew);
    m_w.Header(rootId);
    WriteRecord<R>(rootId, &record);
    Drain();
    m_w.MessageEnd();
  }

 private:
  using WriteFn = void (MessageWriter::*)(int32_t id, const void* object);

  // A member's declaration in the class metadata, by its type.
  struct Declarations {
    std::array<MemberDecl, 16>& decls;
    size_t count = 0;  // at most decls.size()
    int32_t library;
    template <class T>
    void field(const char* name, const T&) {
      Add(FieldDecl<T>(name));
    }
    template <class T>
    void list(const char* name, const T&) {
      using List = typename save_fields::Unwrap<T>::type;
      // The type is SystemClass, so Add leaves the library id alone; it fills that in only for
      // Class members.
      Add({name, BinaryType::SystemClass, PrimitiveType::None,
           std::is_same_v<Element<List>, std::string> ? kStringListClass : kInt32ListClass});
    }
    void Add(MemberDecl d) {
      if (d.type == BinaryType::Class) d.libraryId = library;
      if (count < decls.size()) decls[count++] = d;
    }
    template <class T>
    static MemberDecl FieldDecl(const char* name) {
      // The order of the tests matters. A nullable string and an optional integer array are
      // optionals too, and the general optional branch further down would take them for records.
      if constexpr (std::is_same_v<T, bool>) {
        return {name, BinaryType::Primitive, PrimitiveType::Boolean};
      } else if constexpr (std::is_same_v<T, int32_t>) {
        return {name, BinaryType::Primitive, PrimitiveType::Int32};
      } else if constexpr (std::is_same_v<T, DateTime>) {
        return {name, BinaryType::Primitive, PrimitiveType::DateTime};
      } else if constexpr (std::is_same_v<T, NullableString>) {
        return {name, BinaryType::String};
      } else if constexpr (std::is_same_v<T, std::optional<std::vector<int32_t>>>) {
        return {name, BinaryType::PrimitiveArray, PrimitiveType::Int32};
      } else if constexpr (save_fields::IsOptional<T>::value) {
        using R = typename save_fields::IsOptional<T>::element;
        return {name, BinaryType::Class, PrimitiveType::None, ClassOf<R>::Name()};
      } else {
        using R = typename save_fields::IsOptional<Element<T>>::element;
        // What is left is a vector of optional records, declared as an array of that record's
        // class.
        return {name, BinaryType::Class, PrimitiveType::None, ArrayClassName<R>()};
      }
    }
  };

  // Writes each member's value; objects are queued.
  struct Values {
    // These overloads must agree with FieldDecl, since a reader decodes each value by the declared
    // type. Primitives go in place; records, arrays and lists leave a reference.
    MessageWriter& m;
    void field(const char*, bool v) { m.m_w.Boolean(v); }
    void field(const char*, int32_t v) { m.m_w.Int32(v); }
    void field(const char*, DateTime v) { m.m_w.DateTimeValue(v); }
    void field(const char*, const NullableString& v) { m.String(v); }
    void field(const char*, const std::optional<std::vector<int32_t>>& v) {
      if (v)
        m.Object(kInt32Array, &MessageWriter::WriteInt32Array, &*v);
      else
        m.m_w.Nulls(1);
    }
    template <save_fields::Record R>
    void field(const char*, const std::optional<R>& v) {
      if (v)
        m.Object(kRecord, &MessageWriter::WriteRecord<R>, &*v);
      else
        m.m_w.Nulls(1);
    }
    template <save_fields::Record R>
    void field(const char*, const std::vector<std::optional<R>>& v) {
      // A slot vector is never written as null: with no slots it becomes an array of length 0.
      m.Object(kRecordSlots, &MessageWriter::WriteSlots<R>, &v);
    }
    template <class T>
    void list(const char*, const std::optional<std::vector<T>>& v) {
      if (v)
        m.List(*v);
      else
        m.m_w.Nulls(1);
    }
    template <class T>
    void list(const char*, const std::vector<T>& v) {
      m.List(v);
    }
  };

  int32_t LibraryId() {
    // The library record has to come before the first class that names it, and 0 means it is not
    // yet written. The address of m_library serves only as a key for drawing an id.
    if (m_libraryId == 0) {
      bool isNew;
      m_libraryId = m_ids.ObjectId(&m_library, kRoot, &isNew);
      m_w.Library(m_libraryId, m_library);
    }
    return m_libraryId;
  }

  // The metadata id of a class already written in this message, or 0.
  int32_t& MetadataId(const void* classKey) {
    // Returns a reference so that the caller can store the id itself. An entry of 0 tells it that
    // the class is new and needs full metadata.
    for (size_t i = 0; i < m_classCount; ++i)
      if (m_classes[i].first == classKey) return m_classes[i].second;
    if (m_classCount == m_classes.size()) {
      // Set back on each call, because the previous caller stored its own id here.
      m_spare = 0;  // no room left to remember it: full metadata every time
      return m_spare;
    }
    m_classes[m_classCount] = {classKey, 0};
    return m_classes[m_classCount++].second;
  }

  template <class R>
  void WriteRecord(int32_t id, const void* object) {
    const R& record = *static_cast<const R*>(object);
    // Called before any part of the class record is written, as it may write the library record
    // itself.
    int32_t library = LibraryId();
    int32_t& metadataId = MetadataId(TypeKey<R>());
    if (metadataId) {
      m_w.ClassWithId(id, metadataId);
    } else {
      // Stores the id through the reference for later records. If the first record of a class has
      // id 5, one with id 9 is written as 9 and 5, followed by its values alone.
      metadataId = id;
      std::array<MemberDecl, 16> decls;
      Declarations d{decls, 0, library};
      save_fields::VisitConst(record, d);
      m_w.ClassWithMembersAndTypes(id, ClassOf<R>::Name(), std::span(decls.data(), d.count),
                                   library);
    }
    Values values{*this};
    save_fields::VisitConst(record, values);
  }

  template <class R>
  void WriteSlots(int32_t id, const void* object) {
    const auto& slots = *static_cast<const std::vector<std::optional<R>>*>(object);
    m_w.BinaryArrayOfClass(id, int32_t(slots.size()), R::kClassName, LibraryId());
    // Nulls are counted and written as one run before the next record: null, null, record, null
    // gives a run of 2, a reference and a run of 1.
    int32_t nulls = 0;
    for (const auto& r : slots) {
      if (!r) {
        ++nulls;
        continue;
      }
      m_w.Nulls(nulls);
      nulls = 0;
      Object(kRecord, &MessageWriter::WriteRecord<R>, &*r);
    }
    // Writes the run at the end, which no record follows.
    m_w.Nulls(nulls);
  }

  void Object(Tag tag, WriteFn write, const void* object) {
    bool isNew;
    int32_t id = m_ids.ObjectId(object, tag, &isNew);
    // Queued only at the first meeting, so an object reached twice is written once and referred to
    // twice.
    if (isNew) m_queue.push_back({write, object, id});
    m_w.Reference(id);
  }

  // Strings are not queued. The first use of a text is written in place and later ones refer to
  // it, and since the text is the key, equal strings at different addresses share one object.
  void String(std::string_view text) {
    bool isNew;
    int32_t id = m_ids.StringId(text, &isNew);
    if (isNew)
      m_w.StringObject(id, text);
    else
      m_w.Reference(id);
  }

  void String(const NullableString& text) {
    if (text)
      String(std::string_view(*text));
    else
      m_w.Nulls(1);
  }

  void List(const std::vector<std::string>& list) {
    Object(kStringList, &MessageWriter::WriteStringList, &list);
  }
  void List(const std::vector<int32_t>& list) {
    Object(kInt32List, &MessageWriter::WriteInt32List, &list);
  }

  // Works like WriteRecord, but the members come from a fixed table and no library record is
  // needed.
  void ListHeader(const void* classKey, int32_t id, std::string_view className,
                  std::span<const MemberDecl> members) {
    int32_t& metadataId = MetadataId(classKey);
    if (metadataId) {
      m_w.ClassWithId(id, metadataId);
      return;
    }
    metadataId = id;
    m_w.ClassWithMembersAndTypes(id, className, members, -1);
  }

  void WriteStringList(int32_t id, const void* object) {
    const auto& list = *static_cast<const std::vector<std::string>*>(object);
    static constexpr MemberDecl kMembers[] = {
        {"_items", BinaryType::StringArray},
        {"_size", BinaryType::Primitive, PrimitiveType::Int32},
        {"_version", BinaryType::Primitive, PrimitiveType::Int32},
    };
    ListHeader(TypeKey<std::vector<std::string>>(), id, kStringListClass, kMembers);
    // The items array is a separate object, queued under the list's own address with another tag.
    // The three values follow the order of kMembers.
    Object(kStringItems, &MessageWriter::WriteStringItems,
           list.empty() ? static_cast<const void*>(&kEmptyStringItems) : &list);
    // The items array is written without spare room, so its length equals _size: three strings
    // give 3 for both.
    m_w.Int32(int32_t(list.size()));
    m_w.Int32(int32_t(list.size()));  // one change per element added
  }

  void WriteInt32List(int32_t id, const void* object) {
    const auto& list = *static_cast<const std::vector<int32_t>*>(object);
    static constexpr MemberDecl kMembers[] = {
        {"_items", BinaryType::PrimitiveArray, PrimitiveType::Int32},
        {"_size", BinaryType::Primitive, PrimitiveType::Int32},
        {"_version", BinaryType::Primitive, PrimitiveType::Int32},
    };
    ListHeader(TypeKey<std::vector<int32_t>>(), id, kInt32ListClass, kMembers);
    Object(kInt32Items, &MessageWriter::WriteInt32Items,
           list.empty() ? static_cast<const void*>(&kEmptyInt32Items) : &list);
    m_w.Int32(int32_t(list.size()));
    m_w.Int32(int32_t(list.size()));
  }

  void WriteStringItems(int32_t id, const void* object) {
    // Compared before the cast, because this address belongs to an int and not to a vector.
    if (object == &kEmptyStringItems) {
      m_w.ArraySingleString(id, 0);
      return;
    }
    const auto& list = *static_cast<const std::vector<std::string>*>(object);
    m_w.ArraySingleString(id, int32_t(list.size()));
    for (const std::string& s : list) String(std::string_view(s));
  }

  void WriteInt32Items(int32_t id, const void* object) {
    if (object == &kEmptyInt32Items) {
      m_w.ArraySinglePrimitiveInt32(id, {});
      return;
    }
    // For a non-empty list the address is the vector itself, which is what the array writer
    // expects.
    WriteInt32Array(id, object);
  }

  void WriteInt32Array(int32_t id, const void* object) {
    // The cast holds because callers queue this only with the address of a vector of int32_t.
    m_w.ArraySinglePrimitiveInt32(id, *static_cast<const std::vector<int32_t>*>(object));
  }

  void Drain() {
    // Writing an object can add to the queue, so the size is read again on each pass and the entry
    // is copied out: growth may move the elements while its write runs.
    for (size_t next = 0; next < m_queue.size(); ++next) {
      Pending p = m_queue[next];
      (this->*p.write)(p.id, p.object);
    }
  }

  struct Pending {
    WriteFn write;
    const void* object;
    int32_t id;
  };

  Writer m_w;
  // Only a view, so the caller's text must last until the message is written.
  std::string_view m_library;
  IdGenerator m_ids;
  int32_t m_libraryId = 0;
  // Classes written in full so far, with the id of the record that carries their metadata.
  std::array<std::pair<const void*, int32_t>, 16> m_classes{};
  size_t m_classCount = 0;  // at most m_classes.size()
  int32_t m_spare = 0;
  std::vector<Pending> m_queue;  // written in order; nothing is taken off
};

}  // namespace

void SaveFileWriter::WriteVersionMessage(const SaveDataVersion& version,
                                         std::vector<uint8_t>& out) const {
  // A new writer for each message starts its ids and class table afresh, so every message carries
  // its own library and class metadata.
  MessageWriter(out, m_library).WriteRoot(version);
}

void SaveFileWriter::WriteDataMessage(const SaveData6& data, std::vector<uint8_t>& out) const {
  MessageWriter(out, m_library).WriteRoot(data);
}

void SaveFileWriter::Write(const SaveData6& data, std::vector<uint8_t>& out) const {
  SaveDataVersion version;
  // The number that SaveFileReader::ReadAll compares to choose the current layout. The version
  // message goes first because it is read first.
  version.version = SaveData6::GetVersion();
  WriteVersionMessage(version, out);
  WriteDataMessage(data, out);
}

}  // namespace tl
