#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/texture.h"

namespace tl {

class GlyphSource;
class ReportSheet;

// The report sheet as files: a PDF of its pages, or one picture with the pages one under the
// other. Both are written whole and private to the user, as the child's other data.
class ReportExport {
 public:
  static constexpr float kPageGap = 16;  // points between the pages of the picture

  static std::vector<uint8_t> Pdf(const ReportSheet& sheet);
  // The pages at `scale` pixels per point, drawn with the font (none: without text).
  // One page at `scale` pixels per point.
  static std::shared_ptr<Texture> PagePicture(const ReportSheet& sheet, size_t page, float scale,
                                              GlyphSource* font);
  static std::shared_ptr<Texture> Picture(const ReportSheet& sheet, float scale, GlyphSource* font);
  // The bytes of a ".pdf" or ".png" file by the name's ending; empty with the reason in
  // *error for any other ending or when the picture cannot be encoded.
  static std::vector<uint8_t> Encode(const ReportSheet& sheet, const std::string& name,
                                     GlyphSource* font, std::string* error);
  // The media type of such a file ("application/pdf", "image/png"); empty for others.
  static std::string MediaType(const std::string& name);
  // Writes a ".pdf" or ".png" path by its ending; false with the reason in *error otherwise or
  // when the file cannot be written.
  static bool Write(const ReportSheet& sheet, const std::string& path, GlyphSource* font,
                    std::string* error);
};

}  // namespace tl
