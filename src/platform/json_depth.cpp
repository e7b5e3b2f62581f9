#include "platform/json_depth.h"

namespace tl {

namespace {

// Walks the text byte by byte, keeping the line and column of the current byte.
class Scan {
 public:
  explicit Scan(std::string_view text) : m_text(text) {}

  bool done() const { return m_at >= m_text.size(); }
  char peek(size_t ahead = 0) const {
    return m_at + ahead < m_text.size() ? m_text[m_at + ahead] : '\0';
  }
  void Advance() {
    if (m_text[m_at++] == '\n') {
      ++m_line;
      m_column = 1;
    } else {
      ++m_column;
    }
  }
  // Past a string whose opening quote is the current byte; an escape hides the byte after it.
  void SkipString() {
    Advance();
    while (!done() && peek() != '"') {
      if (peek() == '\\') Advance();
      if (!done()) Advance();
    }
    if (!done()) Advance();
  }
  // Past a comment starting at the current "/": "//" runs to the end of the line, "/*" to "*/".
  void SkipComment() {
    if (peek(1) == '/') {
      while (!done() && peek() != '\n' && peek() != '\r') Advance();
    } else if (peek(1) == '*') {
      Advance();
      Advance();
      while (!done() && !(peek() == '*' && peek(1) == '/')) Advance();
      if (!done()) Advance();
      if (!done()) Advance();
    } else {
      Advance();  // not a comment: the parser reports it
    }
  }
  size_t line() const { return m_line; }
  size_t column() const { return m_column; }

 private:
  std::string_view m_text;
  size_t m_at = 0;                  // index of the current byte
  size_t m_line = 1, m_column = 1;  // of the current byte, from 1
};

}  // namespace

std::optional<std::string> JsonDepth::Check(std::string_view text, int limit) {
  Scan scan(text);
  int depth = 0;  // arrays and objects open at the current byte
  while (!scan.done()) {
    char c = scan.peek();
    if (c == '"') {
      scan.SkipString();
      continue;
    }
    if (c == '/') {
      scan.SkipComment();
      continue;
    }
    if ((c == '[' || c == '{') && ++depth > limit)
      return "values nested too deeply (more than " + std::to_string(limit) + " levels) at line " +
             std::to_string(scan.line()) + ", column " + std::to_string(scan.column());
    if ((c == ']' || c == '}') && depth > 0) --depth;
    scan.Advance();
  }
  return std::nullopt;
}

}  // namespace tl
