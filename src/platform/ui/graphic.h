#pragma once

#include <cstdint>
#include <vector>

#include "platform/behaviour.h"
#include "platform/math.h"
#include "platform/texture.h"

namespace tl {

class RectTransform;

// One corner of a UI quad, in screen pixels (origin bottom left).
struct UiVertex {
  Vec2 position;
  Vec2 uv;
  Rgba color;
};

// Something a canvas draws in its node's rectangle: geometry as quads (four corners counter-
// clockwise from the bottom left), rebuilt only when the rectangle or the content changes, and
// batched by texture with the canvas's other graphics. A raycast target takes touches.
class Graphic : public Behaviour {
 public:
  Rgba m_color = Rgba::white();
  bool m_raycastTarget = true;

  template <class V>
  void VisitFields(V& v) {
    v.config("m_color", m_color);
    v.config("m_raycastTarget", m_raycastTarget);
  }

  Rgba color() const { return m_color; }
  void setColor(Rgba c);
  // The texture the geometry samples; none draws untextured (white).
  virtual const std::shared_ptr<Texture>* mainTexture() const = 0;
  // The content changed: the geometry is rebuilt at the next layout pass.
  void SetDirty() { m_dirty = true; }

  // Canvas step: brings the geometry up to date with the node's rectangle; true when it was
  // rebuilt.
  bool Rebuild(const RectTransform& rect);
  const std::vector<UiVertex>& vertices() const { return m_vertices; }
  // Grows at every rebuild, so the canvas knows when to rebatch.
  uint64_t geometryVersion() const { return m_version; }
  // Bounds of the geometry in screen pixels.
  const RectF& bounds() const { return m_bounds; }

  void OnEnable() override { SetDirty(); }

  // Appends a quad: the rectangle in pixels and its texture coordinates.
  static void AddQuad(std::vector<UiVertex>& out, const RectF& position, const RectF& uv,
                      Rgba color);

 protected:
  // Builds the geometry for the rectangle (screen pixels) at the given pixels per unit.
  virtual void Populate(const RectF& screenRect, Vec2 pixelScale, std::vector<UiVertex>& out) = 0;
  // Whether the content needs a rebuild beyond what SetDirty flagged (a grown font atlas).
  virtual bool NeedsRebuild() const { return false; }

 private:
  std::vector<UiVertex> m_vertices;
  RectF m_bounds;
  // The rectangle and scale the geometry was built for.
  RectF m_builtRect{0, 0, -1, -1};
  Vec2 m_builtScale;
  bool m_dirty = true;
  uint64_t m_version = 0;
};

}  // namespace tl
