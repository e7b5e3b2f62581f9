#pragma once

#include <memory>
#include <vector>

#include "platform/behaviour.h"
#include "platform/fields.h"
#include "platform/material.h"
#include "platform/mesh.h"

namespace tl {

enum class MeshShape { None = 0, Quad = 1 };
TL_ENUM_NAMES(MeshShape, None, Quad)

// Draws its node's mesh with its material every frame (backgrounds, the lit quad). A Quad
// shape is a unit square centred on the node, vertices in the order (0,0), (1,1), (1,0), (0,1)
// of its corners, so that a texture-coordinate list can be given per vertex.
class MeshRenderer : public Behaviour {
  TL_BEHAVIOUR(MeshRenderer)

 public:
  MeshShape m_shape = MeshShape::Quad;
  std::shared_ptr<Material> m_material;

  template <class V>
  void VisitFields(V& v) {
    v.config("m_shape", m_shape);
    v.config("m_material", m_material);
  }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  Mesh& mesh() { return m_mesh; }
  // The renderer's own copy of its material, made on first use, so edits stay on this node.
  Material* material();
  const Material* drawMaterial() const { return m_own ? m_own.get() : m_material.get(); }

  static const std::vector<MeshRenderer*>& active();

 private:
  Mesh m_mesh;
  std::shared_ptr<Material> m_own;
};

}  // namespace tl
