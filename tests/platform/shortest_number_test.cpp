/*
 * Compares WriteFewestDigits with std::to_chars for doubles and floats, then checks infinities and
 * a buffer that is too small. The type of the value matters: as a float 0.1f is "0.1", but widened
 * to double it would need many more digits.
 */
#include "platform/shortest_number.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace tl {
namespace {

// The fallback writes what to_chars writes: the same digits and the same choice of form.
template <class T>
void ExpectLikeToChars(T v) {
  char expected[64], actual[64];
  char* end = std::to_chars(expected, expected + sizeof expected, v).ptr;
  // A double's shortest form takes at most 24 characters, so a limit of 32 is enough.
  char* got = WriteFewestDigits(actual, actual + 32, v);
  EXPECT_EQ(std::string(actual, got), std::string(expected, end)) << "value " << double(v);
}

TEST(ShortestNumber, FewestDigitsMatchToChars) {
  // Includes both zeros, the smallest subnormal and normal values, and numbers on either side of
  // the change of form: 100 stays "100", while 1e7 becomes "1e+07", which is shorter than its
  // eight digits.
  const double doubles[] = {0.0,
                            -0.0,
                            1.0,
                            -2.5,
                            0.1,
                            1.0 / 3,
                            100.0,
                            1e7,
                            1e-5,
                            123456.0,
                            1e22,
                            5e-324,
                            2.2250738585072014e-308,
                            1e308,
                            0.3,
                            299792458.0,
                            6.02214076e23,
                            -1.5e-7,
                            1e16};
  for (double v : doubles) ExpectLikeToChars(v);
  const float floats[] = {0.0f,
                          -0.0f,
                          1.0f,
                          0.1f,
                          0.3f,
                          1.0f / 3,
                          100.0f,
                          1e7f,
                          16777216.0f,
                          1e-5f,
                          123456.0f,
                          1234567.0f,
                          std::numeric_limits<float>::max(),
                          std::numeric_limits<float>::min(),
                          std::numeric_limits<float>::denorm_min(),
                          -512.25f,
                          871.0f,
                          3e-3f};
  for (float v : floats) ExpectLikeToChars(v);
}

TEST(ShortestNumber, NonFiniteAndShortBuffers) {
  char buf[32];
  // The function returns the end of what it wrote and the string is built from that range, so no
  // terminating zero is needed.
  EXPECT_EQ(std::string(buf, WriteFewestDigits(buf, buf + sizeof buf,
                                               std::numeric_limits<float>::infinity())),
            "inf");
  EXPECT_EQ(std::string(buf, WriteFewestDigits(buf, buf + sizeof buf, -HUGE_VAL)), "-inf");
  // Too little room writes nothing rather than a cut number.
  EXPECT_EQ(WriteFewestDigits(buf, buf + 3, 123456.0), buf);
}

}  // namespace
}  // namespace tl
