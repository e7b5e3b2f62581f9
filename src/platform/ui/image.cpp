/*
 * Turns a sprite into quads for the canvas in one of several ways. Populate picks the plain,
 * sliced or filled path; each takes its texture coordinates from SpriteUv, which maps the sprite's
 * rectangle within its texture to the 0 to 1 range. The setters mark the geometry dirty just when
 * a value really changes, so repeated calls cost no rebuild.
 */
#include "platform/ui/image.h"

#include <algorithm>
#include <cmath>

namespace tl {

TL_REGISTER_BEHAVIOUR(Image);

const std::shared_ptr<Texture>* Image::mainTexture() const {
  // The result points into the sprite, so it is valid only while that sprite is held.
  return m_sprite && m_sprite->texture ? &m_sprite->texture : nullptr;
}

void Image::setSprite(std::shared_ptr<Picture> sprite) {
  if (sprite == m_sprite) return;
  m_sprite = std::move(sprite);
  SetDirty();
}

void Image::setFillAmount(float amount) {
  // Clamped before the comparison, so 1.2 on a full image changes nothing.
  amount = Clamp01(amount);
  if (amount == m_fillAmount) return;
  m_fillAmount = amount;
  SetDirty();
}

RectF Image::SpriteUv() const {
  if (!m_sprite || !m_sprite->texture || m_sprite->texture->width() <= 0) return {0, 0, 1, 1};
  const float w = float(m_sprite->texture->width()), h = float(m_sprite->texture->height());
  const RectF& p = m_sprite->rect;
  return {p.x / w, p.y / h, p.width / w, p.height / h};
}

RectF Image::FitAspect(const RectF& r) const {
  if (!m_preserveAspect || !m_sprite || m_sprite->rect.height <= 0 || r.height <= 0) return r;
  const float aspect = m_sprite->rect.width / m_sprite->rect.height;
  // A 200 by 100 sprite in a 300 by 100 rectangle has aspect 2 against 3, so it is drawn 200 wide
  // with 50 free on each side.
  if (r.width / r.height > aspect) {
    const float w = r.height * aspect;
    return {r.x + (r.width - w) / 2, r.y, w, r.height};
  }
  const float h = r.width / aspect;
  return {r.x, r.y + (r.height - h) / 2, r.width, h};
}

void Image::Populate(const RectF& r, Vec2 pixelScale, std::vector<UiVertex>& out) {
  if (m_type == ImageType::Sliced && m_sprite)
    PopulateSliced(r, pixelScale, out);
  else if (m_type == ImageType::Filled)
    PopulateFilled(FitAspect(r), out);
  else
    AddQuad(out, FitAspect(r), SpriteUv(), m_color);
}

// Corners keep their size (shrunk together when the rectangle is smaller than they are), edges
// stretch along, the centre both ways.
void Image::PopulateSliced(const RectF& r, Vec2 pixelScale, std::vector<UiVertex>& out) const {
  const RectF uv = SpriteUv();
  const Vec2 pic = m_sprite->rect.size();
  // A multiplier of 2 halves the drawn border; the lower limit prevents a division by zero.
  const float k = 1.0f / std::max(0.01f, m_pixelsPerUnitMultiplier);
  float left = m_borderMin.x * k * pixelScale.x, right = m_borderMax.x * k * pixelScale.x;
  float bottom = m_borderMin.y * k * pixelScale.y, top = m_borderMax.y * k * pixelScale.y;
  // Borders of 30 and 30 in a width of 40 are both scaled by 2/3 to 20, so they meet without
  // overlapping and the middle column vanishes.
  if (left + right > r.width && left + right > 0) {
    const float s = r.width / (left + right);
    left *= s;
    right *= s;
  }
  if (bottom + top > r.height && bottom + top > 0) {
    const float s = r.height / (bottom + top);
    bottom *= s;
    top *= s;
  }
  const float xs[4] = {r.x, r.x + left, r.xMax() - right, r.xMax()};
  const float ys[4] = {r.y, r.y + bottom, r.yMax() - top, r.yMax()};
  // Texture cuts use the unscaled border in sprite pixels, so a shrunken corner still shows its
  // whole picture.
  const float us[4] = {uv.x, uv.x + uv.width * m_borderMin.x / pic.x,
                       uv.xMax() - uv.width * m_borderMax.x / pic.x, uv.xMax()};
  const float vs[4] = {uv.y, uv.y + uv.height * m_borderMin.y / pic.y,
                       uv.yMax() - uv.height * m_borderMax.y / pic.y, uv.yMax()};
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x) {
      if (xs[x + 1] <= xs[x] || ys[y + 1] <= ys[y]) continue;
      AddQuad(out, RectF(xs[x], ys[y], xs[x + 1] - xs[x], ys[y + 1] - ys[y]),
              RectF(us[x], vs[y], us[x + 1] - us[x], vs[y + 1] - vs[y]), m_color);
    }
}

void Image::PopulateFilled(const RectF& r, std::vector<UiVertex>& out) const {
  const RectF uv = SpriteUv();
  const float f = Clamp01(m_fillAmount);
  if (f <= 0) return;
  // Position and texture are cut by the same fraction, so the picture is uncovered rather than
  // squeezed.
  if (m_fillMethod == FillMethod::Horizontal) {
    AddQuad(out, RectF(r.x, r.y, r.width * f, r.height), RectF(uv.x, uv.y, uv.width * f, uv.height),
            m_color);
    return;
  }
  if (m_fillMethod == FillMethod::Vertical) {
    AddQuad(out, RectF(r.x, r.y, r.width, r.height * f), RectF(uv.x, uv.y, uv.width, uv.height * f),
            m_color);
    return;
  }
  // Clockwise from the top: a fan of thin slices from the centre, each a quad whose first two
  // corners coincide, so it batches with everything else.
  constexpr int kSlices = 48;
  const Vec2 c = r.center();
  // Finds where a ray from the centre leaves the rectangle, by scaling the direction to the nearer
  // edge. Turn 0 points up and 0.25 right. An axis the ray does not move along gets a huge
  // distance, so the other one decides.
  auto edgePoint = [&](float turn) {
    const float a = turn * 2 * kPi;
    const Vec2 d(std::sin(a), std::cos(a));
    const float sx = std::fabs(d.x) > 1e-6f ? (r.width / 2) / std::fabs(d.x) : 1e30f;
    const float sy = std::fabs(d.y) > 1e-6f ? (r.height / 2) / std::fabs(d.y) : 1e30f;
    return c + d * std::min(sx, sy);
  };
  auto toUv = [&](Vec2 p) {
    return Vec2(uv.x + uv.width * (p.x - r.x) / std::max(1e-6f, r.width),
                uv.y + uv.height * (p.y - r.y) / std::max(1e-6f, r.height));
  };
  // A fill of 0.5 takes 24 slices and a tiny one still takes 1. The slices divide f evenly, so the
  // last edge falls exactly at the fill amount.
  const int n = std::max(1, int(std::ceil(f * kSlices)));
  for (int i = 0; i < n; ++i) {
    const Vec2 a = edgePoint(f * float(i) / float(n)), b = edgePoint(f * float(i + 1) / float(n));
    out.push_back({c, toUv(c), m_color});
    out.push_back({c, toUv(c), m_color});
    // b lies further clockwise than a, so centre, b, a keeps the counter-clockwise order of the
    // other quads.
    out.push_back({b, toUv(b), m_color});
    out.push_back({a, toUv(a), m_color});
  }
}

}  // namespace tl
