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
  // Loads "Fonts/Andika-Regular"; without it labels draw nothing.
  bool LoadFont(ResourceStore& store, std::string* error);
  void BeginFrame() override;
  void Label(const RectF& rect, std::string_view text, int fontSize, Rgba color,
             TextAnchor anchor) override;
  void Draw(GlRenderer& renderer, int width, int height);

  TextFont* font() { return m_font.get(); }
  const Mesh& mesh() const { return m_mesh; }

 private:
  std::unique_ptr<TextFont> m_font;
  Mesh m_mesh;
  Material m_material{"text"};
};

}  // namespace tl
