#pragma once

namespace tl {

// The shortest text that reads back as exactly v, as std::to_chars writes it, into
// [first, last); returns the end of the text. 32 characters always suffice.
char* WriteShortest(char* first, char* last, double v);
char* WriteShortest(char* first, char* last, float v);

// The same through snprintf and strtod, trying ever more significant digits: for a C++
// library without floating-point to_chars (the browser build's). Assumes the "C" locale.
char* WriteFewestDigits(char* first, char* last, double v);
char* WriteFewestDigits(char* first, char* last, float v);

}  // namespace tl
