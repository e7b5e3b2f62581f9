#pragma once

#include <string>

#include "platform/behaviour.h"
#include "platform/fields.h"

namespace tl {

class Image;

// Keeps the picture control of its node showing one glyph in the selected font, drawn in the
// small-glyph look of a progression level, and draws it again when the selected font or
// language changes. On a node without a picture control it does nothing.
class GlyphRenderer : public Behaviour {
  TL_BEHAVIOUR(GlyphRenderer)

 public:
  std::string glyphId = "A_41";
  int level = 3;

  template <class V>
  void VisitFields(V& v) {
    v.config("glyphId", glyphId);
    v.config("level", level);
  }

  void Awake() override;
  void Update() override;
  // Draws the glyph when the selected font or language is not the one last drawn with.
  void RenderIfChanged();

 private:
  Ref<Image> m_image;  // the node's picture control, found when created
  // The selected font and language of the last drawing; -1 before the first succeeds.
  int m_font = -1;
  int m_language = -1;
};

}  // namespace tl
