#pragma once

#include <memory>
#include <vector>

#include "platform/behaviour.h"
#include "platform/material.h"
#include "platform/math.h"
#include "platform/mesh.h"

namespace tl {

// A burst of small pictures flying out from the node (stars won, balloons popped, a level
// reached), falling, turning and fading. Play starts a burst (and, when looping, keeps
// emitting); Stop ends emission and lets the particles in flight finish; the effect is alive
// while it emits or any particle lives.
class ParticleEffect : public Behaviour {
  TL_BEHAVIOUR(ParticleEffect)

 public:
  int m_count = 24;      // particles per burst
  float m_duration = 1;  // seconds of emission when looping, per cycle
  bool m_loop = false;
  bool m_playOnAwake = false;
  float m_lifetime = 0.9f;  // seconds a particle lives
  float m_speed = 4;        // units per second at birth, varied by half
  float m_spread = 360;     // degrees around the node's up axis
  Vec3 m_gravity{0, -7, 0};
  float m_size = 0.3f;
  float m_spin = 180;  // degrees per second, either way
  Rgba m_startColor = Rgba::white();
  Rgba m_endColor{1, 1, 1, 0};
  std::shared_ptr<Material> m_material;

  template <class V>
  void VisitFields(V& v) {
    v.config("m_count", m_count);
    v.config("m_duration", m_duration);
    v.config("m_loop", m_loop);
    v.config("m_playOnAwake", m_playOnAwake);
    v.config("m_lifetime", m_lifetime);
    v.config("m_speed", m_speed);
    v.config("m_spread", m_spread);
    v.config("m_gravity", m_gravity);
    v.config("m_size", m_size);
    v.config("m_spin", m_spin);
    v.config("m_startColor", m_startColor);
    v.config("m_endColor", m_endColor);
    v.config("m_material", m_material);
  }

  void Awake() override;
  void Update() override;
  void OnDisable() override;

  void Play();
  void Stop();
  bool IsAlive() const { return m_emitting || m_liveCount > 0; }
  int liveCount() const { return m_liveCount; }
  const Mesh& mesh() const { return m_mesh; }

 private:
  struct Particle {
    Vec3 position, velocity;
    float age = 0, angle = 0, spin = 0;
    bool alive = false;
  };
  void Emit(int count);
  void Rebuild();

  std::vector<Particle> m_particles;
  Mesh m_mesh;
  bool m_emitting = false;
  float m_emitTime = 0;
  float m_emitCarry = 0;
  int m_liveCount = 0;
};

}  // namespace tl
