/*
 * Pre-sizes the arrays and derives the box from the vertices; neither changes the version, so an
 * edit still needs MarkChanged.
 */
#include "platform/mesh.h"

namespace tl {

void Mesh::Reserve(size_t vertexCount, size_t indexCount) {
  vertices.reserve(vertexCount);
  normals.reserve(vertexCount);
  uv.reserve(vertexCount);
  colors.reserve(vertexCount);
  indices.reserve(indexCount);
}

void Mesh::RecalculateBounds() {
  if (vertices.empty()) {
    m_bounds = Aabb();
    return;
  }
  // Starting at a real vertex keeps the origin out of the box.
  Vec3 mn = vertices[0], mx = vertices[0];
  for (const Vec3& v : vertices) {
    mn = {std::min(mn.x, v.x), std::min(mn.y, v.y), std::min(mn.z, v.z)};
    mx = {std::max(mx.x, v.x), std::max(mx.y, v.y), std::max(mx.z, v.z)};
  }
  m_bounds.SetMinMax(mn, mx);
}

}  // namespace tl
