/*
 * Gives one table of texts to ReadFloat and ReadFloatWithStrtof and expects the same answer from
 * both.
 */
#include "platform/read_number.h"

#include <gtest/gtest.h>

#include <string>

namespace tl {
namespace {

// Both readers take and refuse the same texts, and read the same value.
TEST(ReadNumber, StrtofFallbackReadsAsFromChars) {
  struct Case {
    const char* text;
    bool reads;
    float value;
  };
  // strtof by itself would take "+1", " 1" and "0x10", so the fallback has to refuse them. "1e99"
  // is beyond the range of a float.
  const Case cases[] = {
      {"0", true, 0},        {"1.5", true, 1.5f},   {"-2", true, -2},     {".5", true, 0.5f},
      {"5.", true, 5},       {"2e3", true, 2000},   {"1E-2", true, 0.01f}, {"", false, 0},
      {"+1", false, 0},      {" 1", false, 0},      {"1 ", false, 0},     {"1em", false, 0},
      {"0x10", false, 0},    {"1e99", false, 0},    {"-", false, 0},      {".", false, 0},
  };
  for (const Case& c : cases) {
    for (auto read : {&ReadFloat, &ReadFloatWithStrtof}) {
      // A value no case expects, which shows that a refused text leaves the output untouched.
      float v = -7;
      EXPECT_EQ(read(c.text, v), c.reads) << '"' << c.text << '"';
      EXPECT_FLOAT_EQ(v, c.reads ? c.value : -7) << '"' << c.text << '"';
    }
  }
}

}  // namespace
}  // namespace tl
