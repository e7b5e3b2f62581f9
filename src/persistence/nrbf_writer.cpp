/*
 * Appends serialized records to the caller's buffer and hands out the object ids those records
 * carry. Writer checks no order, so the caller must supply it: Header first, MessageEnd last, and
 * a class's member values or an array's elements straight after the record that declares them.
 * IdGenerator works apart from Writer; its isNew result lets a caller choose between a full record
 * and a Reference to an id already written.
 */
#include "persistence/nrbf_writer.h"

#include <functional>

namespace tl::nrbf {

void Writer::Int32(int32_t v) {
  // Shifting an unsigned copy gives low byte first on any host: 258 becomes 02 01 00 00.
  auto u = uint32_t(v);
  for (int i = 0; i < 4; ++i) Byte(uint8_t(u >> (8 * i)));
}

void Writer::Boolean(bool v) {
  Byte(v ? 1 : 0);
}

void Writer::DateTimeValue(DateTime v) {
  // Out-of-range ticks would make the whole file unreadable; keep them in the calendar.
  int64_t ticks = v.ticks < 0 ? 0 : v.ticks > DateTime::kMaxTicks ? DateTime::kMaxTicks : v.ticks;
  uint64_t bits = uint64_t(ticks);
  // The clamp above also keeps a negative tick count from setting the kind's bits.
  bits |= uint64_t(v.kind) << kDateTimeKindShift;
  for (int i = 0; i < 8; ++i) Byte(uint8_t(bits >> (8 * i)));
}

void Writer::LengthPrefixed(std::string_view text) {
  auto length = uint32_t(text.size());
  // Seven bits per byte, low group first, high bit set while more follow: 300 bytes of text give
  // AC 02. The test at the end makes empty text still write one 0 byte.
  do {
    uint8_t b = length & 0x7F;
    length >>= 7;
    Byte(length ? b | 0x80 : b);
  } while (length);
  m_out.insert(m_out.end(), text.begin(), text.end());
}

void Writer::Header(int32_t rootId) {
  Byte(uint8_t(RecordType::SerializedStreamHeader));
  Int32(rootId);
  Int32(-1);
  Int32(1);
  Int32(0);
}

void Writer::Library(int32_t id, std::string_view name) {
  Byte(uint8_t(RecordType::BinaryLibrary));
  Int32(id);
  LengthPrefixed(name);
}

void Writer::ClassWithMembersAndTypes(int32_t id, std::string_view name,
                                      std::span<const MemberDecl> members, int32_t libraryId) {
  Byte(uint8_t(libraryId < 0 ? RecordType::SystemClassWithMembersAndTypes
                             : RecordType::ClassWithMembersAndTypes));
  Int32(id);
  LengthPrefixed(name);
  Int32(int32_t(members.size()));
  // Three separate passes, because the format groups all names, then all types, then the extra
  // type details; merging the loops would interleave them.
  for (const MemberDecl& m : members) LengthPrefixed(m.name);
  for (const MemberDecl& m : members) Byte(uint8_t(m.type));
  for (const MemberDecl& m : members) {
    switch (m.type) {
      case BinaryType::Primitive:
      case BinaryType::PrimitiveArray:
        Byte(uint8_t(m.primitive));
        break;
      case BinaryType::SystemClass:
        LengthPrefixed(m.className);
        break;
      case BinaryType::Class:
        LengthPrefixed(m.className);
        Int32(m.libraryId);
        break;
      default:
        break;
    }
  }
  if (libraryId >= 0) Int32(libraryId);
}

void Writer::ClassWithId(int32_t id, int32_t metadataId) {
  Byte(uint8_t(RecordType::ClassWithId));
  Int32(id);
  Int32(metadataId);
}

void Writer::StringObject(int32_t id, std::string_view text) {
  Byte(uint8_t(RecordType::BinaryObjectString));
  Int32(id);
  LengthPrefixed(text);
}

void Writer::Reference(int32_t id) {
  Byte(uint8_t(RecordType::MemberReference));
  Int32(id);
}

// One null takes 1 byte, 2 to 255 take 2 bytes, and 256 or more take 5; zero or less writes
// nothing.
void Writer::Nulls(int32_t count) {
  if (count <= 0) return;
  if (count == 1) {
    Byte(uint8_t(RecordType::ObjectNull));
  } else if (count < 256) {
    Byte(uint8_t(RecordType::ObjectNullMultiple256));
    Byte(uint8_t(count));
  } else {
    Byte(uint8_t(RecordType::ObjectNullMultiple));
    Int32(count);
  }
}

void Writer::ArraySinglePrimitiveInt32(int32_t id, std::span<const int32_t> values) {
  Byte(uint8_t(RecordType::ArraySinglePrimitive));
  Int32(id);
  Int32(int32_t(values.size()));
  Byte(uint8_t(PrimitiveType::Int32));
  for (int32_t v : values) Int32(v);
}

// Writes only the array's head; the caller must follow it with records that cover exactly length
// elements, a null run counting for its whole length.
void Writer::ArraySingleString(int32_t id, int32_t length) {
  Byte(uint8_t(RecordType::ArraySingleString));
  Int32(id);
  Int32(length);
}

void Writer::BinaryArrayOfClass(int32_t id, int32_t length, std::string_view className,
                                int32_t libraryId) {
  Byte(uint8_t(RecordType::BinaryArray));
  Int32(id);
  Byte(uint8_t(BinaryArrayType::Single));
  Int32(1);
  Int32(length);
  Byte(uint8_t(BinaryType::Class));
  LengthPrefixed(className);
  Int32(libraryId);
}

void Writer::MessageEnd() {
  Byte(uint8_t(RecordType::MessageEnd));
}

IdGenerator::IdGenerator() : m_slots(512) {}

void IdGenerator::Grow() {
  std::vector<Slot> old(m_slots.size() * 2);
  old.swap(m_slots);
  size_t mask = m_slots.size() - 1;
  // The mask has changed, so each entry is probed into place afresh; its id stays the same.
  for (const Slot& s : old) {
    if (!s.id) continue;
    size_t i = size_t(s.hash) & mask;
    while (m_slots[i].id) i = (i + 1) & mask;
    m_slots[i] = s;
  }
}

int32_t IdGenerator::Lookup(uint64_t hash, bool isString, uint64_t key, std::string_view text,
                            bool* isNew) {
  *isNew = false;
  // Looking up A, B, A, A, C returns 1, 2, 1, 1, 4: the third call uses up 3, the fourth repeats
  // it and takes nothing.
  if (m_previousId && m_previousHash == hash && m_previousIsString == isString &&
      (isString ? m_previousText == text : m_previousKey == key))
    return m_previousId;
  int32_t taken = m_next++;  // taken even when the object is known, as the runtime does
  size_t mask = m_slots.size() - 1;
  size_t i = size_t(hash) & mask;
  for (; m_slots[i].id; i = (i + 1) & mask) {
    const Slot& s = m_slots[i];
    if (s.hash == hash && s.isString == isString && (isString ? s.text == text : s.key == key))
      break;
  }
  int32_t id = m_slots[i].id;
  if (!id) {
    id = taken;
    *isNew = true;
    // The slot keeps a view, not a copy, so the text must outlive the generator's use.
    m_slots[i] = {hash, text, key, id, isString};
    // Growing past half full keeps free slots, which the probe loop needs to end; the 257th entry
    // doubles 512 slots.
    if (++m_used * 2 > m_slots.size()) Grow();
  }
  m_previousId = id;
  m_previousHash = hash;
  m_previousIsString = isString;
  m_previousKey = key;
  m_previousText = text;
  return id;
}

int32_t IdGenerator::ObjectId(const void* object, int tag, bool* isNew) {
  // The tag separates objects that share an address, such as a record and its first member.
  uint64_t key = (uint64_t(reinterpret_cast<uintptr_t>(object)) << 4) | uint64_t(tag & 15);
  uint64_t hash = key * 0x9E3779B97F4A7C15ull;
  // The table index uses the low bits, so the high ones are folded into them.
  hash ^= hash >> 29;
  return Lookup(hash, false, key, {}, isNew);
}

int32_t IdGenerator::StringId(std::string_view text, bool* isNew) {
  return Lookup(std::hash<std::string_view>()(text), true, 0, text, isNew);
}

}  // namespace tl::nrbf
