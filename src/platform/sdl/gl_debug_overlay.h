#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/debug_overlay.h"
#include "platform/material.h"
#include "platform/mesh.h"

namespace tl {

class GlRenderer;
class ResourceStore;
class TextFont;

// The frame-rate and locale overlays, drawn with the text font over the finished scene.
class GlDebugOverlay : public DebugOverlay {
 public:
  GlDebugOverlay();
  ~GlDebugOverlay() override;
  // "Fonts/Andika-Regular" is read from the store when a label first needs it (most runs draw
  // none, and the font and its atlas are a few megabytes); without it labels draw nothing. The
  // store must outlive the overlay (the platform makes its store first and drops it last).
  void SetFontStore(ResourceStore* store) { m_store = store; }
  void BeginFrame() override;
  void Label(const RectF& rect, std::string_view text, int fontSize, Rgba color,
             TextAnchor anchor) override;
  void Draw(GlRenderer& renderer, int width, int height);

  // The font, read on the first call; none when the store has none (logged once).
  TextFont* font();
  const Mesh& mesh() const { return m_mesh; }

 private:
  // Where the font is read from; null once it has been read or tried.
  ResourceStore* m_store = nullptr;
  std::unique_ptr<TextFont> m_font;
  Mesh m_mesh;
  Material m_material{"text"};
};

}  // namespace tl
