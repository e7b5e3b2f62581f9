#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

// The binary object serialization format of the save file: record and type codes shared by
// the reader and the writer.
namespace tl::nrbf {

enum class RecordType : uint8_t {
  SerializedStreamHeader = 0,
  ClassWithId = 1,
  SystemClassWithMembers = 2,
  ClassWithMembers = 3,
  SystemClassWithMembersAndTypes = 4,
  ClassWithMembersAndTypes = 5,
  BinaryObjectString = 6,
  BinaryArray = 7,
  MemberPrimitiveTyped = 8,
  MemberReference = 9,
  ObjectNull = 10,
  MessageEnd = 11,
  BinaryLibrary = 12,
  ObjectNullMultiple256 = 13,
  ObjectNullMultiple = 14,
  ArraySinglePrimitive = 15,
  ArraySingleObject = 16,
  ArraySingleString = 17,
};

enum class BinaryType : uint8_t {
  Primitive = 0,
  String = 1,
  Object = 2,
  SystemClass = 3,
  Class = 4,
  ObjectArray = 5,
  StringArray = 6,
  PrimitiveArray = 7,
};

enum class PrimitiveType : uint8_t {
  None = 0,
  Boolean = 1,
  Byte = 2,
  Char = 3,
  Decimal = 5,
  Double = 6,
  Int16 = 7,
  Int32 = 8,
  Int64 = 9,
  SByte = 10,
  Single = 11,
  TimeSpan = 12,
  DateTime = 13,
  UInt16 = 14,
  UInt32 = 15,
  UInt64 = 16,
  Null = 17,
  String = 18,
};

enum class BinaryArrayType : uint8_t {
  Single = 0,
  Jagged = 1,
  Rectangular = 2,
  SingleOffset = 3,
  JaggedOffset = 4,
  RectangularOffset = 5,
};

// The runtime's core library, which system classes belong to without a library record.
inline constexpr std::string_view kCoreLibrary =
    "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";

// DateTime values keep their kind in the two top bits of the tick count.
inline constexpr uint64_t kDateTimeTicksMask = 0x3FFF'FFFF'FFFF'FFFFull;
inline constexpr int kDateTimeKindShift = 62;

// A malformed message (Format) or one that stops before its end (EndOfStream), with the byte
// offset in the input where reading stopped.
class Error : public std::runtime_error {
 public:
  enum class Kind { Format, EndOfStream };
  Error(Kind kind, size_t offset, const std::string& what);
  Kind kind() const { return m_kind; }
  size_t offset() const { return m_offset; }

 private:
  Kind m_kind;
  size_t m_offset;
};

// True for the records that define an object (a class, a string or an array): those a message
// may hold at its top level and a member may hold in place of a reference.
bool DefinesObject(RecordType type);
// Fixed size in bytes of a primitive's value; 0 for the variable-length ones (Char, Decimal)
// and -1 for codes that cannot be stored as a value.
int PrimitiveSize(PrimitiveType type);
const char* PrimitiveName(PrimitiveType type);

// The text with every ill-formed UTF-8 sequence replaced by U+FFFD, as the runtime decodes it.
std::string SanitizeUtf8(std::string_view bytes);

}  // namespace tl::nrbf
