/*
 * Turns a string into glyph quads for the node's rectangle. The setters mark the graphic dirty,
 * and Populate then parses the text if needed, picks a pixel size and lets the layout emit the
 * vertices. The parsed layout is shared with plainText, and the font's atlas serves as the
 * texture.
 */
#include "platform/ui/label.h"

#include <algorithm>
#include <cmath>

#include "platform/glyph_source.h"
#include "platform/platform.h"

namespace tl {

TL_REGISTER_BEHAVIOUR(Label);

namespace {
GlyphSource* Font() {
  return Platform::Installed() ? Platform::Get().font.get() : nullptr;
}
}  // namespace

void Label::setText(std::string_view text) {
  if (text == m_text) return;
  m_text.assign(text);
  SetDirty();
}

void Label::setFontSize(int size) {
  if (size == m_fontSize) return;
  m_fontSize = size;
  SetDirty();
}

// The text and markup flag are public fields that can change without a setter, so they are
// compared with the parsed copies here instead of relying on a flag.
const std::string& Label::plainText() {
  if (!m_parsed || m_parsedText != m_text || m_parsedRich != m_richText) {
    m_layout.SetText(m_text, m_richText);
    m_parsedText = m_text;
    m_parsedRich = m_richText;
    m_parsed = true;
  }
  m_layout.PlainText(m_plain);
  return m_plain;
}

const std::shared_ptr<Texture>* Label::mainTexture() const {
  GlyphSource* font = Font();
  return font ? &font->atlas() : nullptr;
}

// Texture coordinates are shares of the atlas, so a resized atlas makes the built vertices point
// at the wrong places.
bool Label::NeedsRebuild() const {
  GlyphSource* font = Font();
  return font &&
         (font->atlas()->width() != m_atlasWidth || font->atlas()->height() != m_atlasHeight);
}

void Label::Populate(const RectF& r, Vec2 pixelScale, std::vector<UiVertex>& out) {
  GlyphSource* font = Font();
  if (!font) return;
  if (!m_parsed || m_parsedText != m_text || m_parsedRich != m_richText) {
    m_layout.SetText(m_text, m_richText);
    m_parsedText = m_text;
    m_parsedRich = m_richText;
    m_parsed = true;
  }
  // Kept above zero because the drawn size is divided by it below.
  const float scale = std::max(1e-4f, pixelScale.y);
  TextSettings s;
  s.color = m_color;
  s.alignment = m_alignment;
  s.wrap = m_wrap;
  s.lineSpacing = m_lineSpacing;
  s.unitScale = scale;
  // Glyphs are sized in real pixels: font size 36 at scale 1.5 gives 54, and dividing by the scale
  // later reports 36 again.
  s.pixelSize = std::max(1, int(std::lround(float(m_fontSize) * scale)));
  if (m_bestFit) {
    const int lo = std::max(1, int(std::lround(float(m_minSize) * scale)));
    const int hi = std::max(lo, int(std::lround(float(m_maxSize) * scale)));
    s.pixelSize = m_layout.BestFit(*font, s, r.size(), lo, hi);
  }
  m_drawnSize = int(std::lround(float(s.pixelSize) / scale));
  m_layout.Emit(*font, s, r, out);
  m_atlasWidth = font->atlas()->width();
  m_atlasHeight = font->atlas()->height();
}

}  // namespace tl
