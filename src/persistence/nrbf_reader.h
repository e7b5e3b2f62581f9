#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "persistence/nrbf.h"

namespace tl::nrbf {

// One member value or array element: null, a primitive held as its raw little-endian bits, or
// a reference to an object of the message by id.
struct Value {
  enum class Kind : uint8_t { Null, Primitive, Reference };
  Kind kind = Kind::Null;
  PrimitiveType type = PrimitiveType::None;
  int32_t ref = 0;
  uint64_t bits = 0;

  bool isNull() const { return kind == Kind::Null; }
  bool is(PrimitiveType t) const { return kind == Kind::Primitive && type == t; }
  int32_t asInt32() const { return int32_t(uint32_t(bits)); }
  bool asBoolean() const { return bits != 0; }
};

// The declared type of a member or of an array's elements.
struct TypeInfo {
  BinaryType binaryType = BinaryType::Object;
  PrimitiveType primitive = PrimitiveType::None;  // Primitive and PrimitiveArray
  std::string className;                          // SystemClass and Class
  int32_t libraryId = 0;                          // Class
};

// A class record's metadata. It belongs to the record that declared it: a later record reuses
// it by that record's id, whatever other records of the same class name declare.
struct ClassInfo {
  std::string name;
  bool system = false;    // a class of the runtime's core library
  int32_t libraryId = 0;  // for classes of other libraries
  bool hasTypes = false;
  std::vector<std::string> memberNames;
  std::vector<TypeInfo> memberTypes;  // empty when the record had no type information
};

struct Object {
  enum class Kind : uint8_t { Class, String, Array };
  Kind kind = Kind::Class;
  int32_t id = 0;
  size_t offset = 0;                     // where the record starts in the input
  const ClassInfo* classInfo = nullptr;  // Class
  std::string text;                      // String
  TypeInfo elementType;                  // Array
  std::vector<int32_t> lengths;          // Array: one length per dimension
  std::vector<Value> values;             // Class members in declared order, or array elements

  // The value of the named member, or null when the class has no such member.
  const Value* Member(std::string_view name) const;
};

// One message: its objects by id, its libraries and its root.
class Message {
 public:
  int32_t rootId = 0;

  const Object* Find(int32_t id) const;
  const Object* root() const { return Find(rootId); }
  // The library a class belongs to: the core library for system classes.
  std::string_view LibraryName(const ClassInfo& info) const;

 private:
  friend class Reader;
  std::deque<Object> m_objects;
  std::unordered_map<int32_t, Object*> m_byId;
  std::vector<std::unique_ptr<ClassInfo>> m_classInfos;
  std::unordered_map<int32_t, const ClassInfo*> m_metadataById;
  std::unordered_map<int32_t, std::string> m_libraries;
};

// Reads messages from bytes in memory. Throws Error on malformed or truncated input, naming
// the byte offset; lengths and counts are checked against the bytes left before anything is
// allocated for them, so no input makes it allocate without bound.
class Reader {
 public:
  explicit Reader(std::span<const uint8_t> bytes, size_t offset = 0);

  // Reads one message, from its header to its message end; the offset then points after it.
  Message ReadMessage();
  size_t offset() const { return m_pos; }

 private:
  struct NullRun {
    int32_t count = 0;
  };

  uint8_t ReadByte();
  int32_t ReadInt32();
  uint64_t ReadBits(int size);
  std::string ReadString();
  void Need(size_t count);
  [[noreturn]] void Fail(const std::string& what) const;
  [[noreturn]] void Fail(size_t at, const std::string& what) const;

  void ReadRecord(Message& m, RecordType type, size_t start);
  void ReadLibrary(Message& m);
  Object& NewObject(Message& m, int32_t id, Object::Kind kind, size_t start);
  TypeInfo ReadAdditionalInfo(BinaryType type);
  PrimitiveType ReadPrimitiveType(bool allowStringAndNull);
  Value ReadPrimitive(PrimitiveType type);
  void ReadClass(Message& m, RecordType type, size_t start);
  void ReadMembers(Message& m, Object& object);
  void ReadArray(Message& m, RecordType type, size_t start);
  void ReadElements(Message& m, Object& array, size_t count);
  // A member value or array element record; a null run only where allowNullRun.
  Value ReadValueRecord(Message& m, bool allowNullRun, NullRun* run);
  void Charge(size_t elements);

  std::span<const uint8_t> m_bytes;
  size_t m_pos;
  size_t m_budget = 0;  // array elements and members left to this message
  int m_depth = 0;
  std::vector<std::pair<int32_t, size_t>> m_pendingRefs;  // id and where it was referenced
};

}  // namespace tl::nrbf
