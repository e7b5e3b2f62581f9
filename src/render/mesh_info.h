#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/math.h"
#include "platform/mesh.h"

namespace tl {

// One platform mesh and the lists it is built from. The lists are the mesh's own arrays, so a
// rebuild writes in place into storage that keeps its capacity, and "uploading" a list is
// telling the backend that it changed.
class MeshInfo {
 public:
  enum class TesselationType : int {
    HalfCircleBackward = 0,  // the cap at the start of a piece
    Mesh = 1,                // the ribbon
    HalfCircleForward = 2,   // the cap at the end of a piece
    Quads = 3                // a trail of separate quads
  };

  explicit MeshInfo(TesselationType type) { SetType(type); }
  MeshInfo(const MeshInfo&) = delete;
  MeshInfo& operator=(const MeshInfo&) = delete;

  Mesh m_mesh;
  // Set through SetType, which keeps the mesh's edge layout in step.
  TesselationType m_meshType = TesselationType::Mesh;
  std::vector<Vec3>& m_vertexList = m_mesh.vertices;
  std::vector<Vec3>& m_normalList = m_mesh.normals;
  std::vector<Vec2>& m_uvList = m_mesh.uv;
  std::vector<Rgba>& m_colorList = m_mesh.colors;
  std::vector<uint32_t>& m_triangleList = m_mesh.indices;

  // The kind of mesh, and with it which of its vertices are on its outline.
  void SetType(TesselationType type);
  // Empties every list; capacity stays.
  void Clear() { m_mesh.Clear(); }
  void Reset() { Clear(); }
  void Reserve(size_t vertices, size_t indices) { m_mesh.Reserve(vertices, indices); }

  // Recomputes the bounds. Normals are left empty: no backend reads them for flat strokes.
  void UpdateVertices();
  void UpdateTriangles() { m_mesh.MarkChanged(); }
  void UpdateUVs() { m_mesh.MarkChanged(); }
  void UpdateColors() { m_mesh.MarkChanged(); }
  // One colour per vertex.
  void BuildColors(Rgba c);
  // The alpha of every colour; r, g, b kept.
  void UpdateOpacity(float a);

  int vertexCount() const { return int(m_vertexList.size()); }
};

// One draw piece of a stroke layer: a ribbon between two rounded caps.
struct DrawInfo {
  MeshInfo m_beginMesh{MeshInfo::TesselationType::HalfCircleBackward};
  MeshInfo m_strokeMesh{MeshInfo::TesselationType::Mesh};
  MeshInfo m_endMesh{MeshInfo::TesselationType::HalfCircleForward};
  // The u steps of the ribbon's leading pairs when they were copied from the stroke's walk;
  // points into the walk of the layer that built the piece, valid until the piece is cleared.
  std::span<const float> m_knownTextureSteps;

  void Clear() {
    m_knownTextureSteps = {};
    m_beginMesh.Clear();
    m_strokeMesh.Clear();
    m_endMesh.Clear();
  }
};

}  // namespace tl
