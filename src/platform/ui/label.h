#pragma once

#include <string>
#include <string_view>

#include "platform/debug_overlay.h"
#include "platform/fields.h"
#include "platform/ui/graphic.h"
#include "platform/ui/text_anchor_names.h"
#include "platform/ui/text_layout.h"

namespace tl {

// Text in the node's rectangle with the platform's UI font: size in canvas units, alignment,
// wrapping between words, best fit (the largest size in a range that fits the rectangle) and
// the markup <color=#RRGGBBAA> and <mspace=N>. Labels let touches through unless told.
class Label : public Graphic {
  TL_BEHAVIOUR(Label)

 public:
  Label() { m_raycastTarget = false; }

  std::string m_text;
  int m_fontSize = 36;
  TextAnchor m_alignment = TextAnchor::MiddleCenter;
  bool m_wrap = true;
  bool m_richText = true;
  bool m_bestFit = false;
  int m_minSize = 12;
  int m_maxSize = 72;
  float m_lineSpacing = 1;

  template <class V>
  void VisitFields(V& v) {
    Graphic::VisitFields(v);
    v.config("m_text", m_text);
    v.config("m_fontSize", m_fontSize);
    v.config("m_alignment", m_alignment);
    v.config("m_wrap", m_wrap);
    v.config("m_richText", m_richText);
    v.config("m_bestFit", m_bestFit);
    v.config("m_minSize", m_minSize);
    v.config("m_maxSize", m_maxSize);
    v.config("m_lineSpacing", m_lineSpacing);
  }

  template <class V>
  void VisitHandlers(V& v) {
    v.handler("SetText", &Label::SetText);
  }

  const std::string& text() const { return m_text; }
  void setText(std::string_view text);
  // A control's event can show a text here ("SetText" with a string argument).
  void SetText(const std::string& text) { setText(text); }
  void setFontSize(int size);
  // The size the text was last drawn at, in canvas units (best fit picks it).
  int drawnFontSize() const { return m_drawnSize; }
  // The text as shown, without markup.
  const std::string& plainText();

  const std::shared_ptr<Texture>* mainTexture() const override;

 protected:
  void Populate(const RectF& r, Vec2 pixelScale, std::vector<UiVertex>& out) override;
  bool NeedsRebuild() const override;

 private:
  TextLayout m_layout;
  // The text and markup setting m_layout was parsed from.
  std::string m_parsedText;
  bool m_parsedRich = false;
  bool m_parsed = false;
  std::string m_plain;
  int m_drawnSize = 0;
  // The atlas size the texture coordinates were taken for.
  int m_atlasWidth = 0, m_atlasHeight = 0;
};

}  // namespace tl
