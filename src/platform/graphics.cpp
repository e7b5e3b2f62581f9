/*
 * Gathers draw commands through a frame and turns them into one sorted renderer view per camera.
 * DrawMesh queues into a single shared state object; RenderFrame picks the screen cameras, lets
 * the layers prepare, and with redraw-on-change on compares a hash of the inputs with the last
 * one. It then either skips the frame or draws cameras, layers and presents. Both ways drop the
 * submissions, so a mesh must be submitted again for each frame. Commands hold raw pointers, so
 * meshes and materials must stay alive until then.
 */
#include "platform/graphics.h"

#include <algorithm>

#include "platform/camera.h"
#include "platform/debug_overlay.h"
#include "platform/device.h"
#include "platform/mesh_renderer.h"
#include "platform/node.h"
#include "platform/platform.h"
#include "platform/sprite_renderer.h"

namespace tl {

namespace {
struct FrameDraws {
  std::vector<DrawCommand> submitted;
  std::vector<DrawCommand> sprites;
  // Points into submitted and sprites, so neither may change size between filling this and
  // drawing.
  std::vector<const DrawCommand*> sorted;
  std::vector<Camera*> cameras;
  std::vector<ScreenLayer*> screenLayers;
  bool onlyOnChange = false;
  // Starts true so that the first frame is drawn whatever its signature.
  bool redrawRequested = true;
  bool lastDrawn = false;
  uint64_t lastSignature = 0;
  FrameDraws() {
    submitted.reserve(1024);
    sprites.reserve(64);
    sorted.reserve(1024);
    cameras.reserve(8);
  }
};
FrameDraws& Draws() {
  static FrameDraws d;
  return d;
}

// Opaque first, then transparent far to near; equal depths keep their submission order.
void SortAndDraw(const Camera& camera, std::vector<const DrawCommand*>& sorted) {
  // The depth is the z of the mesh's centre after its matrix, not the distance from the camera.
  // With an opaque mesh at 2 and transparent ones at 5 and 9, the order is 2, 9, 5. std::sort is
  // not stable, so the submission number has to settle equal depths.
  std::sort(sorted.begin(), sorted.end(), [](const DrawCommand* a, const DrawCommand* b) {
    if (a->material->transparent != b->material->transparent) return !a->material->transparent;
    if (a->sortZ != b->sortZ) return a->sortZ > b->sortZ;
    return a->order < b->order;
  });
  RenderView view;
  view.viewProjection = camera.viewProjection();
  view.clearColor = camera.m_backgroundColor;
  view.clear = camera.m_clear;
  view.target = camera.targetTexture.get();
  view.width = camera.pixelWidth();
  view.height = camera.pixelHeight();
  Platform::Get().renderer->RenderView(view, sorted);
}

float CentreZ(const Mesh& mesh, const Mat4& m) {
  return m.MultiplyPoint(mesh.bounds().center).z;
}
}  // namespace

// A null mesh or material, or a mesh without indices, is dropped silently, so the later steps can
// follow the pointers unchecked. The sort depth is fixed here, while the mesh and material are
// read again when the frame is drawn.
void Graphics::DrawMesh(const Mesh* mesh, const Mat4& matrix, const Material* material, int layer) {
  if (!mesh || !material || mesh->indices.empty()) return;
  FrameDraws& d = Draws();
  DrawCommand c;
  c.mesh = mesh;
  c.matrix = matrix;
  c.material = material;
  c.layer = layer;
  c.sortZ = CentreZ(*mesh, matrix);
  c.order = uint32_t(d.submitted.size());
  d.submitted.push_back(c);
}

const std::vector<DrawCommand>& Graphics::submissions() {
  return Draws().submitted;
}

void Graphics::RenderCamera(const Camera& camera) {
  if (!Platform::Installed() || !Platform::Get().renderer) return;
  FrameDraws& d = Draws();
  d.sorted.clear();
  for (const DrawCommand& c : d.submitted)
    if (!camera.Culls(c.layer)) d.sorted.push_back(&c);
  d.sprites.clear();
  for (SpriteRenderer* s : SpriteRenderer::active()) {
    const Node* n = s->node();
    // Prepare comes last, so it runs only for sprites this camera will show; one that returns
    // false is left out.
    if (!s->isActiveAndEnabled() || camera.Culls(n->layer()) || !s->Prepare()) continue;
    DrawCommand c;
    c.mesh = &s->mesh();
    c.matrix = n->localToWorld();
    c.material = &s->drawMaterial();
    c.layer = n->layer();
    c.sortZ = CentreZ(s->mesh(), c.matrix);
    // Numbering goes on after the submissions: with three of them the first sprite gets 3. At
    // equal depth submissions are thus drawn first, then sprites, then mesh renderers.
    c.order = uint32_t(d.submitted.size() + d.sprites.size());
    d.sprites.push_back(c);
  }
  for (MeshRenderer* r : MeshRenderer::active()) {
    const Node* n = r->node();
    const Material* m = r->drawMaterial();
    if (!r->isActiveAndEnabled() || camera.Culls(n->layer()) || !m || r->mesh().indices.empty())
      continue;
    DrawCommand c;
    c.mesh = &r->mesh();
    c.matrix = n->localToWorld();
    c.material = m;
    c.layer = n->layer();
    c.sortZ = CentreZ(r->mesh(), c.matrix);
    c.order = uint32_t(d.submitted.size() + d.sprites.size());
    d.sprites.push_back(c);
  }
  // Addresses are taken only now that sprites has stopped growing, since a push_back could move
  // its elements.
  for (const DrawCommand& c : d.sprites) d.sorted.push_back(&c);
  SortAndDraw(camera, d.sorted);
}

// The caller notes the size of submissions(), submits its meshes and passes that size as first.
// With 10 earlier commands and 3 new ones, indices 10 to 12 are drawn and the list is cut back to
// 10, leaving the rest for the frame.
void Graphics::RenderSubmissionsSince(const Camera& camera, size_t first) {
  if (!Platform::Installed() || !Platform::Get().renderer) return;
  FrameDraws& d = Draws();
  d.sorted.clear();
  for (size_t i = first; i < d.submitted.size(); ++i)
    if (!camera.Culls(d.submitted[i].layer)) d.sorted.push_back(&d.submitted[i]);
  SortAndDraw(camera, d.sorted);
  // Without the test, a first past the end would make resize add empty commands.
  if (first < d.submitted.size()) d.submitted.resize(first);
}

namespace {
struct Hasher {
  uint64_t h = 1469598103934665603ull;
  void Bytes(const void* data, size_t n) {
    const unsigned char* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
  }
  // Hashes the raw bytes, so a type with padding could give different hashes for equal values. A
  // spurious difference, such as 0 against -0, costs only an extra redraw.
  template <class T>
  void Value(const T& v) {
    Bytes(&v, sizeof v);
  }
  void Material(const tl::Material* m) {
    Value(m);
    if (!m) return;
    Value(m->color);
    Value(m->texture.get());
    // The address alone would miss pixels changed in place; the version catches them.
    if (m->texture) Value(m->texture->version());
    for (auto& [name, v] : m->floats()) Value(v);
  }
  void Draw(const Mesh* mesh, const Mat4& matrix, const tl::Material* material, int layer) {
    Value(mesh);
    Value(mesh->version());
    Value(matrix);
    Material(material);
    Value(layer);
  }
};

// Everything a screen frame is drawn from: when it matches the last frame, so would the pixels.
uint64_t FrameSignature(const std::vector<Camera*>& cameras,
                        const std::vector<DrawCommand>& submitted) {
  Hasher h;
  for (const Camera* c : cameras) {
    h.Value(c->viewProjection());
    h.Value(c->m_backgroundColor);
    h.Value(c->m_cullingMask);
    h.Value(c->pixelWidth());
    h.Value(c->pixelHeight());
  }
  for (const DrawCommand& c : submitted) h.Draw(c.mesh, c.matrix, c.material, c.layer);
  // RenderCamera calls Prepare only after this check, so the fields a sprite is drawn from are
  // hashed instead of its mesh.
  for (SpriteRenderer* s : SpriteRenderer::active()) {
    if (!s->isActiveAndEnabled()) continue;
    h.Value(s->node()->localToWorld());
    h.Value(s->m_sprite.get());
    if (s->m_sprite && s->m_sprite->texture) h.Value(s->m_sprite->texture->version());
    h.Value(s->m_color);
    h.Value(s->m_flipX);
    h.Value(s->m_flipY);
    h.Value(s->node()->layer());
  }
  for (MeshRenderer* r : MeshRenderer::active())
    if (r->isActiveAndEnabled())
      h.Draw(&r->mesh(), r->node()->localToWorld(), r->drawMaterial(), r->node()->layer());
  if (Platform::Installed() && Platform::Get().overlay)
    h.Value(Platform::Get().overlay->contentHash());
  for (const ScreenLayer* l : Draws().screenLayers) h.Value(l->screenLayerSignature());
  return h.h;
}
}  // namespace

namespace {
void DrawScreenLayers(FrameDraws& d) {
  if (!Platform::Installed() || !Platform::Get().renderer || !Platform::Get().device) return;
  // Insertion sort: stable and without the buffer std::stable_sort takes.
  auto& l = d.screenLayers;
  // The sorted order stays in the list, so while no layer's order changes the next frame needs one
  // pass without swaps.
  for (size_t i = 1; i < l.size(); ++i)
    for (size_t j = i; j > 0 && l[j]->screenLayerOrder() < l[j - 1]->screenLayerOrder(); --j)
      std::swap(l[j], l[j - 1]);
  const Device& device = *Platform::Get().device;
  for (ScreenLayer* l : d.screenLayers)
    l->DrawScreenLayer(*Platform::Get().renderer, device.screenWidth(), device.screenHeight());
}
}  // namespace

// Adding a layer twice has no effect, so it is drawn once per frame; among equal orders the one
// added first is drawn first.
void Graphics::AddScreenLayer(ScreenLayer* layer) {
  auto& l = Draws().screenLayers;
  if (std::find(l.begin(), l.end(), layer) == l.end()) l.push_back(layer);
}

void Graphics::RemoveScreenLayer(ScreenLayer* layer) {
  auto& l = Draws().screenLayers;
  l.erase(std::remove(l.begin(), l.end(), layer), l.end());
}

void Graphics::SetRedrawOnlyOnChange(bool on) {
  Draws().onlyOnChange = on;
  // While the mode is off RenderFrame leaves lastSignature alone, so it may be stale; the next
  // frame must be drawn without relying on it.
  Draws().redrawRequested = true;
}
void Graphics::RequestRedraw() {
  Draws().redrawRequested = true;
}
bool Graphics::lastFrameDrawn() {
  return Draws().lastDrawn;
}

void Graphics::RenderFrame() {
  FrameDraws& d = Draws();
  d.cameras.clear();
  // Cameras with a target texture are left to whoever calls RenderCamera for them.
  for (Camera* c : Camera::all())
    if (!c->targetTexture && c->isActiveAndEnabled()) d.cameras.push_back(c);
  // Lower depths are drawn first. Equal depths have no fixed order, so overlapping cameras need
  // different ones.
  std::sort(d.cameras.begin(), d.cameras.end(),
            [](const Camera* a, const Camera* b) { return a->m_depth < b->m_depth; });
  for (ScreenLayer* l : d.screenLayers) l->PrepareScreenLayer();
  if (d.onlyOnChange) {
    uint64_t signature = FrameSignature(d.cameras, d.submitted);
    bool wanted = Platform::Installed() && Platform::Get().renderer &&
                  Platform::Get().renderer->WantsNextFrame();
    if (signature == d.lastSignature && !d.redrawRequested && !wanted) {
      d.lastDrawn = false;
      // A skipped frame forgets its submissions too; otherwise they would pile up and change the
      // next signature.
      ClearSubmissions();
      return;
    }
    d.lastSignature = signature;
    d.redrawRequested = false;
  }
  d.lastDrawn = true;
  for (Camera* c : d.cameras) RenderCamera(*c);
  DrawScreenLayers(d);
  if (Platform::Installed() && Platform::Get().renderer) Platform::Get().renderer->Present();
  ClearSubmissions();
}

void Graphics::ClearSubmissions() {
  Draws().submitted.clear();
}

}  // namespace tl
