#pragma once

#include <memory>
#include <vector>

#include "platform/behaviour.h"
#include "platform/material.h"
#include "platform/mesh.h"
#include "platform/texture.h"

namespace tl {

// Draws a picture on its node's plane (hand pointer, checkpoints, stars), centred on the
// picture's pivot, one world unit per pixelsPerUnit pixels.
class SpriteRenderer : public Behaviour {
  TL_BEHAVIOUR(SpriteRenderer)

 public:
  std::shared_ptr<Picture> m_sprite;
  Rgba m_color = Rgba::white();
  bool m_flipX = false;
  bool m_flipY = false;
  // Shared material of the look; the renderer draws with its own copy tinted by m_color.
  std::shared_ptr<Material> m_material;

  template <class V>
  void VisitFields(V& v) {
    v.config("m_sprite", m_sprite);
    v.config("m_color", m_color);
    v.config("m_flipX", m_flipX);
    v.config("m_flipY", m_flipY);
    v.config("m_material", m_material);
  }

  void OnEnable() override;
  void OnDisable() override;

  // Brings the quad and material up to date; false when there is nothing to draw.
  bool Prepare();
  const Mesh& mesh() const { return m_mesh; }
  const Material& drawMaterial() const { return m_drawMaterial; }

  static const std::vector<SpriteRenderer*>& active();

 private:
  Mesh m_mesh;
  Material m_drawMaterial{"sprite"};
  const Picture* m_builtFor = nullptr;
  bool m_builtFlipX = false, m_builtFlipY = false;
};

}  // namespace tl
