#pragma once

#include <memory>
#include <vector>

#include "platform/behaviour.h"
#include "platform/graphics.h"
#include "platform/material.h"
#include "platform/math.h"
#include "platform/mesh.h"

namespace tl {

class Graphic;
class Node;
class RectTransform;

// The root of a screen-space UI, drawn over the world. Layouts are made for the reference
// resolution; the scale follows the screen, matching its width (0), its height (1) or a blend
// of both in between, so a layout holds on a phone held upright, a tablet on its side and a
// desktop window, and follows a resize within the frame. Every frame it lays its tree out,
// rebuilds the graphics that changed and draws them in a few batches: graphics that share a
// texture go into one draw unless something drawn between them overlaps.
class Canvas : public Behaviour, public ScreenLayer {
  TL_BEHAVIOUR(Canvas)

 public:
  Vec2 m_referenceResolution{1080, 1920};
  float m_matchWidthOrHeight = 0.5f;
  // Canvases with a larger order are drawn over (and take touches before) smaller ones.
  int m_sortingOrder = 0;

  template <class V>
  void VisitFields(V& v) {
    v.config("m_referenceResolution", m_referenceResolution);
    v.config("m_matchWidthOrHeight", m_matchWidthOrHeight);
    v.config("m_sortingOrder", m_sortingOrder);
  }

  Canvas();
  ~Canvas() override;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  // Screen pixels per reference unit for the current screen.
  float scaleFactor() const;
  // The layout pass, now: rectangles, layout groups, geometry of changed graphics.
  void ForceLayout();
  // Lays out once per frame unless something asks again with ForceLayout.
  void LayoutIfStale();
  // Every canvas's layout pass, now (after code moved or resized controls).
  static void ForceUpdateCanvases();

  // The topmost raycast target under the screen point (pixels, origin bottom left), or none.
  Graphic* Raycast(Vec2 screenPixel);
  // Over every canvas, highest sorting order first.
  static Graphic* RaycastAll(Vec2 screenPixel);

  // Graphics in draw order as of the last layout pass, with the rectangle clipping each.
  struct DrawnGraphic {
    Graphic* graphic;
    RectTransform* rect;
    RectF clip;
    bool clipped;
  };
  const std::vector<DrawnGraphic>& drawnGraphics() const { return m_drawn; }
  int batchCount() const { return int(m_batchCount); }

  static const std::vector<Canvas*>& all();

  // ScreenLayer.
  void PrepareScreenLayer() override { ForceLayout(); }
  void DrawScreenLayer(Renderer& renderer, int width, int height) override;
  uint64_t screenLayerSignature() const override { return m_signature; }
  int screenLayerOrder() const override { return m_sortingOrder; }

 private:
  struct Batch {
    Mesh mesh;
    Material material{"ui"};
    DrawCommand command;
    const Texture* texture = nullptr;
  };
  struct Order {
    uint32_t index;
    int depth;
    const Texture* texture;
  };
  void LayoutNode(Node* node, RectTransform& parent, RectF clip, bool clipped);
  void CollectGraphics(RectTransform& rect, const RectF& clip, bool clipped);
  void RebatchIfChanged();
  void Rebatch();
  Batch& NextBatch(const Texture* texture, const std::shared_ptr<Texture>* shared);

  RectTransform* m_root = nullptr;  // on this canvas's node; set in Awake
  std::vector<DrawnGraphic> m_drawn;
  std::vector<Order> m_order;
  std::vector<std::unique_ptr<Batch>> m_batches;
  size_t m_batchCount = 0;  // batches in use, the first of m_batches
  std::vector<const DrawCommand*> m_drawList;
  uint64_t m_contentHash = 0;  // of the graphics' geometry versions and clips
  uint64_t m_signature = 0;    // of the batches drawn, for unchanged-frame detection
  int m_laidOutFrame = -1;
  int m_screenW = 0, m_screenH = 0;
};

}  // namespace tl
