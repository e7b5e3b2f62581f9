/*
 * Checks the printable progress sheet at three depths: its layout, its drawing commands and the
 * finished PDF and picture. Input builds a sheet's data from two counts, and ReportSheet divides
 * it into pages of cells. RecordingCanvas takes the place of a real canvas and keeps what Paint
 * draws, so lines can be told apart by colour. The export tests turn the same data into bytes or
 * pixels and look for ink inside GlyphBox. Each test builds its own sheet, so their order does not
 * matter.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/pdf_document.h"
#include "platform/texture.h"
#include "platform/vector_canvas.h"
#include "screens/report_export.h"
#include "screens/report_sheet.h"

namespace tl {
namespace {

namespace fs = std::filesystem;

const Rgba kGreen(0.13f, 0.55f, 0.27f, 1), kViolet(0.45f, 0.32f, 0.80f, 1);

// Remembers what a page draws: its texts and its lines by colour.
class RecordingCanvas : public VectorCanvas {
 public:
  void FillRect(RectF, Rgba) override {}
  // Only the colour is kept, which is enough to count the stars and tell earned from unearned.
  void FillPolygon(std::span<const Vec2>, Rgba c) override { polygons.push_back(c); }
  void StrokePolyline(std::span<const Vec2> p, float, Rgba c) override {
    // The points are copied because a span does not own them, and the caller's buffer may be gone
    // after the call.
    lines.push_back({c, {p.begin(), p.end()}});
  }
  void Text(Vec2 at, float, std::string_view t, Rgba) override {
    texts.push_back({std::string(t), at});
  }
  // A made-up but steady measure of half the size per byte: "Ana" at size 10 is 15 wide. A letter
  // of two bytes in UTF-8 counts twice.
  float TextWidth(float size, std::string_view t) override { return size * 0.5f * float(t.size()); }

  bool HasText(const std::string& t) const {
    return std::any_of(texts.begin(), texts.end(), [&](const auto& x) { return x.first == t; });
  }
  size_t LinesOf(Rgba c) const {
    return size_t(
        std::count_if(lines.begin(), lines.end(), [&](const auto& l) { return l.first == c; }));
  }
  std::vector<std::pair<std::string, Vec2>> texts;
  std::vector<std::pair<Rgba, std::vector<Vec2>>> lines;
  std::vector<Rgba> polygons;
};

// A set of n glyphs shaped as a vertical bar, the first `practised` of them traced on day 738000.
ReportSheetInput Input(size_t n, size_t practised) {
  ReportSheetInput in;
  in.childName = "Ana";
  // Six days after the day of the traces below.
  in.today = 738006;
  in.levels = {{"Level 1", kGreen}, {"Level 2", kViolet}};
  ReportSheetInput::Set set;
  set.title = "Capital letters";
  set.tracesPerWeek = {0, 0, 0, 2, int(practised)};
  for (size_t i = 0; i < n; ++i) {
    ReportSheetInput::Glyph g;
    g.id = "G" + std::to_string(i);
    g.maxStars = 3;
    g.model = {{{0, 0}, {0, 7}}};
    // The bar itself has no width, so the bounds give the glyph one unit across and seven up.
    g.low = {-0.5f, 0};
    g.high = {0.5f, 7};
    if (i < practised) {
      // Levels alternate from glyph to glyph: 26 practised glyphs make 13 green and 13 violet.
      g.level = int(i % 2);
      // Two stars of the three possible. The samples run through (0, 0) and (0, 7), the ends of
      // the model, so trace and model must coincide on the page.
      g.best = KeptTrace{2, 0.5f, 738000, {{{0, 0, 0, 0, true}, {0.5f, 0, 7, 0, false}}}};
      g.lastDay = 738000;
    }
    set.glyphs.push_back(g);
  }
  in.sets.push_back(set);
  return in;
}

TEST(ReportSheetTest, PagesHoldEveryGlyphOnceInReadingOrder) {
  struct Case {
    size_t glyphs, practised, pages, greenModels, violetModels;
  };
  const Case cases[] = {
      {26, 0, 1, 0, 0},  // nothing practised: every model grey, still one page
      {26, 1, 1, 1, 0},  // one practised at level 1
      {26, 26, 1, 13, 13}, {40, 40, 2, 20, 20},  // more than a page holds goes on to a second page
      {0, 0, 1, 0, 0},                           // an empty set still has its page
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.glyphs) + " glyphs, " + std::to_string(c.practised) +
                 " practised");
    const ReportSheet sheet(Input(c.glyphs, c.practised));
    ASSERT_EQ(sheet.pages().size(), c.pages);
    // These run on over all pages of a sheet, so a glyph repeated or lost at a page break upsets
    // the count.
    size_t next = 0, green = 0, violet = 0, ink = 0;
    for (size_t p = 0; p < sheet.pages().size(); ++p) {
      for (const ReportSheet::Cell& cell : sheet.pages()[p].cells) {
        EXPECT_EQ(cell.glyph, next++);
        EXPECT_LE(cell.rect.y + cell.rect.height, ReportSheet::kPageHeight - ReportSheet::kMargin);
        EXPECT_LE(cell.rect.x + cell.rect.width, ReportSheet::kPageWidth - ReportSheet::kMargin);
        const Vec2 centre{cell.rect.x + cell.rect.width / 2, cell.rect.y + cell.rect.height / 2};
        // The addresses are compared: CellAt must return the sheet's own cell, not an equal copy.
        EXPECT_EQ(sheet.CellAt(p, centre), &cell);
      }
      RecordingCanvas canvas;
      sheet.Paint(p, canvas);
      EXPECT_TRUE(canvas.HasText("Ana"));
      // The 0.62 repeats the tint that Paint gives a model, so both must change together. Green's
      // red part, for one, goes from 0.13 to about 0.67.
      green += canvas.LinesOf(Rgba::Lerp(kGreen, Rgba::white(), 0.62f));
      violet += canvas.LinesOf(Rgba::Lerp(kViolet, Rgba::white(), 0.62f));
      // Counts every polyline on the page, so with 26 glyphs and one practised it must reach
      // exactly 27. Anything else Paint drew as a polyline would break the sum.
      ink += canvas.lines.size();
      if (p == 0) {
        // Level 1 holds the even indices, so its share is half rounded up: 1 of 1, 13 of 26, 0 of
        // 0.
        EXPECT_TRUE(canvas.HasText("Level 1: " + std::to_string((c.practised + 1) / 2)));
        EXPECT_TRUE(canvas.HasText("not yet: " + std::to_string(c.glyphs - c.practised)));
      }
    }
    EXPECT_EQ(next, c.glyphs);
    EXPECT_EQ(green, c.greenModels);
    EXPECT_EQ(violet, c.violetModels);
    // Every glyph has its model; each practised one its trace too.
    EXPECT_EQ(ink, c.glyphs + c.practised);
  }
}

TEST(ReportSheetTest, AGlyphShowsItsStarsAndItsDayAndTheTraceLiesOnItsModel) {
  const ReportSheet sheet(Input(3, 1));
  RecordingCanvas canvas;
  sheet.Paint(0, canvas);
  EXPECT_TRUE(canvas.HasText(ReportSheetInput::DateText(738000)));
  // Days count from 0001-01-01 as day 0, which makes the sheet's today, 738006, 2021-08-05.
  EXPECT_EQ(ReportSheetInput::DateText(738000), "2021-07-30");
  // Three for the whole page, though it has three glyphs: the two that were never practised draw
  // no stars.
  EXPECT_EQ(canvas.polygons.size(), 3u) << "three stars, two of them earned";
  EXPECT_EQ(canvas.polygons[0], canvas.polygons[1]);
  EXPECT_NE(canvas.polygons[1], canvas.polygons[2]);
  // The model's line and the trace's run through the same points of the cell.
  const auto& model = canvas.lines[0].second;
  // A glyph's trace is drawn straight after its model, so the ink lies on top. Only the first
  // glyph is practised, which puts its trace at index 1.
  const auto& trace = canvas.lines[1].second;
  ASSERT_EQ(trace.size(), 2u);
  EXPECT_NEAR(trace[0].x, model.front().x, 1e-3);
  EXPECT_NEAR(trace[0].y, model.front().y, 1e-3);
  EXPECT_NEAR(trace[1].y, model.back().y, 1e-3);
  EXPECT_LT(trace[1].y, trace[0].y) << "glyph y grows upwards, the page's downwards";
  const RectF box = ReportSheet::GlyphBox(sheet.pages()[0].cells[0]);
  for (Vec2 p : trace) {
    EXPECT_GE(p.y, box.y - 1e-3);
    EXPECT_LE(p.y, box.y + box.height + 1e-3);
  }
}

TEST(ReportSheetTest, ThePdfIsWellFormedAndAnotherReaderDrawsIt) {
  const ReportSheet sheet(Input(26, 5));
  const std::vector<uint8_t> pdf = ReportExport::Pdf(sheet);
  const std::string text(pdf.begin(), pdf.end());
  ASSERT_EQ(text.rfind("%PDF-1.4", 0), 0u);
  EXPECT_NE(text.find("/BaseFont /Helvetica"), std::string::npos);
  // The cross-reference table points at each object.
  const size_t xref = size_t(std::stol(text.substr(text.rfind("startxref") + 10)));
  ASSERT_EQ(text.compare(xref, 4, "xref"), 0);
  // The table opens with "xref", a line break and "0 ", seven bytes in all, and then the number of
  // entries. Entry 0 belongs to no object, so the loop starts at 1.
  const size_t count = size_t(std::stol(text.substr(xref + 7)));
  for (size_t i = 1; i < count; ++i) {
    // Entries are 20 bytes long and begin with a ten-digit offset. With 10 entries the header
    // takes 7 + 2 + 1 bytes, so entry 1 starts at xref + 30.
    const size_t offset =
        size_t(std::stol(text.substr(xref + 7 + std::to_string(count).size() + 1 + 20 * i, 10)));
    EXPECT_EQ(text.compare(offset, std::to_string(i).size() + 6, std::to_string(i) + " 0 obj"), 0)
        << i;
  }
  // Brackets and backslashes are escaped, ë becomes its single byte, and a character the encoding
  // lacks becomes a question mark.
  EXPECT_EQ(PdfDocument::EncodeText("Zoë (2) \\ ☺"), "(Zo\xeb \\(2\\) \\\\ ?)");

  // The checks above have already run by now; only the drawing by an outside program is skipped.
  if (std::system("command -v pdftoppm >/dev/null 2>&1") != 0) GTEST_SKIP() << "no pdftoppm";
  const fs::path dir = fs::temp_directory_path() / ("sheet-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  // The stream is a temporary, so the file is flushed and closed before pdftoppm reads it.
  std::ofstream(dir / "s.pdf", std::ios::binary).write(text.data(), std::streamsize(text.size()));
  // At 72 dots per inch one pixel is one PDF point, so the sheet's coordinates serve as pixel
  // positions below.
  const std::string command =
      "pdftoppm -r 72 -png " + (dir / "s.pdf").string() + " " + (dir / "page").string() + " 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0);
  std::ifstream png(dir / "page-1.png", std::ios::binary);
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(png)), {});
  auto page = Texture::Decode(bytes, "page");
  ASSERT_NE(page, nullptr);
  EXPECT_NEAR(page->width(), ReportSheet::kPageWidth, 1);
  // The ink of a practised glyph is there, in the first cell.
  const RectF box = ReportSheet::GlyphBox(sheet.pages()[0].cells[0]);
  // Walks down the middle column of the box, where the bar stands. The limit on red keeps out the
  // pale model, so only the trace's ink counts.
  int inked = 0;
  for (int y = int(box.y); y < int(box.y + box.height); ++y) {
    const Rgba c = page->GetPixel(int(box.x + box.width / 2), y);
    inked += c.b > c.r + 0.15f && c.r < 0.3f;
  }
  EXPECT_GT(inked, 10);
  fs::remove_all(dir);
}

TEST(ReportSheetTest, ThePictureStacksThePagesAndDrawsTheInk) {
  const ReportSheet sheet(Input(40, 1));
  // At scale 1 a pixel is one sheet unit. Forty glyphs need two pages, hence one gap in the
  // height.
  auto picture = ReportExport::Picture(sheet, 1, nullptr);
  EXPECT_EQ(picture->width(), int(ReportSheet::kPageWidth));
  EXPECT_EQ(picture->height(), int(2 * ReportSheet::kPageHeight + ReportExport::kPageGap));
  const RectF box = ReportSheet::GlyphBox(sheet.pages()[0].cells[0]);
  const Rgba ink = picture->GetPixel(int(box.x + box.width / 2), int(box.y + box.height / 2));
  EXPECT_LT(ink.r, 0.3f);
  EXPECT_GT(ink.b, 0.3f);
  const RectF grey = ReportSheet::GlyphBox(sheet.pages()[0].cells[1]);
  const Rgba model = picture->GetPixel(int(grey.x + grey.width / 2), int(grey.y + grey.height / 2));
  EXPECT_NEAR(model.r, 0.86f, 0.02f) << "an unpractised glyph's model is grey";
  EXPECT_LT(picture->GetPixel(5, int(ReportSheet::kPageHeight) + 8).r, 0.9f)
      << "the gap between pages";
  // Eight pixels past the gap the white paper of the second page must have begun.
  EXPECT_EQ(picture->GetPixel(5, int(ReportSheet::kPageHeight + ReportExport::kPageGap) + 8),
            Rgba::white());
  EXPECT_FALSE(picture->EncodePng().empty());
}

}  // namespace
}  // namespace tl
