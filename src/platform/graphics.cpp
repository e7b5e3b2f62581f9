#include "platform/graphics.h"

#include <algorithm>

#include "platform/camera.h"
#include "platform/mesh_renderer.h"
#include "platform/node.h"
#include "platform/platform.h"
#include "platform/sprite_renderer.h"

namespace tl {

namespace {
struct FrameDraws {
  std::vector<DrawCommand> submitted;
  std::vector<DrawCommand> sprites;
  std::vector<const DrawCommand*> sorted;
  std::vector<Camera*> cameras;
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
    if (!s->isActiveAndEnabled() || camera.Culls(n->layer()) || !s->Prepare()) continue;
    DrawCommand c;
    c.mesh = &s->mesh();
    c.matrix = n->localToWorld();
    c.material = &s->drawMaterial();
    c.layer = n->layer();
    c.sortZ = CentreZ(s->mesh(), c.matrix);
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
  for (const DrawCommand& c : d.sprites) d.sorted.push_back(&c);
  SortAndDraw(camera, d.sorted);
}

void Graphics::RenderSubmissionsSince(const Camera& camera, size_t first) {
  if (!Platform::Installed() || !Platform::Get().renderer) return;
  FrameDraws& d = Draws();
  d.sorted.clear();
  for (size_t i = first; i < d.submitted.size(); ++i)
    if (!camera.Culls(d.submitted[i].layer)) d.sorted.push_back(&d.submitted[i]);
  SortAndDraw(camera, d.sorted);
  if (first < d.submitted.size()) d.submitted.resize(first);
}

void Graphics::RenderFrame() {
  FrameDraws& d = Draws();
  d.cameras.clear();
  for (Camera* c : Camera::all())
    if (!c->targetTexture && c->isActiveAndEnabled()) d.cameras.push_back(c);
  std::sort(d.cameras.begin(), d.cameras.end(),
            [](const Camera* a, const Camera* b) { return a->m_depth < b->m_depth; });
  for (Camera* c : d.cameras) RenderCamera(*c);
  if (Platform::Installed() && Platform::Get().renderer) Platform::Get().renderer->Present();
  ClearSubmissions();
}

void Graphics::ClearSubmissions() {
  Draws().submitted.clear();
}

}  // namespace tl
