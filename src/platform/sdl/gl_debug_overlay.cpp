/*
 * Gathers a frame's labels into one mesh and draws them in a single call. BeginFrame empties the
 * mesh and the hash together, Label adds to both, and Draw comes last; without a font the mesh
 * stays empty and Draw does nothing.
 */
#include "platform/sdl/gl_debug_overlay.h"

#include "platform/sdl/gl_renderer.h"
#include "platform/sdl/text_font.h"

namespace tl {

GlDebugOverlay::GlDebugOverlay() {
  m_mesh.Reserve(512, 768);
  // Turns blending on; otherwise each glyph's quad would overwrite the scene around the letter.
  m_material.transparent = true;
}

// Defined here because the font's unique_ptr needs the whole TextFont type, which the header only
// declares.
GlDebugOverlay::~GlDebugOverlay() = default;

bool GlDebugOverlay::LoadFont(ResourceStore& store, std::string* error) {
  m_font = TextFont::LoadResource(store, "Fonts/Andika-Regular", error);
  if (!m_font) return false;
  m_material.texture = m_font->atlas();
  return true;
}

void GlDebugOverlay::BeginFrame() {
  m_mesh.Clear();
  ResetHash();
}

void GlDebugOverlay::Label(const RectF& rect, std::string_view text, int fontSize, Rgba color,
                           TextAnchor anchor) {
  if (!m_font || fontSize <= 0) return;
  HashLabel(rect, text, fontSize, color, anchor);
  TextStyle style;
  style.fontSize = fontSize;
  style.color = color;
  style.anchor = anchor;
  style.richText = false;
  AppendText(m_mesh, *m_font, rect, text, style);
}

void GlDebugOverlay::Draw(GlRenderer& renderer, int width, int height) {
  if (m_mesh.indices.empty()) return;
  renderer.DrawScreenPixels(m_mesh, m_material, width, height);
}

}  // namespace tl
