#pragma once
// What both text layouts (the world's labels and the UI's) read their text and markup with.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/math.h"

namespace tl {

// One code point from UTF-8 at s[i], moving i past it; malformed bytes read as U+FFFD, one
// byte each. i < s.size().
uint32_t DecodeUtf8(std::string_view s, size_t& i);
void AppendUtf8(std::string& out, uint32_t cp);

// "#RRGGBB" or "#RRGGBBAA" (the '#' optional); false, with out untouched, on anything else.
bool ParseHexColor(std::string_view hex, Rgba* out);

}  // namespace tl
