/*
 * Appends numbers to the dump text, singly or as a bracketed list parted by commas; an n of 0
 * gives "[]".
 */
#include "platform/fields.h"

#include "platform/shortest_number.h"

namespace tl {

void DumpVisitor::Number(double v) {
  char buf[32];
  m_text.append(buf, WriteShortest(buf, buf + sizeof buf, v));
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
