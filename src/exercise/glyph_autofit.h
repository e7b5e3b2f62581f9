#pragma once

#include <optional>

#include "platform/fields.h"
#include "platform/math.h"

namespace tl {

class Camera;
class Letter;

// Per axis: whether a fit rule applies horizontally, vertically.
struct GlyphFitPermissions {
  bool horizontal = false;
  bool vertical = false;

  template <class V>
  void VisitFields(V& v) {
    v.config("horizontal", horizontal);
    v.config("vertical", vertical);
  }
};

// Per axis: how far the fit may make the glyph larger than its template.
struct GlyphUpscaleType {
  enum class Type {
    Off = 0,       // never larger than the template scale
    KeppSize = 1,  // larger up to the screen's width-to-height ratio
    Fit = 2        // as large as the area allows
  };
  Type horizontal = Type::Off;
  Type vertical = Type::Off;

  template <class V>
  void VisitFields(V& v) {
    v.config("horizontal", horizontal);
    v.config("vertical", vertical);
  }
};
TL_ENUM_NAMES(GlyphUpscaleType::Type, Off, KeppSize, Fit)

// The areas a glyph is fitted into, per orientation, as pixel rectangles from the bottom left
// of the screen. Whoever owns the layout resolves them anew for every fit.
struct GlyphFitAreas {
  std::optional<RectF> portrait;
  std::optional<RectF> landscape;
};

// What the fit reads of the screen: its size and safe area in pixels and the main view that
// turns pixels into world points.
struct GlyphFitScreen {
  Vec2 size;
  RectF safeArea;
  const Camera* view = nullptr;

  // The installed platform's screen and the main view.
  static GlyphFitScreen Current();
};

// Fits the exercise glyph into a screen area: as large as the permissions allow, centred as
// told, on phones and tablets in both orientations and under display cut-outs. The exercise
// screen refits on every change of the screen size; the glyph-set board uses the same result
// as the landing place of the glyph the child picked.
class GlyphAutofitter {
 public:
  bool m_glyphUnderSafeArea = false;
  GlyphFitPermissions m_computeTheGlyphCenter;
  GlyphFitPermissions m_centerItInFitArea;
  GlyphFitPermissions m_downscaleToFit;
  GlyphUpscaleType m_upscaleToFit;
  // When set, every glyph is fitted as if it reached at least the box from
  // m_writingLinesMin to m_writingLinesMax (glyph units: the writing lines and the widest
  // glyph) and the height of its guide lines, so the lines stay in place from one glyph of a
  // set to the next, every line stays in the area and letters keep their relative sizes; a
  // glyph beyond the box still fits whole.
  bool m_fitWritingLines = false;
  Vec2 m_writingLinesMin{-4, -6};
  Vec2 m_writingLinesMax{4, 3};
  // Screen size in pixels at the last fit; (0, 0) forces a new fit.
  Vec2 m_lastScreenSize;

  template <class V>
  void VisitFields(V& v) {
    v.config("m_glyphUnderSafeArea", m_glyphUnderSafeArea);
    v.config("m_computeTheGlyphCenter", m_computeTheGlyphCenter);
    v.config("m_centerItInFitArea", m_centerItInFitArea);
    v.config("m_downscaleToFit", m_downscaleToFit);
    v.config("m_upscaleToFit", m_upscaleToFit);
    v.config("m_fitWritingLines", m_fitWritingLines);
    v.config("m_writingLinesMin", m_writingLinesMin);
    v.config("m_writingLinesMax", m_writingLinesMax);
    v.state("m_lastScreenSize", m_lastScreenSize);
  }

  // Position and scale, in world units of the main view, that fit the glyph's bounds into the
  // area; glyphTemplate's local scale is the glyph's base scale. Without a glyph: the origin
  // and scale 1.
  void GlyphAutofit(const Letter* glyph, const Letter* glyphTemplate, const GlyphFitAreas& areas,
                    const GlyphFitScreen& screen, Vec2& position, Vec2& scale) const;

  // Applies the fit to the glyph's local transform when the screen size differs from the last
  // fit; true when it did.
  // The bounds the fit works with: the glyph's own, grown to the writing lines when told.
  Aabb FitBounds(const Letter& glyph) const;

  bool UpdateGlyphAutofit(Letter* glyph, const Letter* glyphTemplate, const GlyphFitAreas& areas,
                          const GlyphFitScreen& screen);
};

}  // namespace tl
