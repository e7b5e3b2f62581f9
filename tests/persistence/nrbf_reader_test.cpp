/*
 * Checks the reader of the NRBF save format at two levels. nrbf::Reader gets a message assembled
 * byte by byte with Bin, for records that the save file does not use. SaveFileReader gets the
 * fixtures of the save folder, often damaged in one place by Patched, and must either fail with a
 * reason and a byte offset or keep what it could read. The remaining tests cover the round trip
 * through SaveFileWriter, the mapping of type names and the repair of ill-formed text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "persistence/nrbf.h"
#include "persistence/nrbf_reader.h"
#include "persistence/save_file_reader.h"
#include "persistence/save_file_writer.h"
#include "platform/resource_store.h"
#include "support/paths.h"

namespace tl {
namespace {

// The name must be that of an existing fixture, because the result of the read is dereferenced at
// once.
std::vector<uint8_t> Vector(const char* name) {
  return *ReadFileBytes(test::TestDataDir() + "/save/" + name + ".dat");
}

// The bytes with the first occurrence of `from` replaced by `to`.
std::vector<uint8_t> Patched(std::vector<uint8_t> bytes, const std::string& from,
                             const std::string& to) {
  // Works on a std::string because it searches past zero bytes. The two patterns may differ in
  // length, in which case the bytes after the match move. A pattern that is not found fails the
  // test and returns the bytes unchanged.
  std::string text(bytes.begin(), bytes.end());
  size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << "pattern not in the fixture";
  if (at == std::string::npos) return bytes;
  text.replace(at, from.size(), to);
  return std::vector<uint8_t>(text.begin(), text.end());
}

// Takes ints because values above 0x7f would not be accepted in a braced list of char. Zero bytes
// are kept, as the string carries its own length.
std::string Bin(std::initializer_list<int> bytes) {
  std::string s;
  for (int b : bytes) s.push_back(char(b));
  return s;
}

// One damaged fixture: from is replaced by to in the file named by vector, and reason is a part of
// the message that the reader must then give. what only labels the failure output.
struct BadCase {
  const char* what;
  const char* vector;
  std::string from;
  std::string to;
  const char* reason;
};

// Records the save file itself never holds but the runtime may write: classes without
// member types, typed primitives, an object array with a long null run, a rectangular
// primitive array and an unreferenced system class.
TEST(NrbfReaderTest, ReadsUntypedClassesAndOtherArrays) {
  // Integers are written low byte first, so 300 appears as 0x2c, 1 and 298 as 0x2a, 1. Each name
  // is preceded by its length, 3 for "Lib" and 7 for "Untyped", and must be changed together with
  // it.
  std::string m = Bin({0x00, 1, 0, 0, 0, 0xff, 0xff, 0xff, 0xff, 1, 0, 0, 0, 0, 0, 0, 0});
  m += Bin({0x0c, 2, 0, 0, 0, 3}) + "Lib";
  m += Bin({0x03, 1, 0, 0, 0, 7}) + "Untyped" + Bin({3, 0, 0, 0, 1}) + "a" + Bin({1}) + "b" +
       Bin({1}) + "c" + Bin({2, 0, 0, 0});
  m += Bin({0x08, 0x08, 5, 0, 0, 0});           // a: Int32 5
  m += Bin({0x06, 3, 0, 0, 0, 1}) + "x";        // b: "x"
  m += Bin({0x09, 4, 0, 0, 0});                 // c: forward reference to 4
  m += Bin({0x10, 4, 0, 0, 0, 0x2c, 1, 0, 0});  // object[300]
  m += Bin({0x08, 0x03, 0xc3, 0xa9});           // Char 'é'
  m += Bin({0x0e, 0x2a, 1, 0, 0});              // 298 nulls
  m += Bin({0x08, 0x05, 3}) + "1.5";            // Decimal
  m += Bin({0x07, 5, 0, 0, 0, 2, 2, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 0, 0x07});  // short[2,3]
  // The 2 x 3 array needs exactly 6 values of two bytes each; they are 0 to 5, so a value tells
  // its own index.
  for (int i = 0; i < 6; ++i) m += Bin({i, 0});
  m += Bin({0x02, 6, 0, 0, 0, 4}) + "Sys." + Bin({1, 0, 0, 0, 1}) + "v" + Bin({0x08, 0x01, 1});
  m += Bin({0x0b});
  std::vector<uint8_t> bytes(m.begin(), m.end());
  nrbf::Reader reader(bytes);
  nrbf::Message msg = reader.ReadMessage();
  // Reading must stop right after the last record, with no byte left over.
  EXPECT_EQ(reader.offset(), bytes.size());
  const nrbf::Object& root = *msg.root();
  EXPECT_EQ(root.classInfo->name, "Untyped");
  EXPECT_EQ(msg.LibraryName(*root.classInfo), "Lib");
  EXPECT_EQ(root.Member("a")->asInt32(), 5);
  EXPECT_EQ(msg.Find(root.Member("b")->ref)->text, "x");
  const nrbf::Object& objects = *msg.Find(root.Member("c")->ref);
  // One Char, 298 nulls and one Decimal fill the 300 slots, so the run of nulls covers indices 1
  // to 298 and the Decimal lands at 299.
  ASSERT_EQ(objects.values.size(), 300u);
  EXPECT_TRUE(objects.values[0].is(nrbf::PrimitiveType::Char));
  EXPECT_TRUE(objects.values[298].isNull());
  EXPECT_TRUE(objects.values[299].is(nrbf::PrimitiveType::Decimal));
  const nrbf::Object& grid = *msg.Find(5);
  EXPECT_EQ(grid.lengths, (std::vector<int32_t>{2, 3}));
  // A rectangular array keeps its dimensions in lengths and its values in one flat list, where the
  // last of the 2 x 3 values has index 5.
  ASSERT_EQ(grid.values.size(), 6u);
  EXPECT_EQ(grid.values[5].bits, 5u);
  // Nothing refers to object 6, yet it can still be found by its id.
  const nrbf::Object& sys = *msg.Find(6);
  EXPECT_TRUE(sys.classInfo->system);
  EXPECT_EQ(msg.LibraryName(*sys.classInfo), nrbf::kCoreLibrary);
  EXPECT_TRUE(sys.Member("v")->asBoolean());
}

TEST(NrbfReaderTest, MalformedMessagesFailWithTheReasonAndPlace) {
  // In v6_fresh the root refers to the profile array as object 3 and the array holds 3 nulls.
  const std::string profilesRef = Bin({0x09, 0x03, 0, 0, 0, 0x07, 0x03, 0, 0, 0});
  // The numbers in the reasons come from the patched bytes: 0x63 is id 99, 0x33 is record type 51
  // and 0x44 is id 68. Replacements keep the length of their pattern, so the rest of the message
  // stays in place; the exception is the huge string, where the length byte 15 and its text give
  // way to a four-byte length. The two huge lengths must fail on the data that is there and not by
  // way of an allocation of that size.
  const BadCase cases[] = {
      {"reference to nothing", "v6_fresh", profilesRef,
       Bin({0x09, 0x63, 0, 0, 0, 0x07, 0x03, 0, 0, 0}), "reference to object id 99"},
      {"unknown record", "v6_fresh", Bin({0x0d, 0x03, 0x0b}), Bin({0x33, 0x03, 0x0b}),
       "unexpected record type 51"},
      {"null run past the end", "v6_fresh", Bin({0x0d, 0x03, 0x0b}), Bin({0x0d, 0x04, 0x0b}),
       "null run passes the end of the array"},
      {"huge array of nulls", "v6_fresh", Bin({0x01, 0, 0, 0, 0x03, 0, 0, 0, 0x04}),
       Bin({0x01, 0, 0, 0, 0xff, 0xff, 0xff, 0x7f, 0x04}), "the message ends inside an object"},
      {"huge string", "v6_fresh", Bin({0x0f}) + "SaveDataVersion", Bin({0xff, 0xff, 0xff, 0x7f}),
       "unexpected end of data"},
      {"metadata nobody declared", "v6_three_profiles", Bin({0x01, 0x05, 0, 0, 0, 0x04, 0, 0, 0}),
       Bin({0x01, 0x05, 0, 0, 0, 0x44, 0, 0, 0}), "reuses metadata of object id 68"},
      {"id defined twice", "v6_three_profiles", Bin({0x01, 0x05, 0, 0, 0, 0x04}),
       Bin({0x01, 0x04, 0, 0, 0, 0x04}), "object id 4 defined twice"},
      {"undeclared library", "v6_fresh", Bin({0x0c, 0x02}), Bin({0x0c, 0x07}),
       "library id 2, which is not declared"},
      {"wrong root class", "v6_fresh", "SaveData6", "SaveDataX",
       "the root object is not a SaveData6"},
      // muteSFX declared as an SByte, of the same size as a Boolean.
      {"wrong member type", "v6_fresh", Bin({0x04, 0x01, 0x01, 0x01, 0x01, 0x0d}),
       Bin({0x04, 0x01, 0x01, 0x01, 0x0a, 0x0d}), "'muteSFX' of SaveData6 is not a Boolean"},
      {"date outside the calendar", "v6_three_profiles",
       Bin({0xff, 0x3f, 0x37, 0xf4, 0x75, 0x28, 0xca, 0x2b}),
       Bin({0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x3f}), "DateTime outside the calendar"},
  };
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> bytes = Patched(Vector(c.vector), c.from, c.to);
    // Only nrbf::Error is caught, so another kind of exception also fails the test. ADD_FAILURE
    // does not leave the loop, and the remaining cases still run.
    try {
      SaveFileReader::ReadAll(bytes);
      ADD_FAILURE() << "read without error";
    } catch (const nrbf::Error& e) {
      EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find("at byte"), std::string::npos) << e.what();
      // The offset may equal the size, which is where a message that ends too early is noticed.
      EXPECT_LE(e.offset(), bytes.size());
    }
  }
}

TEST(NrbfReaderTest, AnyLibraryNameAndLongNullRunsRoundTrip) {
  SaveData6 data;
  data.profiles.resize(300);  // 299 trailing nulls take the four-byte null run
  data.profiles[0].emplace().customGlyphset->assign(3, "A_41");
  std::vector<uint8_t> bytes;
  SaveFileWriter("SomeOtherLibrary, Version=9.9.9.9").Write(data, bytes);
  // ReadAll is not told the library name, so equality shows that the name in the file does not
  // matter to it.
  EXPECT_EQ(SaveFileReader::ReadAll(bytes), data);
}

// A repeated key stops the legacy table's rebuild; the profile keeps the scores read before
// it and the file still loads.
TEST(NrbfReaderTest, ALegacyTableThatCannotBeRebuiltKeepsWhatItHolds) {
  // The byte 0x04 is the length of the key that follows. The literals are split because B and A
  // are hex digits and would otherwise be taken into the escape.
  std::vector<uint8_t> bytes = Patched(Vector("v5_two_profiles"),
                                       "\x04"
                                       "B_42",
                                       "\x04"
                                       "A_41");
  SaveData6 data = SaveFileReader::ReadAll(bytes);
  ASSERT_TRUE(data.profiles[0]);
  // The table held A_41, B_42 and 1_31. With the second key turned into another A_41 the rebuild
  // ends after one pair, so 1_31 is lost as well, while the profile in slot 2 is still read.
  EXPECT_EQ(data.profiles[0]->lettersProgression->Keys, std::vector<std::string>{"A_41"});
  EXPECT_EQ(data.profiles[0]->lettersProgression->Values, std::vector<int32_t>{10});
  ASSERT_TRUE(data.profiles[2]);
  EXPECT_TRUE(data.profiles[2]->childLocked);
}

TEST(NrbfReaderTest, BinderMapsOnlyStandardDictionaries) {
  // A standard dictionary gets the new class name and the binder's own library, with its type
  // arguments kept. Another type passes through with the library it came with, even an old one.
  SaveDataDeserializationBinder binder("App, Version=1.0.0.0");
  EXPECT_EQ(binder.BindToType("System.Collections.Generic.Dictionary`2[[System.String]]",
                              nrbf::kCoreLibrary),
            "NoExceptionDictionary`2[[System.String]], App, Version=1.0.0.0");
  EXPECT_EQ(binder.BindToType("ProfileSaveData", "Old, Version=0.1"),
            "ProfileSaveData, Old, Version=0.1");
}

TEST(NrbfReaderTest, IllFormedUtf8IsReplacedAsTheRuntimeDecodesIt) {
  // Valid text passes unchanged. Each ill-formed sequence here becomes one U+FFFD (ef bf bd), not
  // one for each of its bytes: the three bytes of the surrogate and the three of the cut sequence
  // both give a single mark.
  EXPECT_EQ(nrbf::SanitizeUtf8("Zo\xc3\xab"), "Zo\xc3\xab");
  EXPECT_EQ(nrbf::SanitizeUtf8("a\xff"
                               "b"),
            "a\xef\xbf\xbd"
            "b");
  EXPECT_EQ(nrbf::SanitizeUtf8("\xed\xa0\x80"), "\xef\xbf\xbd");  // a lone surrogate
  EXPECT_EQ(nrbf::SanitizeUtf8("\xf0\x9f\xa6"), "\xef\xbf\xbd");  // cut short
}

}  // namespace
}  // namespace tl
