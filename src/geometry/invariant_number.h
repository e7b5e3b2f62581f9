#pragma once

#include <string_view>

namespace tl {

// Numbers in the invariant form that fonts and tables are written in: optional surrounding
// white space, an optional sign ("+" or "-"), digits with an optional "." fraction (".5" and
// "5." count, "." alone does not) and an optional exponent ("e" or "E", optional sign, digits).
// No thousands separators, no hexadecimal, no "inf" or "nan". A value beyond the float range
// is refused, so no infinity ever reaches the geometry; one too small to hold becomes 0.
bool ParseInvariantFloat(std::string_view text, float& out);

// A signed decimal integer with optional surrounding white space and an optional sign; a
// value beyond the int range is refused.
bool ParseInvariantInt(std::string_view text, int& out);

}  // namespace tl
