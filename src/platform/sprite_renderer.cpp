/*
 * Keeps the list of enabled sprite renderers and builds each one's quad and draw material.
 * OnEnable and OnDisable maintain the list, and Prepare brings the mesh and material up to date,
 * returning false when there is no picture or texture to draw.
 */
#include "platform/sprite_renderer.h"

#include <algorithm>

#include "platform/fields.h"
#include "platform/node.h"

namespace tl {

TL_REGISTER_BEHAVIOUR(SpriteRenderer);

namespace {
std::vector<SpriteRenderer*>& ActiveList() {
  static std::vector<SpriteRenderer*> list;
  return list;
}
}  // namespace

const std::vector<SpriteRenderer*>& SpriteRenderer::active() {
  return ActiveList();
}

void SpriteRenderer::OnEnable() {
  ActiveList().push_back(this);
}

void SpriteRenderer::OnDisable() {
  auto& l = ActiveList();
  l.erase(std::remove(l.begin(), l.end(), this), l.end());
}

bool SpriteRenderer::Prepare() {
  if (!m_sprite || !m_sprite->texture) return false;
  const Picture& p = *m_sprite;
  // The mesh depends on the picture's address and the flips alone, so changing a picture's fields
  // in place does not rebuild it.
  if (m_builtFor != &p || m_builtFlipX != m_flipX || m_builtFlipY != m_flipY) {
    m_builtFor = &p;
    m_builtFlipX = m_flipX;
    m_builtFlipY = m_flipY;
    float w = p.rect.width / p.pixelsPerUnit, h = p.rect.height / p.pixelsPerUnit;
    // The pivot lands on the origin: 64x32 pixels at 32 per unit with pivot (0.5, 0.5) spans (-1,
    // -0.5) to (1, 0.5).
    float x0 = -p.pivot.x * w, y0 = -p.pivot.y * h;
    float tw = float(std::max(1, p.texture->width())), th = float(std::max(1, p.texture->height()));
    // Texture rows run from the top; picture rectangles from the bottom.
    float u0 = p.rect.x / tw, u1 = (p.rect.x + p.rect.width) / tw;
    float v0 = p.rect.y / th, v1 = (p.rect.y + p.rect.height) / th;
    // Flipping swaps texture coordinates only, so the corners, the pivot and the winding stay put.
    if (m_flipX) std::swap(u0, u1);
    if (m_flipY) std::swap(v0, v1);
    m_mesh.Clear();
    m_mesh.vertices = {{x0, y0, 0}, {x0 + w, y0, 0}, {x0 + w, y0 + h, 0}, {x0, y0 + h, 0}};
    m_mesh.uv = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
    m_mesh.colors.assign(4, Rgba::white());
    m_mesh.normals.assign(4, Vec3(0, 0, -1));
    m_mesh.indices = {0, 1, 2, 0, 2, 3};
    m_mesh.RecalculateBounds();
    m_mesh.MarkChanged();
  }
  if (m_material) {
    // Copied on every call, so material and colour changes show without a mesh rebuild.
    m_drawMaterial.shader = m_material->shader;
    m_drawMaterial.transparent = m_material->transparent;
  }
  m_drawMaterial.texture = p.texture;
  m_drawMaterial.color = m_material ? m_material->color * m_color : m_color;
  return true;
}

}  // namespace tl
