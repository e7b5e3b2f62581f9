#include "geometry/invariant_number.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace tl {

namespace {

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// A checked decimal number: digits, an optional fraction and exponent.
std::errc ReadDouble(std::string_view s, double& value) {
#ifndef __cpp_lib_to_chars
  // The browser build's libc++ has no floating-point from_chars; its C library reads numbers
  // in the "C" locale only, so strtod is as invariant there.
  const std::string text(s);
  errno = 0;
  value = std::strtod(text.c_str(), nullptr);
  return errno == ERANGE ? std::errc::result_out_of_range : std::errc();
#else
  auto [end, ec] =
      std::from_chars(s.data(), s.data() + s.size(), value, std::chars_format::general);
  return ec == std::errc() && end != s.data() + s.size() ? std::errc::invalid_argument : ec;
#endif
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
  return s;
}

// Splits off the sign, which std::from_chars would refuse when it is "+".
std::string_view TakeSign(std::string_view s, bool& negative) {
  negative = false;
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  return s;
}

}  // namespace

bool ParseInvariantFloat(std::string_view text, float& out) {
  bool negative;
  std::string_view s = TakeSign(Trim(text), negative);
  // Check the whole form first: from_chars alone would also take "inf", "nan" or a prefix.
  size_t i = 0, n = s.size();
  size_t intDigits = 0, fracDigits = 0;
  while (i < n && IsDigit(s[i])) ++i, ++intDigits;
  if (i < n && s[i] == '.') {
    ++i;
    while (i < n && IsDigit(s[i])) ++i, ++fracDigits;
  }
  if (intDigits + fracDigits == 0) return false;
  bool negativeExponent = false;
  if (i < n && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < n && (s[i] == '+' || s[i] == '-')) negativeExponent = s[i++] == '-';
    size_t expDigits = 0;
    while (i < n && IsDigit(s[i])) ++i, ++expDigits;
    if (expDigits == 0) return false;
  }
  if (i != n) return false;

  double value = 0;
  const std::errc ec = ReadDouble(s, value);
  if (ec == std::errc::result_out_of_range) {
    if (!negativeExponent) return false;
    value = 0;
  } else if (ec != std::errc()) {
    return false;
  }
  if (std::fabs(value) > double(std::numeric_limits<float>::max())) return false;
  out = float(negative ? -value : value);
  return true;
}

bool ParseInvariantInt(std::string_view text, int& out) {
  bool negative;
  std::string_view s = TakeSign(Trim(text), negative);
  if (s.empty()) return false;
  for (char c : s) {
    if (!IsDigit(c)) return false;
  }
  long long value = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (ec != std::errc() || end != s.data() + s.size()) return false;
  if (negative) value = -value;
  if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
    return false;
  }
  out = int(value);
  return true;
}

}  // namespace tl
