#pragma once

#include <memory>

#include "geometry/curve.h"
#include "platform/material.h"
#include "platform/math.h"
#include "platform/object.h"
#include "render/mesh_info.h"

namespace tl {

class Node;

// One straight guide line behind a glyph (top, mid, base or descender line), taken from a pool
// by the glyph and given back when the glyph is cleared.
class StaticLine {
 public:
  float m_weight = 0.5f;
  Vec3 m_offset;
  // None: the line has no segment yet.
  std::unique_ptr<Line> m_line;
  // The glyph node whose transform places the line.
  Ref<Node> m_node;
  std::shared_ptr<Material> m_material;

  // Builds the line's quad, textured LocalFixed from u = 0; without a segment or a node it
  // stays empty. Building again replaces the quad.
  void Build();
  // Submits the quad in display layer 0.
  void Draw();
  void Clear();
  void Restart() {}

  const MeshInfo& mesh() const { return m_mesh; }

 private:
  MeshInfo m_mesh{MeshInfo::TesselationType::Mesh};
};

}  // namespace tl
