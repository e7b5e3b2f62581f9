#include "render/mesh_info.h"

namespace tl {

void MeshInfo::UpdateVertices() {
  m_mesh.RecalculateBounds();
  m_mesh.MarkChanged();
}

void MeshInfo::BuildColors(Rgba c) {
  m_colorList.assign(m_vertexList.size(), c);
  UpdateColors();
}

void MeshInfo::UpdateOpacity(float a) {
  for (Rgba& c : m_colorList) c.a = a;
  UpdateColors();
}

}  // namespace tl
