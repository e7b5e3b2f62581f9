/*
 * Parses one serialized message from a byte buffer into a graph of objects, and throws Error at
 * the first thing it cannot accept. ReadMessage checks the header and loops over top-level
 * records; classes and arrays then recurse through ReadValueRecord, since a member or element may
 * hold a whole object in place. All these steps share the read position, the nesting depth, the
 * element budget and the list of references still to be checked. Sizes taken from the input are
 * tested against the bytes left or the budget before they drive large allocations.
 */
#include "persistence/nrbf_reader.h"

#include <algorithm>
#include <limits>

#include "platform/date_time.h"

namespace tl::nrbf {

namespace {

// Each class or array being read takes one level of the call stack, so this bounds the recursion:
// level 64 is accepted, level 65 fails.
constexpr int kMaxDepth = 64;
constexpr int kMaxRank = 32;

std::string Str(long long n) {
  return std::to_string(n);
}

}  // namespace

// Names and values run in parallel by index. Strings and arrays have no classInfo and give null,
// and with repeated names the first one wins.
const Value* Object::Member(std::string_view name) const {
  if (!classInfo) return nullptr;
  const auto& names = classInfo->memberNames;
  for (size_t i = 0; i < names.size() && i < values.size(); ++i)
    if (names[i] == name) return &values[i];
  return nullptr;
}

const Object* Message::Find(int32_t id) const {
  auto it = m_byId.find(id);
  return it == m_byId.end() ? nullptr : it->second;
}

// The view points into this message's library table, so it must not outlive the message. An
// undeclared library gives an empty view.
std::string_view Message::LibraryName(const ClassInfo& info) const {
  if (info.system) return kCoreLibrary;
  auto it = m_libraries.find(info.libraryId);
  return it == m_libraries.end() ? std::string_view() : std::string_view(it->second);
}

// The offset must not lie beyond the end of the bytes, because Need subtracts the position from
// their size.
Reader::Reader(std::span<const uint8_t> bytes, size_t offset) : m_bytes(bytes), m_pos(offset) {}

void Reader::Fail(const std::string& what) const {
  Fail(m_pos, what);
}

void Reader::Fail(size_t at, const std::string& what) const {
  throw Error(Error::Kind::Format, at, what + " at byte " + Str((long long)at));
}

void Reader::Need(size_t count) {
  // Comparing with the remaining bytes, not adding count to m_pos, keeps a huge count from
  // wrapping round and passing.
  if (count > m_bytes.size() - m_pos)
    throw Error(Error::Kind::EndOfStream, m_bytes.size(),
                "unexpected end of data at byte " + Str((long long)m_bytes.size()));
}

uint8_t Reader::ReadByte() {
  Need(1);
  return m_bytes[m_pos++];
}

uint64_t Reader::ReadBits(int size) {
  Need(size_t(size));
  uint64_t v = 0;
  // The lowest byte comes first: 2C 01 00 00 gives 0x2C + 0x01 * 256 = 300.
  for (int i = 0; i < size; ++i) v |= uint64_t(m_bytes[m_pos + i]) << (8 * i);
  m_pos += size_t(size);
  return v;
}

int32_t Reader::ReadInt32() {
  return int32_t(uint32_t(ReadBits(4)));
}

// The length prefix holds seven bits per byte, lowest group first, with the top bit set while more
// follow: AC 02 is 44 + 2 * 128 = 300. It counts bytes, not characters.
std::string Reader::ReadString() {
  size_t start = m_pos;
  uint32_t length = 0;
  for (int i = 0;; ++i) {
    uint8_t b = ReadByte();
    // Four bytes already supply 28 bits, so the fifth may add three at most, keeping the length
    // within a positive int32.
    if (i == 4 && b > 0x07) Fail(start, "string length out of range");
    length |= uint32_t(b & 0x7F) << (7 * i);
    if (!(b & 0x80)) break;
    if (i == 4) Fail(start, "string length out of range");
  }
  Need(length);
  std::string_view raw(reinterpret_cast<const char*>(m_bytes.data() + m_pos), length);
  m_pos += length;
  // Nearly every string is plain ASCII; only the rest needs checking.
  if (std::all_of(raw.begin(), raw.end(), [](char c) { return uint8_t(c) < 0x80; }))
    return std::string(raw);
  return SanitizeUtf8(raw);
}

// Testing before subtracting keeps the unsigned budget from wrapping.
void Reader::Charge(size_t elements) {
  if (elements > m_budget) Fail("more members and elements than the data can hold");
  m_budget -= elements;
}

Message Reader::ReadMessage() {
  Message m;
  size_t start = m_pos;
  if (ReadByte() != uint8_t(RecordType::SerializedStreamHeader))
    Fail(start, "expected a serialization header");
  m.rootId = ReadInt32();
  ReadInt32();  // header id
  int32_t major = ReadInt32();
  int32_t minor = ReadInt32();
  if (major != 1 || minor != 0) Fail(start, "unsupported format version");
  // Starting these afresh lets the same reader be used again: an exception leaves m_depth raised,
  // because the decrements are skipped.
  m_pendingRefs.clear();
  m_depth = 0;
  // A null run of five bytes can claim two billion elements, so input size alone does not bound
  // memory. With 100 bytes left, the whole message may hold 4 * 100 + 1024 = 1424 charged members
  // and elements.
  m_budget = 4 * (m_bytes.size() - m_pos) + 1024;

  for (;;) {
    size_t at = m_pos;
    auto type = RecordType(ReadByte());
    if (type == RecordType::MessageEnd) break;
    if (type == RecordType::BinaryLibrary)
      ReadLibrary(m);
    else if (DefinesObject(type))
      ReadRecord(m, type, at);
    else
      Fail(at, "unexpected record type " + Str(int(type)));
  }
  // References may point forward to objects defined later, so they can be checked only once the
  // whole message is read.
  for (auto [id, at] : m_pendingRefs)
    if (!m.Find(id)) Fail(at, "reference to object id " + Str(id) + ", which is not defined");
  if (!m.root()) Fail(start, "the root object id " + Str(m.rootId) + " is not defined");
  return m;
}

void Reader::ReadLibrary(Message& m) {
  // The record's type byte has already been consumed; step back to report where the record starts.
  size_t at = m_pos - 1;
  int32_t id = ReadInt32();
  std::string name = ReadString();
  if (!m.m_libraries.emplace(id, std::move(name)).second)
    Fail(at, "library id " + Str(id) + " declared twice");
}

// m_byId keeps the object's address, and callers hold the returned reference while nested records
// add more objects, so m_objects must not move its elements as it grows.
Object& Reader::NewObject(Message& m, int32_t id, Object::Kind kind, size_t start) {
  if (m.m_byId.count(id)) Fail(start, "object id " + Str(id) + " defined twice");
  Object& o = m.m_objects.emplace_back();
  o.kind = kind;
  o.id = id;
  o.offset = start;
  m.m_byId.emplace(id, &o);
  return o;
}

void Reader::ReadRecord(Message& m, RecordType type, size_t start) {
  switch (type) {
    case RecordType::BinaryObjectString: {
      int32_t id = ReadInt32();
      std::string text = ReadString();
      NewObject(m, id, Object::Kind::String, start).text = std::move(text);
      return;
    }
    case RecordType::BinaryArray:
    case RecordType::ArraySinglePrimitive:
    case RecordType::ArraySingleObject:
    case RecordType::ArraySingleString:
      ReadArray(m, type, start);
      return;
    // Callers have checked DefinesObject, so only the class records are left here.
    default:
      ReadClass(m, type, start);
      return;
  }
}

PrimitiveType Reader::ReadPrimitiveType(bool allowStringAndNull) {
  size_t at = m_pos;
  auto t = PrimitiveType(ReadByte());
  bool valueType = PrimitiveSize(t) >= 0;
  bool special = t == PrimitiveType::String || t == PrimitiveType::Null;
  if (!valueType && !(allowStringAndNull && special))
    Fail(at, "unknown primitive type " + Str(int(t)));
  return t;
}

// Only these four kinds carry extra bytes. Reading too much or too little here would shift
// everything after it. The caller checks that a Class's library id is declared, as this method has
// no access to the message.
TypeInfo Reader::ReadAdditionalInfo(BinaryType type) {
  TypeInfo info;
  info.binaryType = type;
  switch (type) {
    case BinaryType::Primitive:
    case BinaryType::PrimitiveArray:
      info.primitive = ReadPrimitiveType(false);
      break;
    case BinaryType::SystemClass:
      info.className = ReadString();
      break;
    case BinaryType::Class:
      info.className = ReadString();
      info.libraryId = ReadInt32();
      break;
    default:
      break;
  }
  return info;
}

Value Reader::ReadPrimitive(PrimitiveType type) {
  Value v;
  v.kind = Value::Kind::Primitive;
  v.type = type;
  size_t at = m_pos;
  int size = PrimitiveSize(type);
  if (size > 0) {
    // The raw bits are stored without sign extension or conversion to floating point; v.type tells
    // how to interpret them.
    v.bits = ReadBits(size);
    // The kind bits are masked off first, otherwise a valid date with a nonzero kind would look
    // far out of range.
    if (type == PrimitiveType::DateTime &&
        int64_t(v.bits & kDateTimeTicksMask) > DateTime::kMaxTicks)
      Fail(at, "DateTime outside the calendar");
  } else if (type == PrimitiveType::Char) {
    uint8_t lead = ReadByte();
    // The lead byte tells how many bytes follow: 0x41 none, 0xC3 one, 0xE2 two, 0xF0 three. A
    // continuation byte cannot lead and gives -1.
    int more = lead < 0x80 ? 0 : lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
    if (more < 0) Fail(at, "malformed Char");
    Need(size_t(more));
    m_pos += size_t(more);
    v.bits = lead;
  } else if (type == PrimitiveType::Decimal) {
    ReadString();  // kept as text by the format; the save records hold none
  } else {
    Fail(at, "a " + std::string(PrimitiveName(type)) + " cannot be a primitive value");
  }
  return v;
}

// A ClassWithId record borrows the member layout of an earlier full record and holds only its own
// id, that record's id and the values. The other records declare a layout first, which the message
// then owns and objects share by plain pointer.
void Reader::ReadClass(Message& m, RecordType type, size_t start) {
  if (type == RecordType::ClassWithId) {
    int32_t id = ReadInt32();
    int32_t metadataId = ReadInt32();
    auto it = m.m_metadataById.find(metadataId);
    if (it == m.m_metadataById.end())
      Fail(start, "class record reuses metadata of object id " + Str(metadataId) +
                      ", which no earlier record declared");
    Object& o = NewObject(m, id, Object::Kind::Class, start);
    o.classInfo = it->second;
    ReadMembers(m, o);
    return;
  }
  auto info = std::make_unique<ClassInfo>();
  int32_t id = ReadInt32();
  info->name = ReadString();
  int32_t count = ReadInt32();
  if (count < 0) Fail(start, "negative member count");
  // This must come before the reserve, so that an absurd count in a short message fails without
  // allocating.
  Need(size_t(count));  // every member name takes at least a byte
  info->memberNames.reserve(size_t(count));
  for (int32_t i = 0; i < count; ++i) info->memberNames.push_back(ReadString());
  info->system = type == RecordType::SystemClassWithMembers ||
                 type == RecordType::SystemClassWithMembersAndTypes;
  info->hasTypes = type == RecordType::SystemClassWithMembersAndTypes ||
                   type == RecordType::ClassWithMembersAndTypes;
  if (info->hasTypes) {
    Need(size_t(count));
    // The type codes of all members come first and their details follow in the same order, hence
    // two passes. For Primitive, String, Class the input is 0 1 4, then the primitive's code,
    // nothing for the string, and the class name with its library id.
    std::vector<BinaryType> kinds(static_cast<size_t>(count));
    for (auto& k : kinds) {
      size_t at = m_pos;
      uint8_t b = ReadByte();
      if (b > uint8_t(BinaryType::PrimitiveArray)) Fail(at, "unknown member type " + Str(b));
      k = BinaryType(b);
    }
    info->memberTypes.reserve(size_t(count));
    for (BinaryType k : kinds) {
      TypeInfo t = ReadAdditionalInfo(k);
      if (k == BinaryType::Class && !m.m_libraries.count(t.libraryId))
        Fail("member type refers to library id " + Str(t.libraryId) + ", which is not declared");
      info->memberTypes.push_back(std::move(t));
    }
  }
  if (!info->system) {
    size_t at = m_pos;
    info->libraryId = ReadInt32();
    if (!m.m_libraries.count(info->libraryId))
      Fail(at, "class refers to library id " + Str(info->libraryId) + ", which is not declared");
  }
  Object& o = NewObject(m, id, Object::Kind::Class, start);
  o.classInfo = info.get();
  // The layout is registered before the members are read, because a member may hold another object
  // of the same class, such as the next node of a list, written as ClassWithId. Moving the
  // unique_ptr below leaves the ClassInfo at the same address.
  m.m_metadataById[id] = info.get();
  m.m_classInfos.push_back(std::move(info));
  ReadMembers(m, o);
}

void Reader::ReadMembers(Message& m, Object& object) {
  if (++m_depth > kMaxDepth) Fail("objects nested too deeply");
  const ClassInfo& info = *object.classInfo;
  size_t n = info.memberNames.size();
  Charge(n);
  object.values.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    // Members declared primitive are bare values without a record byte. Anything else, including
    // each member of a class without type information, comes as a record.
    if (info.hasTypes && info.memberTypes[i].binaryType == BinaryType::Primitive)
      object.values.push_back(ReadPrimitive(info.memberTypes[i].primitive));
    else
      object.values.push_back(ReadValueRecord(m, false, nullptr));
  }
  --m_depth;
}

void Reader::ReadArray(Message& m, RecordType type, size_t start) {
  int32_t id = ReadInt32();
  TypeInfo element;
  std::vector<int32_t> lengths;
  size_t total = 0;
  if (type == RecordType::BinaryArray) {
    size_t at = m_pos;
    uint8_t arrayType = ReadByte();
    if (arrayType > uint8_t(BinaryArrayType::RectangularOffset))
      Fail(at, "unknown array type " + Str(arrayType));
    int32_t rank = ReadInt32();
    if (rank < 1 || rank > kMaxRank) Fail(at, "array rank out of range");
    uint64_t product = 1;
    for (int32_t i = 0; i < rank; ++i) {
      int32_t length = ReadInt32();
      if (length < 0) Fail(at, "negative array length");
      lengths.push_back(length);
      // Checking after each dimension keeps the product within 64 bits, as both factors stay below
      // 2^31. Lengths 65536 and 65536 give 2^32 and fail; a zero length makes the array empty.
      product *= uint64_t(length);
      if (product > uint64_t(std::numeric_limits<int32_t>::max())) Fail(at, "array too large");
    }
    total = size_t(product);
    if (arrayType >= uint8_t(BinaryArrayType::SingleOffset))
      for (int32_t i = 0; i < rank; ++i) ReadInt32();  // lower bounds
    size_t typeAt = m_pos;
    uint8_t b = ReadByte();
    if (b > uint8_t(BinaryType::PrimitiveArray)) Fail(typeAt, "unknown element type " + Str(b));
    element = ReadAdditionalInfo(BinaryType(b));
    if (element.binaryType == BinaryType::Class && !m.m_libraries.count(element.libraryId))
      Fail(typeAt, "element type refers to library id " + Str(element.libraryId) +
                       ", which is not declared");
  } else {
    int32_t length = ReadInt32();
    if (length < 0) Fail(start, "negative array length");
    lengths.push_back(length);
    total = size_t(length);
    if (type == RecordType::ArraySinglePrimitive) {
      element.binaryType = BinaryType::Primitive;
      element.primitive = ReadPrimitiveType(false);
    } else {
      element.binaryType =
          type == RecordType::ArraySingleString ? BinaryType::String : BinaryType::Object;
    }
  }
  // The array is added before its elements are read, so it precedes the objects nested in it;
  // ReadValueRecord relies on this order.
  Object& array = NewObject(m, id, Object::Kind::Array, start);
  array.elementType = std::move(element);
  array.lengths = std::move(lengths);
  if (array.elementType.binaryType == BinaryType::Primitive) {
    int size = PrimitiveSize(array.elementType.primitive);
    // Char and Decimal have size 0 but take at least one byte each. Since every primitive element
    // uses input, this check bounds the array and no Charge is needed.
    Need(total * size_t(std::max(size, 1)));
    array.values.reserve(total);
    for (size_t i = 0; i < total; ++i)
      array.values.push_back(ReadPrimitive(array.elementType.primitive));
  } else {
    ReadElements(m, array, total);
  }
}

void Reader::ReadElements(Message& m, Object& array, size_t count) {
  if (++m_depth > kMaxDepth) Fail("objects nested too deeply");
  // The count may far exceed what the input can hold, so reserve no more than one value per
  // remaining byte; null runs can still grow the vector, within the budget.
  array.values.reserve(std::min(count, m_bytes.size() - m_pos));
  size_t i = 0;
  while (i < count) {
    size_t at = m_pos;
    // A fresh run each time: ReadValueRecord sets the count only for nulls, and a count left over
    // would turn the next value into nulls.
    NullRun run;
    Value v = ReadValueRecord(m, true, &run);
    if (run.count > 0) {
      // With 10 elements and 7 already read, a run of 3 fits and a run of 4 fails.
      if (size_t(run.count) > count - i) Fail(at, "null run passes the end of the array");
      Charge(size_t(run.count));
      array.values.insert(array.values.end(), size_t(run.count), Value());
      i += size_t(run.count);
    } else {
      Charge(1);
      array.values.push_back(v);
      ++i;
    }
  }
  --m_depth;
}

// Reads one member or element, nested objects included. run may be null only when allowNullRun is
// false, since the multiple-null case writes through it unchecked.
Value Reader::ReadValueRecord(Message& m, bool allowNullRun, NullRun* run) {
  for (;;) {
    size_t at = m_pos;
    auto type = RecordType(ReadByte());
    if (DefinesObject(type)) {
      size_t before = m.m_objects.size();
      ReadRecord(m, type, at);
      Value v;
      v.kind = Value::Kind::Reference;
      // An object is appended before anything nested in it, so the index noted beforehand is this
      // record's own object, however many its contents added.
      v.ref = m.m_objects[before].id;
      return v;
    }
    switch (type) {
      case RecordType::BinaryLibrary:
        ReadLibrary(m);
        // A library declaration may stand before the value; it yields none itself, so go round for
        // the next record.
        continue;
      case RecordType::ObjectNull:
        if (run) run->count = 1;
        return Value();
      case RecordType::ObjectNullMultiple256:
      case RecordType::ObjectNullMultiple: {
        if (!allowNullRun) Fail(at, "a run of nulls outside an array");
        int32_t count = type == RecordType::ObjectNullMultiple ? ReadInt32() : ReadByte();
        // A count of zero would look to ReadElements like an ordinary single value.
        if (count <= 0) Fail(at, "empty run of nulls");
        run->count = count;
        return Value();
      }
      case RecordType::MemberReference: {
        Value v;
        v.kind = Value::Kind::Reference;
        v.ref = ReadInt32();
        // The offset is kept so that a missing target can be reported at the reference itself.
        m_pendingRefs.emplace_back(v.ref, at);
        return v;
      }
      case RecordType::MemberPrimitiveTyped:
        return ReadPrimitive(ReadPrimitiveType(false));
      case RecordType::MessageEnd:
        Fail(at, "the message ends inside an object");
      default:
        Fail(at, "unexpected record type " + Str(int(type)));
    }
  }
}

}  // namespace tl::nrbf
