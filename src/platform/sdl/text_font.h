#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/debug_overlay.h"
#include "platform/glyph_source.h"
#include "platform/math.h"
#include "platform/mesh.h"
#include "platform/texture.h"

namespace tl {

class ResourceStore;

// A TrueType font rasterized on demand into one glyph atlas. Glyphs are cached per pixel size,
// so steady text costs lookups only.
class TextFont : public GlyphSource {
 public:
  ~TextFont() override;
  // None with the reason when the bytes are not a font FreeType reads.
  static std::unique_ptr<TextFont> FromBytes(std::vector<uint8_t> bytes, std::string* error);
  // A font file of the resource store ("Fonts/Andika-Regular", .ttf or .otf).
  static std::unique_ptr<TextFont> LoadResource(ResourceStore& store, std::string_view path,
                                                std::string* error);

  const Glyph* GetGlyph(uint32_t codepoint, int pixelSize) override;
  Metrics GetMetrics(int pixelSize) override;
  const std::shared_ptr<Texture>& atlas() const override { return m_atlas; }
  // Grows when the atlas grows: texture coordinates laid out before are then stale.
  int atlasGeneration() const { return m_generation; }

 private:
  TextFont() = default;
  bool Place(int w, int h, int* x, int* y);

  struct Face;
  std::unique_ptr<Face> m_face;
  std::vector<uint8_t> m_bytes;  // FreeType reads the face from here for its whole life
  std::shared_ptr<Texture> m_atlas;
  int m_generation = 0;
  int m_shelfX = 1, m_shelfY = 1, m_shelfHeight = 0;
  int m_size = 0;  // the size FreeType is set to
  struct Entry {
    uint64_t key;
    Glyph glyph;
    bool drawable;
  };
  std::vector<Entry> m_glyphs;  // sorted by key
  std::vector<std::pair<int, Metrics>> m_metrics;
};

// How a label's text is laid out: size in pixels, colour, alignment in its rectangle, and
// markup (<color=#RRGGBBAA>...</color>, <mspace=N>...</mspace> with N in pixels or "em").
struct TextStyle {
  int fontSize = 16;
  Rgba color = Rgba::white();
  TextAnchor anchor = TextAnchor::UpperLeft;
  bool richText = true;
  float lineSpacing = 1;
};

// Appends the text's glyph quads to a mesh, in pixels with y downwards, laid out in the
// rectangle: positions, atlas texture coordinates and per-vertex colours, for the "text"
// shader with the font's atlas. Lines break at '\n' only. Returns the size of the laid-out
// block. Allocates nothing once the mesh's arrays have room.
Vec2 AppendText(Mesh& mesh, GlyphSource& font, const RectF& rect, std::string_view text,
                const TextStyle& style);

}  // namespace tl
