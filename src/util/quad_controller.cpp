#include "util/quad_controller.h"

#include "platform/fields.h"
#include "platform/mesh_renderer.h"
#include "platform/node.h"

namespace tl {

TL_REGISTER_BEHAVIOUR(QuadController);

void QuadController::UpdateMesh() {
  MeshRenderer* r = node()->GetBehaviour<MeshRenderer>();
  if (!r) return;
  // The renderer builds its quad when it wakes; make sure it exists before writing to it.
  if (!r->awoken()) r->Awake();
  Mesh& mesh = r->mesh();
  mesh.uv.resize(mesh.vertices.size());
  for (size_t i = 0; i < mesh.uv.size() && i < m_UVList.size(); ++i) mesh.uv[i] = m_UVList[i];
  mesh.MarkChanged();
  Material* m = r->material();
  m->color = m_color;
  Vec3 s = node()->localScale();
  m->SetFloat("_UVRatio", s.x != 0 ? s.y / s.x : 0);
  m->SetFloat("_LightU", m_lightUV.x);
  m->SetFloat("_LightV", m_lightUV.y);
  m->SetFloat("_LightR", m_lightRadius);
  m->SetFloat("_LightI", m_lightIntensity);
}

}  // namespace tl
