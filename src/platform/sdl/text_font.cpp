/*
 * Rasterizes glyphs with FreeType into one growing atlas texture and lays text out as coloured
 * quads that sample it. GetGlyph looks in a sorted cache first; on a miss it renders the glyph,
 * asks Place for room and copies the coverage into the atlas. AppendText walks the text line by
 * line through WalkLine, once to get every glyph into the atlas and then to measure and emit.
 * GetGlyph and GetMetrics share one FreeType face, whose current size is tracked in m_size.
 */
#include "platform/sdl/text_font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/resource_store.h"
#include "platform/text_markup.h"

namespace tl {

namespace {

constexpr int kAtlasWidth = 1024;
constexpr int kMaxAtlasHeight = 4096;
constexpr int kPadding = 1;

FT_Library Library() {
  // One library for the process; FreeType frees it at exit with the faces gone.
  static FT_Library lib = [] {
    FT_Library l = nullptr;
    // A failed start is remembered too: the initializer runs once, so every later call also gets
    // null.
    if (FT_Init_FreeType(&l)) return FT_Library(nullptr);
    return l;
  }();
  return lib;
}

// The markup state that carries from one line to the next.
struct RunState {
  static constexpr int kDepth = 8;
  Rgba colors[kDepth];
  int depth = 0;  // colours pushed above the style's own
  float monospace = 0;
  // With nothing pushed, the style's own colour applies.
  Rgba color(const Rgba& base) const { return depth ? colors[depth - 1] : base; }
};

// Applies a tag found at text[i] == '<'; false when it is not one we know (then it is text).
bool ApplyTag(std::string_view text, size_t& i, RunState& st, int fontSize) {
  size_t close = text.find('>', i);
  // Each failure returns before i moves, so the caller draws the '<' as an ordinary character.
  if (close == std::string_view::npos) return false;
  std::string_view tag = text.substr(i + 1, close - i - 1);
  if (tag.starts_with("color=")) {
    Rgba c;
    if (!ParseHexColor(tag.substr(6), &c)) return false;
    if (st.depth < RunState::kDepth) st.colors[st.depth++] = c;
  } else if (tag == "/color") {
    if (st.depth > 0) --st.depth;
  } else if (tag.starts_with("mspace=")) {
    std::string_view v = tag.substr(7);
    bool em = v.ends_with("em");
    if (em) v.remove_suffix(2);
    char buf[32];
    if (v.empty() || v.size() >= sizeof buf) return false;
    // strtof needs a terminated string, which a view into the text is not.
    std::memcpy(buf, v.data(), v.size());
    buf[v.size()] = 0;
    char* end = nullptr;
    float n = std::strtof(buf, &end);
    // The whole value must be a number; the negated comparison turns away NaN along with
    // negatives.
    if (end != buf + v.size() || !(n >= 0)) return false;
    // At font size 20, "0.5em" gives cells 10 pixels wide. Zero means no fixed width, the same as
    // after the closing tag.
    st.monospace = em ? n * float(fontSize) : n;
  } else if (tag == "/mspace") {
    st.monospace = 0;
  } else {
    return false;
  }
  i = close + 1;
  return true;
}

}  // namespace

// Keeps FreeType's types out of the header and releases the face with its owner.
struct TextFont::Face {
  FT_Face face = nullptr;
  ~Face() {
    if (face) FT_Done_Face(face);
  }
};

// Defined here because the unique_ptr can only delete Face where the type is complete.
TextFont::~TextFont() = default;

std::unique_ptr<TextFont> TextFont::FromBytes(std::vector<uint8_t> bytes, std::string* error) {
  FT_Library lib = Library();
  if (!lib) {
    if (error) *error = "FreeType does not start";
    return nullptr;
  }
  std::unique_ptr<TextFont> f(new TextFont());
  // The bytes move into the font before the face is opened, since FreeType keeps reading from that
  // memory rather than copying it.
  f->m_bytes = std::move(bytes);
  f->m_face = std::make_unique<Face>();
  if (FT_New_Memory_Face(lib, f->m_bytes.data(), FT_Long(f->m_bytes.size()), 0, &f->m_face->face)) {
    // Leaves nothing for Face's destructor to release when opening failed.
    f->m_face->face = nullptr;
    if (error) *error = "not a font FreeType reads";
    return nullptr;
  }
  f->m_atlas = std::make_shared<Texture>(kAtlasWidth, 256);
  f->m_atlas->setName("text atlas");
  f->m_atlas->repeat = false;
  // White everywhere, so filtering at a glyph's edge never darkens it.
  auto& px = f->m_atlas->pixels();
  for (size_t i = 0; i < px.size(); i += 4) px[i] = px[i + 1] = px[i + 2] = 255, px[i + 3] = 0;
  f->m_atlas->MarkChanged();
  f->m_glyphs.reserve(256);
  return f;
}

std::unique_ptr<TextFont> TextFont::LoadResource(ResourceStore& store, std::string_view path,
                                                 std::string* error) {
  auto bytes = store.LoadBytes(path, {".ttf", ".otf"});
  if (!bytes) {
    if (error) *error = "no font at " + std::string(path);
    return nullptr;
  }
  auto f = FromBytes(std::move(*bytes), error);
  if (!f && error) *error = std::string(path) + ": " + *error;
  return f;
}

TextFont::Metrics TextFont::GetMetrics(int pixelSize) {
  pixelSize = std::max(1, pixelSize);
  // There is one entry per size in use, so a plain search will do.
  for (auto& [size, m] : m_metrics)
    if (size == pixelSize) return m;
  FT_Face face = m_face->face;
  if (m_size != pixelSize) {
    FT_Set_Pixel_Sizes(face, 0, FT_UInt(pixelSize));
    m_size = pixelSize;
  }
  Metrics m;
  // FreeType gives these in 64ths of a pixel: 640 is 10 pixels.
  m.ascender = float(face->size->metrics.ascender) / 64.0f;
  m.descender = float(face->size->metrics.descender) / 64.0f;
  m.lineHeight = float(face->size->metrics.height) / 64.0f;
  m_metrics.emplace_back(pixelSize, m);
  return m;
}

// Finds room by filling shelves from left to right and top to bottom. From (1, 1), a 10x12 glyph
// moves the pen to x 12, and the next shelf starts at y 1 + 12 + 1 = 14. Returns false when the
// glyph is too wide or the atlas would have to exceed its greatest height.
bool TextFont::Place(int w, int h, int* x, int* y) {
  const int aw = m_atlas->width();
  if (w + 2 * kPadding > aw) return false;
  if (m_shelfX + w + kPadding > aw) {
    m_shelfX = kPadding;
    m_shelfY += m_shelfHeight + kPadding;
    m_shelfHeight = 0;
  }
  while (m_shelfY + h + kPadding > m_atlas->height()) {
    int nh = m_atlas->height() * 2;
    if (nh > kMaxAtlasHeight) return false;
    // Taller atlas: rows from the top stay where they are, new rows are empty.
    std::vector<uint8_t> old;
    old.swap(m_atlas->pixels());
    m_atlas->Resize(aw, nh);
    auto& px = m_atlas->pixels();
    // The width is unchanged, so every old row keeps its byte offset and placed glyphs keep their
    // x and y.
    std::memcpy(px.data(), old.data(), old.size());
    for (size_t i = old.size(); i < px.size(); i += 4)
      px[i] = px[i + 1] = px[i + 2] = 255, px[i + 3] = 0;
    // Pixel positions survive growth but v does not: row 64 is at v 0.75 in 256 rows and at 0.875
    // in 512.
    ++m_generation;
  }
  *x = m_shelfX;
  *y = m_shelfY;
  m_shelfX += w + kPadding;
  m_shelfHeight = std::max(m_shelfHeight, h);
  return true;
}

// Returns a pointer into the sorted cache, good only until the next call, which may insert and
// move the entries. Null means the glyph could not be loaded.
const TextFont::Glyph* TextFont::GetGlyph(uint32_t codepoint, int pixelSize) {
  pixelSize = std::max(1, pixelSize);
  // Size in the high half, codepoint in the low: 'A' at 16 pixels is 0x1000000041.
  const uint64_t key = (uint64_t(uint32_t(pixelSize)) << 32) | codepoint;
  auto it = std::lower_bound(m_glyphs.begin(), m_glyphs.end(), key,
                             [](const Entry& e, uint64_t k) { return e.key < k; });
  if (it != m_glyphs.end() && it->key == key) return it->drawable ? &it->glyph : nullptr;

  // Starts as not drawable and is stored even if loading fails, so a bad glyph is not tried again
  // on every use.
  Entry e{key, {}, false};
  FT_Face face = m_face->face;
  if (m_size != pixelSize) {
    FT_Set_Pixel_Sizes(face, 0, FT_UInt(pixelSize));
    m_size = pixelSize;
  }
  if (!FT_Load_Char(face, codepoint, FT_LOAD_RENDER)) {
    const FT_Bitmap& bm = face->glyph->bitmap;
    Glyph& g = e.glyph;
    g.width = int(bm.width);
    g.height = int(bm.rows);
    g.bearingX = face->glyph->bitmap_left;
    g.bearingY = face->glyph->bitmap_top;
    g.advance = float(face->glyph->advance.x) / 64.0f;
    e.drawable = true;
    // A space has no bitmap and takes no atlas room, yet it still advances the pen.
    if (g.width > 0 && g.height > 0) {
      if (Place(g.width, g.height, &g.x, &g.y)) {
        auto& px = m_atlas->pixels();
        const int aw = m_atlas->width();
        for (int r = 0; r < g.height; ++r) {
          const unsigned char* src =
              bm.buffer + (bm.pitch >= 0 ? r * bm.pitch : (g.height - 1 - r) * -bm.pitch);
          uint8_t* dst = px.data() + (size_t(g.y + r) * size_t(aw) + size_t(g.x)) * 4;
          // Only alpha takes the coverage; the colour stays white, and the vertex colour tints it.
          for (int c = 0; c < g.width; ++c) dst[c * 4 + 3] = src[c];
        }
        m_atlas->MarkChanged();
      } else {
        g.width = g.height = 0;  // atlas full: the glyph advances but shows nothing
      }
    }
  }
  // The iterator is stale if the atlas grew; find the place again.
  it = std::lower_bound(m_glyphs.begin(), m_glyphs.end(), key,
                        [](const Entry& x, uint64_t k) { return x.key < k; });
  it = m_glyphs.insert(it, e);
  return it->drawable ? &it->glyph : nullptr;
}


namespace {

// Walks one line (no '\n' inside): measures it, and when mesh is given emits its quads with
// the pen starting at (x, baseline).
float WalkLine(std::string_view line, RunState& st, GlyphSource& font, const TextStyle& style,
               Mesh* mesh, float x, float baseline) {
  const float start = x;
  // Read once for the line, which holds while emitting because AppendText has already brought in
  // every glyph.
  const float atlasW = float(font.atlas()->width()), atlasH = float(font.atlas()->height());
  size_t i = 0;
  while (i < line.size()) {
    if (style.richText && line[i] == '<' && ApplyTag(line, i, st, style.fontSize)) continue;
    // The loop relies on this call to move i past the character.
    uint32_t cp = DecodeUtf8(line, i);
    const GlyphSource::Glyph* g = font.GetGlyph(cp, style.fontSize);
    if (!g) continue;
    float advance = st.monospace > 0 ? st.monospace : g->advance;
    // Centres the glyph in its cell: an advance of 8 in a cell of 12 shifts it by 2.
    float offset = st.monospace > 0 ? (st.monospace - g->advance) / 2 : 0;
    if (mesh && g->width > 0) {
      // Whole pixel positions keep the glyph sharp; the pen itself keeps its fraction, so rounding
      // does not add up along the line.
      float x0 = std::round(x + offset) + float(g->bearingX);
      float y0 = std::round(baseline) - float(g->bearingY);
      float x1 = x0 + float(g->width), y1 = y0 + float(g->height);
      // Atlas rows run from the top, texture coordinate v from the bottom.
      float u0 = float(g->x) / atlasW, u1 = float(g->x + g->width) / atlasW;
      float v0 = 1 - float(g->y) / atlasH, v1 = 1 - float(g->y + g->height) / atlasH;
      uint32_t base = uint32_t(mesh->vertices.size());
      Rgba c = st.color(style.color);
      mesh->vertices.push_back({x0, y0, 0});
      mesh->vertices.push_back({x1, y0, 0});
      mesh->vertices.push_back({x1, y1, 0});
      mesh->vertices.push_back({x0, y1, 0});
      mesh->uv.push_back({u0, v0});
      mesh->uv.push_back({u1, v0});
      mesh->uv.push_back({u1, v1});
      mesh->uv.push_back({u0, v1});
      for (int k = 0; k < 4; ++k) mesh->colors.push_back(c);
      // Two triangles over the four corners, offset by the vertices already in the mesh so that
      // several texts can share it.
      for (uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) mesh->indices.push_back(base + k);
    }
    x += advance;
  }
  return x - start;
}

}  // namespace

Vec2 AppendText(Mesh& mesh, GlyphSource& font, const RectF& rect, std::string_view text,
                const TextStyle& style) {
  const GlyphSource::Metrics m = font.GetMetrics(style.fontSize);
  const float lineHeight = m.lineHeight * style.lineSpacing;
  int lines = 1;
  for (char c : text) lines += c == '\n';
  const float blockHeight = float(lines) * lineHeight;
  const int anchor = int(style.anchor);
  // Anchors count row by row in threes: 5 is column 2 and row 1, so right aligned and vertically
  // centred.
  const int column = anchor % 3, row = anchor / 3;
  float top = rect.y;
  if (row == 1) top += (rect.height - blockHeight) / 2;
  if (row == 2) top += rect.height - blockHeight;

  // Rasterize every glyph before any texture coordinate is taken, so that an atlas that grows
  // on the way does not leave earlier quads of this text stale.
  RunState measure;
  // The comparison includes the end, so empty text is one line and a trailing '\n' adds an empty
  // one, in agreement with the count above.
  for (size_t s = 0; s <= text.size();) {
    size_t e = std::min(text.find('\n', s), text.size());
    WalkLine(text.substr(s, e - s), measure, font, style, nullptr, 0, 0);
    s = e + 1;
  }

  RunState st;
  float widest = 0;
  int lineIndex = 0;
  for (size_t s = 0; s <= text.size(); ++lineIndex) {
    size_t e = std::min(text.find('\n', s), text.size());
    std::string_view line = text.substr(s, e - s);
    // Measuring works on a copy; otherwise the line's tags would be applied twice, here and again
    // when emitting.
    RunState probe = st;
    float width = WalkLine(line, probe, font, style, nullptr, 0, 0);
    widest = std::max(widest, width);
    float x = rect.x;
    if (column == 1) x += (rect.width - width) / 2;
    if (column == 2) x += rect.width - width;
    float baseline = top + float(lineIndex) * lineHeight + m.ascender;
    WalkLine(line, st, font, style, &mesh, x, baseline);
    s = e + 1;
  }
  mesh.MarkChanged();
  return {widest, blockHeight};
}

}  // namespace tl
