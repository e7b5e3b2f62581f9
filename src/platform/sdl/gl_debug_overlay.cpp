/*
 * Collects a frame's labels in one mesh: BeginFrame empties it, Label appends text to it, and Draw
 * puts it on the screen in one go.
 */
#include "platform/sdl/gl_debug_overlay.h"

#include "platform/log.h"
#include "platform/sdl/gl_renderer.h"
#include "platform/sdl/text_font.h"

namespace tl {

GlDebugOverlay::GlDebugOverlay() {
  m_mesh.Reserve(512, 768);
  // Blended, because the text shader writes zero between glyphs, which an opaque draw would show
  // as black.
  m_material.transparent = true;
}

// Defined here, where TextFont is complete, as deleting m_font requires.
GlDebugOverlay::~GlDebugOverlay() = default;

TextFont* GlDebugOverlay::font() {
  if (!m_store) return m_font.get();
  std::string error;
  m_font = TextFont::LoadResource(*m_store, "Fonts/Andika-Regular", &error);
  m_store = nullptr;
  if (m_font)
    m_material.texture = m_font->atlas();
  else
    Log::Error("No overlay text: %s", error.c_str());
  return m_font.get();
}

void GlDebugOverlay::BeginFrame() {
  m_mesh.Clear();
  ResetHash();
}

void GlDebugOverlay::Label(const RectF& rect, std::string_view text, int fontSize, Rgba color,
                           TextAnchor anchor) {
  // A size of zero or less returns before font() can load anything.
  if (fontSize <= 0 || !font()) return;
  HashLabel(rect, text, fontSize, color, anchor);
  TextStyle style;
  style.fontSize = fontSize;
  style.color = color;
  style.anchor = anchor;
  style.richText = false;
  AppendText(m_mesh, *m_font, rect, text, style);
}

void GlDebugOverlay::Draw(GlRenderer& renderer, int width, int height) {
  // A frame without labels leaves the GL state untouched.
  if (m_mesh.indices.empty()) return;
  renderer.DrawScreenPixels(m_mesh, m_material, width, height);
}

}  // namespace tl
