/*
 * Keeps a mesh's edge layout matched to its kind, and follows every edit of bounds, colours or
 * alpha with a change mark for the backend.
 */
#include "render/mesh_info.h"

namespace tl {

void MeshInfo::SetType(TesselationType type) {
  m_meshType = type;
  switch (type) {
    case TesselationType::Mesh:
      m_mesh.edges = Mesh::EdgeLayout::Ribbon;
      break;
    case TesselationType::HalfCircleBackward:
    case TesselationType::HalfCircleForward:
      m_mesh.edges = Mesh::EdgeLayout::Fan;
      break;
    case TesselationType::Quads:
      m_mesh.edges = Mesh::EdgeLayout::None;
      break;
  }
}

void MeshInfo::UpdateVertices() {
  m_mesh.RecalculateBounds();
  m_mesh.MarkChanged();
}

void MeshInfo::BuildColors(Rgba c) {
  // Sizes the list from the vertices, so the vertices come first: 4 vertices give 4 colours.
  m_colorList.assign(m_vertexList.size(), c);
  UpdateColors();
}

void MeshInfo::UpdateOpacity(float a) {
  for (Rgba& c : m_colorList) c.a = a;
  UpdateColors();
}

}  // namespace tl
