#include "exercise/glyph_autofit.h"

#include <algorithm>
#include <limits>

#include "platform/camera.h"
#include "platform/device.h"
#include "platform/node.h"
#include "platform/platform.h"
#include "render/letter.h"
#include "render/static_line.h"

namespace tl {

namespace {

using Upscale = GlyphUpscaleType::Type;

// The factor one axis allows: the glyph's extents a (towards lo) and b (towards hi) around
// pos, at scale s, must stay within the area. A side the glyph does not reach sets no limit;
// when neither side limits, the factor is 1.
float AxisFactor(float a, float b, float lo, float hi, float pos, float s, float cap, Upscale type,
                 bool downscale) {
  constexpr float kNoLimit = std::numeric_limits<float>::infinity();
  float h = kNoLimit;
  if (b * (hi - pos) > 0 && b * s != 0) h = (hi - pos) / (b * s);
  if (a * (lo - pos) > 0 && a * s != 0) h = std::min(h, (lo - pos) / (a * s));
  if (h == kNoLimit) h = 1;
  if (h > cap && type != Upscale::Fit) h = cap;
  if (h < 1 && !downscale) h = 1;
  return h;
}

Vec2 WorldPoint(const Camera& view, Vec2 pixel) {
  return view.ScreenToWorldPoint({pixel.x, pixel.y, 0}).xy();
}

}  // namespace

GlyphFitScreen GlyphFitScreen::Current() {
  GlyphFitScreen s;
  if (Platform::Installed() && Platform::Get().device) {
    s.size = Vec2(float(Screen::width()), float(Screen::height()));
    s.safeArea = Screen::safeArea();
  }
  s.view = Camera::main();
  return s;
}

void GlyphAutofitter::GlyphAutofit(const Letter* glyph, const Letter* glyphTemplate,
                                   const GlyphFitAreas& areas, const GlyphFitScreen& screen,
                                   Vec2& position, Vec2& scale) const {
  position = Vec2(0, 0);
  scale = Vec2(1, 1);
  if (!glyph) return;
  if (glyphTemplate && glyphTemplate->node()) scale = glyphTemplate->node()->localScale().xy();
  const Camera* view = screen.view;

  // Under the safe area the glyph starts from its centre, scaled by its share of the height.
  float f = 1;
  if (m_glyphUnderSafeArea && view && screen.size.y > 0) {
    const RectF& safe = screen.safeArea;
    f = safe.height / screen.size.y;
    Vec2 a = WorldPoint(*view, {safe.xMin(), safe.yMin()});
    Vec2 b = WorldPoint(*view, {safe.xMax(), safe.yMax()});
    position = (a + b) * 0.5f;
    scale *= f;
  }

  const float viewW = view ? float(view->pixelWidth()) : screen.size.x;
  const float viewH = view ? float(view->pixelHeight()) : screen.size.y;
  const std::optional<RectF>& area =
      !areas.landscape || (viewH >= viewW && areas.portrait) ? areas.portrait : areas.landscape;
  if (!area || !view) return;
  const Vec2 lo = WorldPoint(*view, {area->xMin(), area->yMin()});
  const Vec2 hi = WorldPoint(*view, {area->xMax(), area->yMax()});

  if (m_centerItInFitArea.horizontal) position.x = (lo.x + hi.x) / 2;
  if (m_centerItInFitArea.vertical) position.y = (lo.y + hi.y) / 2;

  // The extents around the point that lands on the position. The base scale already carries
  // the safe-area share, so the extents stay in the glyph's own units.
  const Aabb bounds = FitBounds(*glyph);
  const Vec2 o(m_computeTheGlyphCenter.horizontal ? -bounds.center.x : 0,
               m_computeTheGlyphCenter.vertical ? -bounds.center.y : 0);
  const Vec2 A = bounds.min().xy() + o;
  const Vec2 B = bounds.max().xy() + o;

  const float E =
      screen.size.x > screen.size.y && screen.size.y > 0 ? screen.size.x / screen.size.y : 1.0f;
  const GlyphUpscaleType& up = m_upscaleToFit;
  const float capX = up.horizontal == Upscale::KeppSize ? E : 1;
  const float capY = up.vertical == Upscale::KeppSize ? E : 1;

  const float h = AxisFactor(A.x, B.x, lo.x, hi.x, position.x, scale.x, capX, up.horizontal,
                             m_downscaleToFit.horizontal);
  const float v = AxisFactor(A.y, B.y, lo.y, hi.y, position.y, scale.y, capY, up.vertical,
                             m_downscaleToFit.vertical);
  const float k = std::min(h, v);
  scale *= k;
  position += Vec2(o.x * scale.x, o.y * scale.y);
}

Aabb GlyphAutofitter::FitBounds(const Letter& glyph) const {
  Aabb b = glyph.m_bounds;
  if (!m_fitWritingLines) return b;
  b.Encapsulate(Vec3(m_writingLinesMin.x, m_writingLinesMin.y, 0));
  b.Encapsulate(Vec3(m_writingLinesMax.x, m_writingLinesMax.y, 0));
  // Only the lines' heights: they run across the whole glyph box and beyond.
  for (const auto& line : glyph.m_lineList) {
    if (!line || !line->m_line) continue;
    Aabb l({0, 0, 0}, {0, 0, 0});
    line->m_line->AddToBounds(l);
    b.Encapsulate(Vec3(b.center.x, l.min().y + line->m_offset.y, 0));
    b.Encapsulate(Vec3(b.center.x, l.max().y + line->m_offset.y, 0));
  }
  return b;
}

bool GlyphAutofitter::UpdateGlyphAutofit(Letter* glyph, const Letter* glyphTemplate,
                                         const GlyphFitAreas& areas, const GlyphFitScreen& screen) {
  if (!glyph || !glyph->node()) return false;
  if (screen.size == m_lastScreenSize) return false;
  m_lastScreenSize = screen.size;
  Vec2 position, scale;
  GlyphAutofit(glyph, glyphTemplate, areas, screen, position, scale);
  Node* n = glyph->node();
  n->setLocalScale({scale.x, scale.y, 1});
  n->setLocalPosition({position.x, position.y, 0});
  return true;
}

}  // namespace tl
