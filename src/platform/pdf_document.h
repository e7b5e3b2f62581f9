#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/vector_canvas.h"

namespace tl {

// A PDF of vector pages: filled shapes, round-capped lines and text in the standard Helvetica
// font, which every PDF reader has, so nothing is embedded and a sheet of traces stays a few
// tens of kilobytes. Text is written in WinAnsi encoding: characters outside it print as "?".
// Numbers are written to a tenth of a point, whatever the C locale says.
class PdfDocument : public VectorCanvas {
 public:
  // Starts a new page of the size in points (A4 is 595 x 842); drawing goes to it.
  void BeginPage(float width, float height);
  size_t pageCount() const { return m_pages.size(); }
  // The whole file: header, objects, cross-reference table and trailer.
  std::vector<uint8_t> Finish() const;

  void FillRect(RectF rect, Rgba color) override;
  void FillPolygon(std::span<const Vec2> points, Rgba color) override;
  void StrokePolyline(std::span<const Vec2> points, float width, Rgba color) override;
  void Text(Vec2 at, float size, std::string_view utf8, Rgba color) override;
  // Helvetica's widths approximated by character class; good for centring short labels.
  float TextWidth(float size, std::string_view utf8) override;

  // The UTF-8 text in WinAnsi bytes, escaped as a PDF string literal with its parentheses.
  static std::string EncodeText(std::string_view utf8);

 private:
  struct Page {
    float width = 0, height = 0;
    std::string content;
  };
  void Number(float v);
  void Point(Vec2 p);  // flipped to PDF's upward y
  void Color(Rgba c, const char* op);
  Page& page();

  std::vector<Page> m_pages;  // drawing before the first BeginPage opens an A4 page
};

}  // namespace tl
