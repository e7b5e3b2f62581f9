/*
 * Lays out a tree of UI nodes and turns their graphics into a short list of textured meshes. A
 * layout pass walks the tree parent first, placing rectangles, rebuilding graphics and listing
 * them in draw order with their clips. A hash of that list decides whether the meshes are built
 * again, and drawing only submits the finished list. Raycasts read the same list from its end, so
 * touches and pixels agree on what is on top. Enabled canvases are kept in one shared registry,
 * which the static calls go through.
 */
#include "platform/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/device.h"
#include "platform/fields.h"
#include "platform/node.h"
#include "platform/platform.h"
#include "platform/time.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/layout_controller.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/rect_transform.h"

namespace tl {

TL_REGISTER_BEHAVIOUR(Canvas);
TL_REGISTER_BEHAVIOUR(RectMask);

namespace {
std::vector<Canvas*>& Registry() {
  static std::vector<Canvas*> list;
  return list;
}

// Disjoint rectangles give a size of zero, never a negative one, so nothing inside a nested mask
// survives clipping.
RectF Intersect(const RectF& a, const RectF& b) {
  const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
  return RectF(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
}

// The comparisons are strict: rectangles that merely share an edge do not overlap, so controls
// laid side by side can still share a batch.
bool Overlaps(const RectF& a, const RectF& b) {
  return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
}

// FNV-1a over the raw bytes of each value. Padding bytes would be hashed too, so pass only types
// without padding; pointers count by address, not by what they point to.
struct Hash {
  uint64_t h = 1469598103934665603ull;
  template <class T>
  void Value(const T& v) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(&v);
    for (size_t i = 0; i < sizeof v; ++i) h = (h ^ p[i]) * 1099511628211ull;
  }
};

// Keeps the part of an axis-aligned quad inside the clip rectangle, texture coordinates cut
// in proportion; other quads are kept whole or dropped whole.
bool ClipQuad(const UiVertex* q, const RectF& clip, UiVertex* out) {
  // Corners run bottom left, bottom right, top right, top left, so corners 0 and 2 span the quad.
  const bool axisAligned = q[0].position.y == q[1].position.y &&
                           q[1].position.x == q[2].position.x &&
                           q[2].position.y == q[3].position.y && q[3].position.x == q[0].position.x;
  float x0 = q[0].position.x, y0 = q[0].position.y, x1 = q[2].position.x, y1 = q[2].position.y;
  if (!axisAligned) {
    float lx = x0, hx = x0, ly = y0, hy = y0;
    for (int k = 1; k < 4; ++k) {
      lx = std::min(lx, q[k].position.x);
      hx = std::max(hx, q[k].position.x);
      ly = std::min(ly, q[k].position.y);
      hy = std::max(hy, q[k].position.y);
    }
    // A rotated or skewed quad is tested by its bounding box and may therefore reach outside the
    // clip.
    if (!Overlaps(RectF(lx, ly, hx - lx, hy - ly), clip)) return false;
    std::copy(q, q + 4, out);
    return true;
  }
  // Empty or mirrored quads are dropped here, which also keeps the divisions below from dividing
  // by zero.
  if (x1 <= x0 || y1 <= y0) return false;
  const float cx0 = std::max(x0, clip.x), cy0 = std::max(y0, clip.y);
  const float cx1 = std::min(x1, clip.xMax()), cy1 = std::min(y1, clip.yMax());
  if (cx1 <= cx0 || cy1 <= cy0) return false;
  const Vec2 uv0 = q[0].uv, uv1 = q[2].uv;
  // Texture coordinates follow the cut: for a quad from x 0 to 100 with u from 0 to 1, a clip
  // starting at 25 gives u = 0.25.
  auto u = [&](float x) { return uv0.x + (uv1.x - uv0.x) * (x - x0) / (x1 - x0); };
  auto v = [&](float y) { return uv0.y + (uv1.y - uv0.y) * (y - y0) / (y1 - y0); };
  out[0] = {{cx0, cy0}, {u(cx0), v(cy0)}, q[0].color};
  out[1] = {{cx1, cy0}, {u(cx1), v(cy0)}, q[1].color};
  out[2] = {{cx1, cy1}, {u(cx1), v(cy1)}, q[2].color};
  out[3] = {{cx0, cy1}, {u(cx0), v(cy1)}, q[3].color};
  return true;
}
}  // namespace

Canvas::Canvas() {
  m_drawn.reserve(256);
  m_order.reserve(256);
  m_drawList.reserve(16);
}

// Repeats the removal done in OnDisable, so the registry holds no pointer to a canvas destroyed
// while enabled; erasing an absent entry does nothing.
Canvas::~Canvas() {
  Graphics::RemoveScreenLayer(this);
  auto& r = Registry();
  r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

const std::vector<Canvas*>& Canvas::all() {
  return Registry();
}

void Canvas::Awake() {
  m_root = node()->GetBehaviour<RectTransform>();
  if (!m_root) m_root = node()->AddBehaviour<RectTransform>();
}

void Canvas::OnEnable() {
  if (!m_root) Awake();
  Registry().push_back(this);
  Graphics::AddScreenLayer(this);
  // Frames count up from 0, so -1 makes the next LayoutIfStale run a full pass.
  m_laidOutFrame = -1;
}

void Canvas::OnDisable() {
  Graphics::RemoveScreenLayer(this);
  auto& r = Registry();
  r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

void Canvas::Update() {
  EventSystem::ProcessFrame();
}

float Canvas::scaleFactor() const {
  const Device* d = Platform::Installed() ? Platform::Get().device.get() : nullptr;
  const float w = d ? float(d->screenWidth()) : m_referenceResolution.x;
  const float h = d ? float(d->screenHeight()) : m_referenceResolution.y;
  // The logarithms below need positive ratios; without them the scale falls back to 1.
  if (w <= 0 || h <= 0 || m_referenceResolution.x <= 0 || m_referenceResolution.y <= 0) return 1;
  // A blend of logarithms, so that halfway between width and height a screen twice as wide
  // and half as high keeps the scale.
  const float lw = std::log2(w / m_referenceResolution.x);
  const float lh = std::log2(h / m_referenceResolution.y);
  // With a 1080x1920 reference, a 1080x3840 screen gives logarithms 0 and 1; a match of 0.5 blends
  // them to 0.5, a scale of about 1.41.
  return std::exp2(Lerp(lw, lh, Clamp01(m_matchWidthOrHeight)));
}

void Canvas::LayoutIfStale() {
  const Device* d = Platform::Installed() ? Platform::Get().device.get() : nullptr;
  const int w = d ? d->screenWidth() : 0, h = d ? d->screenHeight() : 0;
  if (m_laidOutFrame == Time::frameCount() && w == m_screenW && h == m_screenH) return;
  ForceLayout();
}

void Canvas::ForceUpdateCanvases() {
  for (Canvas* c : Registry()) c->ForceLayout();
}

void Canvas::ForceLayout() {
  if (!m_root || !node()) return;
  const Device* d = Platform::Installed() ? Platform::Get().device.get() : nullptr;
  m_screenW = d ? d->screenWidth() : int(m_referenceResolution.x);
  m_screenH = d ? d->screenHeight() : int(m_referenceResolution.y);
  m_laidOutFrame = Time::frameCount();
  const float s = scaleFactor();
  // The canvas's own rectangle is the whole screen in reference units.
  m_root->Stretch();
  // Dividing by the scale gives the size in reference units, and passing the scale on brings it
  // back to pixels: 2160x3840 at scale 2 is laid out as 1080x1920.
  m_root->Layout(RectF(0, 0, float(m_screenW) / s, float(m_screenH) / s), Vec2(0, 0), Vec2(s, s));
  m_drawn.clear();
  const RectF screen(0, 0, float(m_screenW), float(m_screenH));
  // The root does not go through LayoutNode, so its own graphics are collected here, before its
  // children and thus behind them.
  CollectGraphics(*m_root, screen, false);
  for (int i = 0; i < node()->childCount(); ++i)
    LayoutNode(node()->child(i), *m_root, screen, false);
  RebatchIfChanged();
}

// Depth-first and parent first, because a child's rectangle is derived from its parent's. The clip
// is passed by value, so a mask narrows it for its own subtree and not for later siblings. An
// inactive node, or one without a RectTransform, ends the walk for its whole subtree.
void Canvas::LayoutNode(Node* n, RectTransform& parent, RectF clip, bool clipped) {
  if (!n->activeInHierarchy()) return;
  RectTransform* rt = n->GetBehaviour<RectTransform>();
  if (!rt) return;  // not part of the UI
  UiNodeParts& parts = rt->parts();
  parts.Refresh(*n);
  // Controllers run twice: here before this rectangle is placed, and again once it is placed but
  // before the children are laid out.
  for (const UiNodeParts::Controller& c : parts.layoutControllers())
    if (c.behaviour->isActiveAndEnabled()) c.controller->PrepareLayout(*rt);
  // The parent's rectangle in its own units, pivot at the origin, and where that origin is.
  rt->Layout(parent);
  for (const UiNodeParts::Controller& c : parts.layoutControllers())
    if (c.behaviour->isActiveAndEnabled()) c.controller->ArrangeChildren(*rt);
  // Collected before the mask is applied, so a mask clips its descendants but not graphics on its
  // own node.
  CollectGraphics(*rt, clip, clipped);
  if (RectMask* mask = parts.mask(); mask && mask->enabled()) {
    // The outermost mask replaces the screen rectangle; masks nested in it can only shrink the
    // clip further.
    clip = clipped ? Intersect(clip, rt->screenRect()) : rt->screenRect();
    clipped = true;
  }
  for (int i = 0; i < n->childCount(); ++i) LayoutNode(n->child(i), *rt, clip, clipped);
}

void Canvas::CollectGraphics(RectTransform& rect, const RectF& clip, bool clipped) {
  rect.parts().Refresh(*rect.node());
  for (Graphic* g : rect.parts().graphics()) {
    if (!g->isActiveAndEnabled()) continue;
    // Rebuilding comes before batching, which reads the graphic's version, bounds and vertices.
    g->Rebuild(rect);
    m_drawn.push_back({g, &rect, clip, clipped});
  }
}

Graphic* Canvas::Raycast(Vec2 p) {
  LayoutIfStale();
  // Later entries are drawn on top, so the search runs backwards and the first hit wins.
  for (size_t i = m_drawn.size(); i-- > 0;) {
    const DrawnGraphic& d = m_drawn[i];
    if (!d.graphic->m_raycastTarget || d.graphic->isDestroyed()) continue;
    if (d.clipped && !d.clip.Contains(p)) continue;
    if (d.rect->screenRect().Contains(p)) return d.graphic;
  }
  return nullptr;
}

Graphic* Canvas::RaycastAll(Vec2 p) {
  Canvas* best = nullptr;
  Graphic* hit = nullptr;
  for (Canvas* c : Registry()) {
    // Only a strictly smaller order is skipped, so between canvases of equal order the one enabled
    // later wins if it is hit.
    if (best && c->m_sortingOrder < best->m_sortingOrder) continue;
    if (Graphic* g = c->Raycast(p)) {
      best = c;
      hit = g;
    }
  }
  return hit;
}

void Canvas::RebatchIfChanged() {
  // Everything that shapes the batches must go into this hash; an input left out would leave old
  // meshes on screen when it alone changes.
  Hash h;
  for (const DrawnGraphic& d : m_drawn) {
    h.Value(d.graphic);
    h.Value(d.graphic->geometryVersion());
    h.Value(d.clipped);
    if (d.clipped) h.Value(d.clip);
    const std::shared_ptr<Texture>* t = d.graphic->mainTexture();
    h.Value(t ? t->get() : nullptr);
  }
  h.Value(m_screenW);
  h.Value(m_screenH);
  // With no batches in use the rebuild runs regardless of the hash.
  if (h.h == m_contentHash && m_batchCount > 0) return;
  m_contentHash = h.h;
  Rebatch();
}

Canvas::Batch& Canvas::NextBatch(const Texture* texture, const std::shared_ptr<Texture>* shared) {
  // Batches are pooled and reused from pass to pass. Each is allocated on its own so that the mesh
  // and material pointers in its command stay valid when the vector grows.
  if (m_batchCount == m_batches.size()) m_batches.push_back(std::make_unique<Batch>());
  Batch& b = *m_batches[m_batchCount++];
  b.mesh.Clear();
  b.texture = texture;
  b.material.texture = shared ? *shared : nullptr;
  b.material.transparent = true;
  return b;
}

// A graphic's depth is one more than that of the last overlapping graphic before it with
// another texture (equal with the same texture), so sorting by depth and texture keeps the
// picture the same while joining graphics into few draws.
void Canvas::Rebatch() {
  m_order.clear();
  for (uint32_t i = 0; i < m_drawn.size(); ++i) {
    const DrawnGraphic& d = m_drawn[i];
    const std::shared_ptr<Texture>* t = d.graphic->mainTexture();
    const Texture* tex = t ? t->get() : nullptr;
    const RectF bounds = d.graphic->bounds();
    int depth = 0;
    // Entries of m_order still match m_drawn by index here, as sorting comes later. Take A with
    // texture 1, B with texture 2 over A, and C with texture 1 over B: the depths are 0, 1 and 2.
    // If C overlaps neither, its depth is 0 and it joins A's batch. The cost grows with the square
    // of the number of graphics.
    for (uint32_t j = 0; j < i; ++j) {
      if (!Overlaps(bounds, m_drawn[j].graphic->bounds())) continue;
      depth = std::max(depth, m_order[j].depth + (m_order[j].texture == tex ? 0 : 1));
    }
    m_order.push_back({i, depth, tex});
  }
  std::sort(m_order.begin(), m_order.end(), [](const Order& a, const Order& b) {
    if (a.depth != b.depth) return a.depth < b.depth;
    if (a.texture != b.texture) return a.texture < b.texture;
    // std::sort is not stable, so the index keeps overlapping graphics of one batch in their draw
    // order.
    return a.index < b.index;
  });
  m_batchCount = 0;
  Batch* batch = nullptr;
  int batchDepth = -1;
  UiVertex clipped[4];
  for (const Order& o : m_order) {
    const DrawnGraphic& d = m_drawn[o.index];
    const std::vector<UiVertex>& verts = d.graphic->vertices();
    if (verts.empty()) continue;
    if (!batch || batch->texture != o.texture || batchDepth != o.depth) {
      batch = &NextBatch(o.texture, d.graphic->mainTexture());
      batchDepth = o.depth;
    }
    Mesh& m = batch->mesh;
    // Vertices come in fours, one quad each; an incomplete group at the end is ignored.
    for (size_t q = 0; q + 3 < verts.size(); q += 4) {
      const UiVertex* quad = &verts[q];
      if (d.clipped) {
        if (!ClipQuad(quad, d.clip, clipped)) continue;
        quad = clipped;
      }
      const uint32_t base = uint32_t(m.vertices.size());
      for (int k = 0; k < 4; ++k) {
        m.vertices.push_back(Vec3(quad[k].position));
        m.uv.push_back(quad[k].uv);
        m.colors.push_back(quad[k].color);
      }
      // Two triangles share the diagonal from corner 0 to corner 2.
      for (uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) m.indices.push_back(base + k);
    }
  }
  // Empty batches (everything clipped away) are dropped from the end of the list.
  while (m_batchCount > 0 && m_batches[m_batchCount - 1]->mesh.indices.empty()) --m_batchCount;
  Hash sig;
  sig.Value(m_screenW);
  sig.Value(m_screenH);
  m_drawList.clear();
  for (size_t i = 0; i < m_batchCount; ++i) {
    Batch& b = *m_batches[i];
    b.mesh.RecalculateBounds();
    b.mesh.MarkChanged();
    b.command.mesh = &b.mesh;
    b.command.material = &b.material;
    b.command.matrix = Mat4::Identity();
    b.command.layer = node()->layer();
    b.command.order = uint32_t(i);
    // A batch emptied by clipping in the middle of the list keeps its slot but is not drawn.
    if (!b.mesh.indices.empty()) m_drawList.push_back(&b.command);
    sig.Value(&b.mesh);
    // Mesh versions feed the signature, so a rebuilt mesh shows as a change although its address
    // is reused.
    sig.Value(b.mesh.version());
  }
  m_signature = sig.h;
}

void Canvas::DrawScreenLayer(Renderer& renderer, int width, int height) {
  if (m_drawList.empty()) return;
  RenderView view;
  // One unit is one pixel with the origin at the bottom left, matching the vertices, which are
  // already in screen pixels.
  view.viewProjection = Mat4::Ortho(0, float(width), 0, float(height), -1, 1);
  // Clearing would erase the world and any layers drawn before this one.
  view.clear = false;
  view.width = width;
  view.height = height;
  renderer.RenderView(view, m_drawList);
}

}  // namespace tl
