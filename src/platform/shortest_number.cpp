/*
 * Writes a floating-point number as the shortest text that reads back as the same value, either
 * with std::to_chars or, where the library lacks it, by trying digit counts with snprintf. The
 * text ends at the returned pointer, not at a terminator.
 */
#include "platform/shortest_number.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace tl {

namespace {
// The fewest significant digits that read back the same, then the shorter of the fixed and
// the scientific form (fixed on a tie), as to_chars chooses.
template <class T, class Read>
char* FewestDigits(char* first, char* last, T v, int maxDigits, Read read) {
  const size_t room = size_t(last - first);
  char scientific[40];
  int n = 0;
  if (!std::isfinite(v)) {
    n = std::snprintf(first, room, "%g", double(v));
    return n < 0 || size_t(n) >= room ? first : first + n;
  }
  int digits = 1;
  for (; digits <= maxDigits; ++digits) {
    n = std::snprintf(scientific, sizeof scientific, "%.*e", digits - 1, double(v));
    // Reading back in the type of v matters: 0.1f is done at one digit as a float but would need
    // more if compared as a double.
    if (read(scientific) == v) break;
  }
  const char* e = std::strchr(scientific, 'e');
  const int exponent = e ? std::atoi(e + 1) : 0;
  char fixed[400];
  // Just enough decimals for the digits found: 0.1 is "1e-01", so 0 + 1 = 1 decimal.
  const int decimals = std::max(0, digits - 1 - exponent);
  const int f = std::snprintf(fixed, sizeof fixed, "%.*f", decimals, double(v));
  // 10000 ties with "1e+04" at five characters and stays fixed, while 100000 is longer than
  // "1e+05" and turns scientific.
  const char* text = f > 0 && f <= n ? fixed : scientific;
  const int length = text == fixed ? f : n;
  if (length < 0 || size_t(length) >= room) return first;
  std::memcpy(first, text, size_t(length));
  return first + length;
}
}  // namespace

char* WriteFewestDigits(char* first, char* last, double v) {
  // 17 significant digits always identify a double, and 9 a float.
  return FewestDigits(first, last, v, 17, [](const char* s) { return std::strtod(s, nullptr); });
}
char* WriteFewestDigits(char* first, char* last, float v) {
  return FewestDigits(first, last, v, 9, [](const char* s) { return std::strtof(s, nullptr); });
}

#ifdef __cpp_lib_to_chars
char* WriteShortest(char* first, char* last, double v) {
  return std::to_chars(first, last, v).ptr;
}
char* WriteShortest(char* first, char* last, float v) {
  return std::to_chars(first, last, v).ptr;
}
#else
char* WriteShortest(char* first, char* last, double v) {
  return WriteFewestDigits(first, last, v);
}
char* WriteShortest(char* first, char* last, float v) {
  return WriteFewestDigits(first, last, v);
}
#endif

}  // namespace tl
