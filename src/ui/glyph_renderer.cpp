#include "ui/glyph_renderer.h"

#include "app/scene_controller.h"
#include "platform/node.h"
#include "platform/ui/image.h"

namespace tl {

TL_REGISTER_BEHAVIOUR(GlyphRenderer);

void GlyphRenderer::Awake() {
  m_font = m_language = -1;
  m_image = node()->GetBehaviour<Image>();
  RenderIfChanged();
}

void GlyphRenderer::Update() {
  RenderIfChanged();
}

void GlyphRenderer::RenderIfChanged() {
  Image* image = m_image.get();
  SceneController* c = SceneController::instance();
  if (!image || !c) return;
  const int font = c->selectedFont(), language = c->selectedLanguage();
  if (font == m_font && language == m_language) return;
  // Remembered only once drawn: a preview made before the render camera is ready draws as soon
  // as it is.
  if (c->RenderGlyph(glyphId, *image, level)) {
    m_font = font;
    m_language = language;
  }
}

}  // namespace tl
