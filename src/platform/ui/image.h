#pragma once

#include <memory>

#include "platform/fields.h"
#include "platform/texture.h"
#include "platform/ui/graphic.h"

namespace tl {

enum class ImageType { Simple = 0, Sliced = 1, Filled = 2 };
TL_ENUM_NAMES(ImageType, Simple, Sliced, Filled)
enum class FillMethod { Horizontal = 0, Vertical = 1, Radial360 = 2 };
TL_ENUM_NAMES(FillMethod, Horizontal, Vertical, Radial360)

// A picture (or a plain colour without one) in the node's rectangle: stretched whole (simple),
// cut in nine with fixed corners (sliced, for round buttons and panels of any size), or filled
// to a share (filled: from the left or bottom, or clockwise from the top).
class Image : public Graphic {
  TL_BEHAVIOUR(Image)

 public:
  std::shared_ptr<Picture> m_sprite;
  ImageType m_type = ImageType::Simple;
  // Slice borders in picture pixels: left and bottom, right and top.
  Vec2 m_borderMin;
  Vec2 m_borderMax;
  // Scales the sliced corners: 2 draws them at half the picture's pixels.
  float m_pixelsPerUnitMultiplier = 1;
  FillMethod m_fillMethod = FillMethod::Horizontal;
  float m_fillAmount = 1;  // 0..1
  // Keeps the picture's proportions inside the rectangle (simple and filled).
  bool m_preserveAspect = false;

  template <class V>
  void VisitFields(V& v) {
    Graphic::VisitFields(v);
    v.config("m_sprite", m_sprite);
    v.config("m_type", m_type);
    v.config("m_borderMin", m_borderMin);
    v.config("m_borderMax", m_borderMax);
    v.config("m_pixelsPerUnitMultiplier", m_pixelsPerUnitMultiplier);
    v.config("m_fillMethod", m_fillMethod);
    v.config("m_fillAmount", m_fillAmount);
    v.config("m_preserveAspect", m_preserveAspect);
  }

  const std::shared_ptr<Texture>* mainTexture() const override;
  void setSprite(std::shared_ptr<Picture> sprite);
  float fillAmount() const { return m_fillAmount; }
  void setFillAmount(float amount);

 protected:
  void Populate(const RectF& r, Vec2 pixelScale, std::vector<UiVertex>& out) override;

 private:
  RectF SpriteUv() const;
  RectF FitAspect(const RectF& r) const;
  void PopulateSliced(const RectF& r, Vec2 pixelScale, std::vector<UiVertex>& out) const;
  void PopulateFilled(const RectF& r, std::vector<UiVertex>& out) const;
};

}  // namespace tl
