/*
 * Drawing calls are turned into PDF operators as text, appended to the content of the last page.
 * Colours, numbers and points each have one helper, so flipping y and rounding happen in one
 * place. Each shape sets the colour it uses, and a stroke its width too, so nothing depends on
 * what was drawn before. Finish then wraps the collected pages in numbered objects, noting where
 * each starts for the cross-reference table. It works on a copy, so drawing may go on and Finish
 * be called again.
 */
#include "platform/pdf_document.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/text_markup.h"

namespace tl {

namespace {

// WinAnsi has Latin-1's printable characters at their own codes; a few more sit in 0x80-0x9f.
int WinAnsi(uint32_t cp) {
  // Control characters such as a newline, and code points 0x7f to 0x9f, fall through to "?".
  if ((cp >= 0x20 && cp < 0x7f) || (cp >= 0xa0 && cp <= 0xff)) return int(cp);
  switch (cp) {
    case 0x20ac:
      return 0x80;  // euro
    case 0x2013:
      return 0x96;  // en dash
    case 0x2014:
      return 0x97;  // em dash
    case 0x2018:
      return 0x91;
    case 0x2019:
      return 0x92;
    case 0x201c:
      return 0x93;
    case 0x201d:
      return 0x94;
    case 0x2022:
      return 0x95;  // bullet
    default:
      return '?';
  }
}

void Append(std::string& out, const char* format, auto... args) {
  char buffer[64];
  const int n = std::snprintf(buffer, sizeof buffer, format, args...);
  // snprintf returns the length it wanted, not what it stored, so the count is capped at the 63
  // characters that fit. Longer pieces are cut: keep each format short and append long strings
  // directly.
  if (n > 0) out.append(buffer, size_t(std::min(n, int(sizeof buffer) - 1)));
}

}  // namespace

void PdfDocument::BeginPage(float width, float height) {
  m_pages.push_back({width, height, {}});
}

PdfDocument::Page& PdfDocument::page() {
  if (m_pages.empty()) BeginPage(595, 842);
  return m_pages.back();
}

void PdfDocument::Number(float v) {
  std::string& out = page().content;
  // Infinity and NaN have no PDF form and become 0. Otherwise 12.34 gives 123 tenths, written
  // "12.3 ", and 5 is written "5 ".
  long tenths = std::isfinite(v) ? std::lround(double(v) * 10) : 0;
  if (tenths < 0) {
    // The sign is written apart because integer division would lose it: -0.5 is -5 tenths, and -5
    // / 10 is 0.
    out += '-';
    tenths = -tenths;
  }
  Append(out, "%ld", tenths / 10);
  if (tenths % 10) Append(out, ".%ld", tenths % 10);
  out += ' ';
}

void PdfDocument::Point(Vec2 p) {
  Number(p.x);
  Number(page().height - p.y);
}

void PdfDocument::Color(Rgba c, const char* op) {
  // Three decimals suffice for eight-bit colour.
  const auto channel = [&](float v) {
    // Built from integers, as %f would follow the locale's decimal sign: 0.5 becomes "0.500 ".
    // Alpha is not written.
    Append(page().content, "%d.%03d ", v >= 1 ? 1 : 0,
           v >= 1 ? 0 : int(std::lround(std::clamp(v, 0.0f, 1.0f) * 1000)) % 1000);
  };
  channel(c.r);
  channel(c.g);
  channel(c.b);
  page().content += op;
  page().content += '\n';
}

void PdfDocument::FillRect(RectF r, Rgba color) {
  Color(color, "rg");
  // The re operator starts at the lower left corner, which is y + height here. On a page 842 high,
  // y 100 and height 50 give 692, and the rectangle reaches up to 742.
  Point({r.x, r.y + r.height});
  Number(r.width);
  Number(r.height);
  page().content += "re f\n";
}

void PdfDocument::FillPolygon(std::span<const Vec2> points, Rgba color) {
  if (points.size() < 3) return;
  Color(color, "rg");
  for (size_t i = 0; i < points.size(); ++i) {
    Point(points[i]);
    page().content += i == 0 ? "m " : "l ";
  }
  page().content += "h f\n";
}

void PdfDocument::StrokePolyline(std::span<const Vec2> points, float width, Rgba color) {
  if (points.empty()) return;
  // RG sets the stroke colour; the lower-case rg of the fills would leave lines in the colour of
  // an earlier stroke.
  Color(color, "RG");
  Number(width);
  page().content += "w 1 J 1 j\n";
  Point(points[0]);
  page().content += "m ";
  // A lone point is a zero-length line, which round caps draw as a dot.
  if (points.size() == 1) {
    Point(points[0]);
    page().content += "l ";
  }
  for (size_t i = 1; i < points.size(); ++i) {
    Point(points[i]);
    page().content += "l ";
  }
  page().content += "S\n";
}

void PdfDocument::Text(Vec2 at, float size, std::string_view utf8, Rgba color) {
  Color(color, "rg");
  page().content += "BT /F1 ";
  Number(size);
  page().content += "Tf ";
  // Td places the start of the baseline, so letters rise above this point.
  Point(at);
  page().content += "Td " + EncodeText(utf8) + " Tj ET\n";
}

float PdfDocument::TextWidth(float size, std::string_view utf8) {
  float em = 0;
  for (size_t i = 0; i < utf8.size();) {
    const uint32_t cp = DecodeUtf8(utf8, i);
    // At size 10, "10 m" adds 0.556 twice, 0.278 and 0.833, giving 22.23 points.
    em += cp == ' '                                                                      ? 0.278f
          : (cp >= '0' && cp <= '9')                                                     ? 0.556f
          : (cp >= 'A' && cp <= 'Z')                                                     ? 0.667f
          : (cp == 'i' || cp == 'l' || cp == 'j' || cp == 'I' || cp == '.' || cp == ',') ? 0.25f
          : (cp == 'm' || cp == 'w' || cp == 'M' || cp == 'W')                           ? 0.833f
                                                                                         : 0.52f;
  }
  return em * size;
}

std::string PdfDocument::EncodeText(std::string_view utf8) {
  std::string out = "(";
  for (size_t i = 0; i < utf8.size();) {
    const int c = WinAnsi(DecodeUtf8(utf8, i));
    // Unescaped, a parenthesis could end the string early and a backslash would start an escape.
    if (c == '(' || c == ')' || c == '\\') out += '\\';
    out += char(c);
  }
  return out + ")";
}

std::vector<uint8_t> PdfDocument::Finish() const {
  std::vector<Page> pages = m_pages;
  if (pages.empty()) pages.push_back({595, 842, {}});
  // The four bytes above 127 in the second line mark the file as binary for programs that would
  // otherwise treat it as text.
  std::string out = "%PDF-1.4\n%\xe2\xe3\xcf\xd3\n";
  std::vector<size_t> offsets;
  const auto object = [&](const std::string& body) {
    // An object's number is its place in this list, so the calls below must keep the order that
    // the written references assume.
    offsets.push_back(out.size());
    Append(out, "%zu 0 obj\n", offsets.size());
    out += body;
    out += "\nendobj\n";
  };
  // 1 catalog, 2 page tree, 3 font, then per page its page object and its content.
  object("<< /Type /Catalog /Pages 2 0 R >>");
  std::string kids;
  // Page i is object 4 + 2i and its content 5 + 2i: the second page is 8 0 R, with its content in
  // 9 0 R.
  for (size_t i = 0; i < pages.size(); ++i) Append(kids, "%zu 0 R ", 4 + 2 * i);
  std::string tree = "<< /Type /Pages /Kids [ " + kids + "] /Count ";
  Append(tree, "%zu >>", pages.size());
  object(tree);
  object("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
  for (size_t i = 0; i < pages.size(); ++i) {
    std::string p = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 ";
    Append(p, "%ld %ld] ", std::lround(pages[i].width), std::lround(pages[i].height));
    Append(p, "/Resources << /Font << /F1 3 0 R >> >> /Contents %zu 0 R >>", 5 + 2 * i);
    object(p);
    std::string stream;
    // Length counts the content's bytes alone, without the line break after "stream".
    Append(stream, "<< /Length %zu >>\nstream\n", pages[i].content.size());
    object(stream + pages[i].content + "endstream");
  }
  const size_t xref = out.size();
  Append(out, "xref\n0 %zu\n", offsets.size() + 1);
  out += "0000000000 65535 f \n";
  // Each entry must be exactly 20 bytes, including the space before the line break, since readers
  // find entries by position.
  for (size_t o : offsets) Append(out, "%010zu 00000 n \n", o);
  // Size also counts the free entry 0: one page makes five objects and a Size of 6.
  Append(out, "trailer\n<< /Size %zu /Root 1 0 R >>\nstartxref\n", offsets.size() + 1);
  Append(out, "%zu\n%%%%EOF\n", xref);
  return {out.begin(), out.end()};
}

}  // namespace tl
