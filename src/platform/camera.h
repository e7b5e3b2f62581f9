#pragma once

#include <memory>
#include <vector>

#include "platform/behaviour.h"
#include "platform/math.h"
#include "platform/texture.h"

namespace tl {

// An orthographic view looking down +z from its node's position. With no target it renders to
// the screen at the end of every frame; with a target it renders when asked (Render()), which
// is how glyph pictures are made during a frame.
class Camera : public Behaviour {
  TL_BEHAVIOUR(Camera)

 public:
  float m_orthographicSize = 5;  // half height in world units
  Rgba m_backgroundColor{0.96f, 0.93f, 0.84f, 1};
  bool m_clear = true;
  // Display layers drawn, one bit per layer; -1 draws everything.
  int m_cullingMask = -1;
  bool m_isMain = false;
  float m_depth = 0;
  float m_nearClip = -100, m_farClip = 100;
  // Render target; none renders to the screen.
  std::shared_ptr<Texture> targetTexture;
  // Pixels of the target a scene asks for; 0: none (the screen, or a target set by code).
  int m_targetWidth = 0, m_targetHeight = 0;

  template <class V>
  void VisitFields(V& v) {
    v.config("m_orthographicSize", m_orthographicSize);
    v.config("m_backgroundColor", m_backgroundColor);
    v.config("m_clear", m_clear);
    v.config("m_cullingMask", m_cullingMask);
    v.config("m_isMain", m_isMain);
    v.config("m_depth", m_depth);
    v.config("m_nearClip", m_nearClip);
    v.config("m_farClip", m_farClip);
    v.config("m_targetWidth", m_targetWidth);
    v.config("m_targetHeight", m_targetHeight);
  }

  // Makes the target of the size the scene asks for, once, when there is none yet; works on an
  // inactive camera, so a camera that is only switched on to render can be asked first.
  void EnsureTargetTexture();

  void OnEnable() override;
  void OnDisable() override;

  float halfHeight() const { return m_orthographicSize; }
  int pixelWidth() const;
  int pixelHeight() const;
  float aspect() const { return float(pixelWidth()) / float(std::max(1, pixelHeight())); }
  bool Culls(int layer) const { return (m_cullingMask & (1 << layer)) == 0; }
  void SetCullingLayers(std::initializer_list<int> layers);

  // Screen pixels with the origin at the bottom left; z of the result is the camera's z plus
  // the given z.
  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  Vec3 WorldToScreenPoint(Vec3 world) const;
  Mat4 viewProjection() const;

  // Renders now, into the target (or the screen).
  void Render();

  // The enabled camera marked main, or the first enabled screen camera; none without one.
  static Camera* main();
  static const std::vector<Camera*>& all();
};

}  // namespace tl
