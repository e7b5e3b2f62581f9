/*
 * Turns a laid-out sheet into PDF bytes or pixels by running the same ReportSheet::Paint against
 * two kinds of canvas. Encode picks the format from the name's ending, and Write hands the
 * resulting bytes to AtomicFile. No layout happens here: pages and cells come ready from the
 * sheet.
 */
#include "screens/report_export.h"

#include <cmath>

#include "persistence/atomic_file.h"
#include "platform/pdf_document.h"
#include "platform/raster_canvas.h"
#include "screens/report_sheet.h"

namespace tl {

namespace {

constexpr float kPictureScale = 1.5f;  // 893 pixels wide: sharp on a phone, small to send

}  // namespace

std::vector<uint8_t> ReportExport::Pdf(const ReportSheet& sheet) {
  PdfDocument pdf;
  for (size_t i = 0; i < sheet.pages().size(); ++i) {
    pdf.BeginPage(ReportSheet::kPageWidth, ReportSheet::kPageHeight);
    sheet.Paint(i, pdf);
  }
  return pdf.Finish();
}

std::shared_ptr<Texture> ReportExport::PagePicture(const ReportSheet& sheet, size_t page,
                                                   float scale, GlyphSource* font) {
  // Rounding up keeps the last partial pixel: 595 * 1.5 = 892.5 becomes 893 wide.
  auto picture = std::make_shared<Texture>(int(std::ceil(ReportSheet::kPageWidth * scale)),
                                           int(std::ceil(ReportSheet::kPageHeight * scale)));
  RasterCanvas canvas(*picture, scale, {0, 0}, font);
  sheet.Paint(page, canvas);
  picture->MarkChanged();
  return picture;
}

std::shared_ptr<Texture> ReportExport::Picture(const ReportSheet& sheet, float scale,
                                               GlyphSource* font) {
  // Counts at least one page, because pages - 1 on an unsigned 0 would wrap to a huge height. Two
  // pages give 2 * 842 + 16 = 1700 points, 2550 pixels at scale 1.5.
  const size_t pages = std::max<size_t>(1, sheet.pages().size());
  const float height = float(pages) * ReportSheet::kPageHeight + float(pages - 1) * kPageGap;
  auto picture = std::make_shared<Texture>(int(std::ceil(ReportSheet::kPageWidth * scale)),
                                           int(std::ceil(height * scale)));
  // The gaps between pages are a light grey, as pages lie on a table.
  for (size_t i = 0; i < picture->pixels().size(); i += 4) {
    picture->pixels()[i] = picture->pixels()[i + 1] = picture->pixels()[i + 2] = 214;
    picture->pixels()[i + 3] = 255;
  }
  RasterCanvas canvas(*picture, scale, {0, 0}, font);
  for (size_t i = 0; i < sheet.pages().size(); ++i) {
    // The origin is the point shown at the picture's top left, so a negative y moves the page
    // down: page 1 gets -858 and starts 858 points below the top.
    canvas.setOrigin({0, -float(i) * (ReportSheet::kPageHeight + kPageGap)});
    sheet.Paint(i, canvas);
  }
  picture->MarkChanged();
  return picture;
}

std::vector<uint8_t> ReportExport::Encode(const ReportSheet& sheet, const std::string& name,
                                          GlyphSource* font, std::string* error) {
  std::vector<uint8_t> bytes;
  // The font plays no part in a PDF. error must not be null, as the failing branches write through
  // it.
  if (name.ends_with(".pdf"))
    bytes = Pdf(sheet);
  else if (name.ends_with(".png"))
    bytes = Picture(sheet, kPictureScale, font)->EncodePng();
  else
    return *error = "a report sheet is a .pdf or a .png file", bytes;
  if (bytes.empty()) *error = "the picture could not be encoded";
  return bytes;
}

std::string ReportExport::MediaType(const std::string& name) {
  if (name.ends_with(".pdf")) return "application/pdf";
  if (name.ends_with(".png")) return "image/png";
  return {};
}

bool ReportExport::Write(const ReportSheet& sheet, const std::string& path, GlyphSource* font,
                         std::string* error) {
  // Empty bytes end the call before the disk is touched, with Encode's reason still in *error.
  const std::vector<uint8_t> bytes = Encode(sheet, path, font, error);
  return !bytes.empty() && AtomicFile::Write(path, bytes, error);
}

}  // namespace tl
