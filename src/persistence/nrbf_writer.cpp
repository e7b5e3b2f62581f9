#include "persistence/nrbf_writer.h"

namespace tl::nrbf {

void Writer::Int32(int32_t v) {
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
  bits |= uint64_t(v.kind) << kDateTimeKindShift;
  for (int i = 0; i < 8; ++i) Byte(uint8_t(bits >> (8 * i)));
}

void Writer::LengthPrefixed(std::string_view text) {
  auto length = uint32_t(text.size());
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

IdGenerator::IdGenerator() {
  m_objects.reserve(64);
  m_strings.reserve(64);
}

int32_t IdGenerator::Take(bool known, int32_t id, bool* isNew) {
  int32_t taken = m_next++;
  *isNew = !known;
  m_hasPrevious = true;
  m_previousId = known ? id : taken;
  return m_previousId;
}

int32_t IdGenerator::ObjectId(const void* object, int tag, bool* isNew) {
  uint64_t key = (uint64_t(reinterpret_cast<uintptr_t>(object)) << 4) | uint64_t(tag & 15);
  if (m_hasPrevious && !m_previousIsString && m_previousKey == key) {
    *isNew = false;
    return m_previousId;
  }
  auto it = m_objects.find(key);
  int32_t id = Take(it != m_objects.end(), it != m_objects.end() ? it->second : 0, isNew);
  if (*isNew) m_objects.emplace(key, id);
  m_previousIsString = false;
  m_previousKey = key;
  return id;
}

int32_t IdGenerator::StringId(std::string_view text, bool* isNew) {
  if (m_hasPrevious && m_previousIsString && m_previousText == text) {
    *isNew = false;
    return m_previousId;
  }
  auto it = m_strings.find(text);
  int32_t id = Take(it != m_strings.end(), it != m_strings.end() ? it->second : 0, isNew);
  if (*isNew) m_strings.emplace(text, id);
  m_previousIsString = true;
  m_previousText = text;
  return id;
}

}  // namespace tl::nrbf
