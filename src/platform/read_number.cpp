#include "platform/read_number.h"

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <string>

namespace tl {

bool ReadFloat(std::string_view text, float& out) {
#ifdef __cpp_lib_to_chars
  float v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size()) return false;
  out = v;
  return true;
#else
  return ReadFloatWithStrtof(text, out);
#endif
}

bool ReadFloatWithStrtof(std::string_view text, float& out) {
  if (text.empty()) return false;
  // from_chars takes a "-" but no "+", and no white space before the number.
  const char first = text.front();
  if (first != '-' && first != '.' && (first < '0' || first > '9') && first != 'i' &&
      first != 'n' && first != 'I' && first != 'N')
    return false;
  for (char c : text)
    if (c == 'x' || c == 'X') return false;  // strtof would read hexadecimal
  const std::string copy(text);  // strtof needs the end marked
  char* end = nullptr;
  errno = 0;
  const float v = std::strtof(copy.c_str(), &end);
  if (end != copy.c_str() + copy.size() || errno == ERANGE) return false;
  out = v;
  return true;
}

}  // namespace tl
