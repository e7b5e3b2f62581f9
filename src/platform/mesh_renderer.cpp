/*
 * Tracks the enabled mesh renderers in one shared list, fills in a default quad and hands out
 * private materials. OnEnable appends and OnDisable removes, so the list is in enabling order, not
 * tree order.
 */
#include "platform/mesh_renderer.h"

#include <algorithm>

#include "platform/node.h"

namespace tl {

TL_REGISTER_BEHAVIOUR(MeshRenderer);

namespace {
std::vector<MeshRenderer*>& ActiveList() {
  static std::vector<MeshRenderer*> list;
  return list;
}
}  // namespace

const std::vector<MeshRenderer*>& MeshRenderer::active() {
  return ActiveList();
}

void MeshRenderer::Awake() {
  // Geometry put in before Awake is kept.
  if (m_shape != MeshShape::Quad || !m_mesh.vertices.empty()) return;
  m_mesh.vertices = {{-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}};
  m_mesh.uv = {{0, 0}, {1, 1}, {1, 0}, {0, 1}};
  m_mesh.normals.assign(4, Vec3(0, 0, -1));
  m_mesh.colors.assign(4, Rgba::white());
  m_mesh.indices = {0, 3, 1, 0, 1, 2};
  m_mesh.RecalculateBounds();
  m_mesh.MarkChanged();
}

void MeshRenderer::OnEnable() {
  ActiveList().push_back(this);
}

void MeshRenderer::OnDisable() {
  auto& l = ActiveList();
  l.erase(std::remove(l.begin(), l.end(), this), l.end());
}

Material* MeshRenderer::material() {
  if (!m_own)
    m_own = m_material ? std::make_shared<Material>(*m_material) : std::make_shared<Material>();
  // Once this copy exists drawMaterial prefers it, so assigning m_material later no longer changes
  // what is drawn.
  return m_own.get();
}

}  // namespace tl
