#pragma once

#include <vector>

#include "platform/behaviour.h"
#include "platform/math.h"

namespace tl {

// Sets up the lit quad of its node: texture coordinates per vertex and the material's colour
// and light parameters ("_UVRatio", "_LightU", "_LightV", "_LightR", "_LightI").
class QuadController : public Behaviour {
  TL_BEHAVIOUR(QuadController)

 public:
  Rgba m_color = Rgba::white();
  Vec2 m_lightUV{0.5f, 0.5f};
  float m_lightRadius = 0.25f;
  float m_lightIntensity = 0.165f;
  std::vector<Vec2> m_UVList{{0, 0}, {1, 1}, {0.5f, 0}, {0, 1}};

  template <class V>
  void VisitFields(V& v) {
    v.config("m_color", m_color);
    v.config("m_lightUV", m_lightUV);
    v.config("m_lightRadius", m_lightRadius);
    v.config("m_lightIntensity", m_lightIntensity);
    v.config("m_UVList", m_UVList);
  }

  void Awake() override { UpdateMesh(); }
  void UpdateMesh();
};

}  // namespace tl
