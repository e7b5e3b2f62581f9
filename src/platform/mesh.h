#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/math.h"

namespace tl {

// What a backend keeps for an object it uploaded (GL buffers, a texture name); freed with it.
class GpuResource {
 public:
  virtual ~GpuResource() = default;
};

// A triangle mesh: vertex, normal, texture-coordinate, colour and index arrays and its bounds.
// Meshes are rebuilt in place: Clear keeps the arrays' capacity, so steady animation allocates
// nothing. The backend uploads what changed (by version) when it draws.
class Mesh {
 public:
  // Which vertices lie on the outline, for backends that smooth edges in the shader: a
  // ribbon's pairs (even vertices on the right edge, odd on the left) or a fan (the centre
  // first, then the rim). None for meshes whose edges come from their texture.
  enum class EdgeLayout : uint8_t { None = 0, Ribbon = 1, Fan = 2 };

  std::vector<Vec3> vertices;
  std::vector<Vec3> normals;
  std::vector<Vec2> uv;
  std::vector<Rgba> colors;
  std::vector<uint32_t> indices;

  void Clear() {
    vertices.clear();
    normals.clear();
    uv.clear();
    colors.clear();
    indices.clear();
    m_bounds = Aabb();
    MarkChanged();
  }
  void Reserve(size_t vertexCount, size_t indexCount);
  void RecalculateBounds();
  const Aabb& bounds() const { return m_bounds; }
  void setBounds(const Aabb& b) { m_bounds = b; }
  // Call after editing the arrays so the backend uploads them again.
  void MarkChanged() { ++m_version; }
  uint64_t version() const { return m_version; }
  int vertexCount() const { return int(vertices.size()); }

  // Kept by Clear: it belongs to what the mesh is, not to what it holds now.
  EdgeLayout edges = EdgeLayout::None;

  // Backend slot.
  mutable std::unique_ptr<GpuResource> gpu;
  mutable uint64_t gpuVersion = ~0ull;

 private:
  Aabb m_bounds;
  uint64_t m_version = 0;
};

}  // namespace tl
