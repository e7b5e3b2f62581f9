#include "platform/fields.h"

#include <charconv>

namespace tl {

void DumpVisitor::Number(double v) {
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  m_text.append(buf, r.ptr);
}

void DumpVisitor::Floats(const float* v, int n) {
  m_text.push_back('[');
  for (int i = 0; i < n; ++i) {
    if (i) m_text.append(", ");
    Number(v[i]);
  }
  m_text.push_back(']');
}

}  // namespace tl
