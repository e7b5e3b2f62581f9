#pragma once

#include <string_view>

namespace tl {

// Reads text that is wholly a decimal number ("1.5", "-2", ".5e1"), as std::from_chars does,
// into out; false for anything else (empty, a trailing character, out of float range), and
// out is then unchanged.
bool ReadFloat(std::string_view text, float& out);

// The same through strtof, with the forms from_chars refuses (white space, "+", hexadecimal)
// refused first: for a C++ library without floating-point from_chars (the browser build's).
// Assumes the "C" locale.
bool ReadFloatWithStrtof(std::string_view text, float& out);

}  // namespace tl
