#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "persistence/nrbf.h"
#include "platform/date_time.h"

namespace tl::nrbf {

// A member of a class record as declared in its metadata.
struct MemberDecl {
  std::string_view name;
  BinaryType type = BinaryType::Primitive;
  PrimitiveType primitive = PrimitiveType::None;  // Primitive and PrimitiveArray
  std::string_view className;                     // SystemClass and Class
  int32_t libraryId = 0;                          // Class

  constexpr MemberDecl() = default;
  constexpr MemberDecl(std::string_view n, BinaryType t, PrimitiveType p = PrimitiveType::None,
                       std::string_view c = {})
      : name(n), type(t), primitive(p), className(c) {}
};

// Appends records to a byte buffer, field by field as the format lays them out.
class Writer {
 public:
  explicit Writer(std::vector<uint8_t>& out) : m_out(out) {}

  void Header(int32_t rootId);
  void Library(int32_t id, std::string_view name);
  // A class record with its full metadata; libraryId < 0 makes it a system class.
  void ClassWithMembersAndTypes(int32_t id, std::string_view name,
                                std::span<const MemberDecl> members, int32_t libraryId);
  void ClassWithId(int32_t id, int32_t metadataId);
  void StringObject(int32_t id, std::string_view text);
  void Reference(int32_t id);
  // A run of nulls in the shortest record the format has for it.
  void Nulls(int32_t count);
  void Int32(int32_t v);
  void Boolean(bool v);
  void DateTimeValue(DateTime v);
  void ArraySinglePrimitiveInt32(int32_t id, std::span<const int32_t> values);
  void ArraySingleString(int32_t id, int32_t length);
  void BinaryArrayOfClass(int32_t id, int32_t length, std::string_view className,
                          int32_t libraryId);
  void MessageEnd();

 private:
  void Byte(uint8_t b) { m_out.push_back(b); }
  void LengthPrefixed(std::string_view text);
  std::vector<uint8_t>& m_out;
};

// Hands out object ids as the runtime's serializer does, so files match its layout: every
// lookup takes the next number, also for an object already known (which keeps its first id),
// unless it repeats the lookup just before. Objects are keyed by identity, strings by value.
class IdGenerator {
 public:
  IdGenerator();
  int32_t ObjectId(const void* object, int tag, bool* isNew);
  int32_t StringId(std::string_view text, bool* isNew);

 private:
  // One open-addressing table for objects and strings, so a message costs a single
  // allocation however many objects it holds.
  struct Slot {
    uint64_t hash = 0;
    std::string_view text;  // strings
    uint64_t key = 0;       // objects
    int32_t id = 0;         // 0: free
    bool isString = false;
  };
  int32_t Lookup(uint64_t hash, bool isString, uint64_t key, std::string_view text, bool* isNew);
  void Grow();

  int32_t m_next = 1;
  std::vector<Slot> m_slots;
  size_t m_used = 0;
  // The previous lookup, which the next may repeat without taking a number.
  int32_t m_previousId = 0;
  uint64_t m_previousHash = 0;
  bool m_previousIsString = false;
  uint64_t m_previousKey = 0;
  std::string_view m_previousText;
};

}  // namespace tl::nrbf
