/*
 * Turns a segment into one quad in the node's local space and submits it under the node's current
 * transform, sharing texture mapping and drawing with StrokeLayer. Moving the node needs no
 * rebuild; a new weight, offset or segment shows only after Build.
 */
#include "render/static_line.h"

#include "platform/graphics.h"
#include "platform/node.h"
#include "render/stroke_layer.h"

namespace tl {

void StaticLine::Build() {
  m_mesh.Clear();
  const Node* node = m_node.get();
  if (!m_line || !node) return;
  auto& v = m_mesh.m_vertexList;
  for (float t : {0.0f, 1.0f}) {
    const Vec3 p = m_line->GetPosition(t) + m_offset;
    const Vec3 h = m_line->GetNormalSafe(t, 0.01f) * (0.5f * m_weight);
    v.push_back(p - h);
    v.push_back(p + h);
  }
  // Vertices 0 and 1 are the start edge, 2 and 3 the end edge; the triangles share the diagonal
  // 1-2.
  m_mesh.m_triangleList.insert(m_mesh.m_triangleList.end(), {0, 1, 2, 2, 1, 3});
  m_mesh.UpdateVertices();
  m_mesh.UpdateTriangles();
  StrokeLayer::BuildTexCoord(m_mesh, LayerInfo::MapType::LocalFixed, 0);
}

void StaticLine::Draw() {
  const Node* node = m_node.get();
  if (!node) return;
  StrokeLayer::Draw(m_mesh, node->localToWorld(), m_material.get(), 0);
}

void StaticLine::Clear() {
  m_mesh.Clear();
  m_offset = {};
  m_line.reset();
  m_node.reset();
}

}  // namespace tl
