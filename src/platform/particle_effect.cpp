/*
 * Simulates a small particle effect on the CPU and draws it as one mesh of quads. Awake sizes a
 * fixed pool, Play emits a burst and, when looping, lets Update add more over time. Each Update
 * ages and moves the live particles, then rebuilds and submits the mesh. m_liveCount must match
 * the alive flags, since it decides whether anything is drawn.
 */
#include "platform/particle_effect.h"

#include <algorithm>
#include <cmath>

#include "platform/fields.h"
#include "platform/graphics.h"
#include "platform/node.h"
#include "platform/platform.h"
#include "platform/random.h"
#include "platform/time.h"

namespace tl {

TL_REGISTER_BEHAVIOUR(ParticleEffect);

void ParticleEffect::Awake() {
  // Room for a burst and a cycle of looping emission, so a running effect allocates nothing.
  size_t capacity = size_t(std::max(1, m_count)) * 2;
  // The pool never grows while emitting: Emit reuses dead slots and drops what does not fit. A
  // count of 20 gives 40 slots, 160 vertices and 240 indices.
  m_particles.assign(capacity, Particle());
  m_mesh.Reserve(capacity * 4, capacity * 6);
  if (m_playOnAwake) Play();
}

void ParticleEffect::Play() {
  if (m_particles.empty()) Awake();
  m_emitting = m_loop;
  m_emitTime = 0;
  m_emitCarry = 0;
  Emit(m_count);
}

void ParticleEffect::Stop() {
  m_emitting = false;
}

void ParticleEffect::OnDisable() {
  m_emitting = false;
  for (Particle& p : m_particles) p.alive = false;
  m_liveCount = 0;
}

void ParticleEffect::Emit(int count) {
  Random* rnd =
      Platform::Installed() && Platform::Get().random ? Platform::Get().random.get() : nullptr;
  // Without a random source each value is the middle of its range, so particles leave straight up
  // at exactly m_speed.
  auto uniform = [&](float lo, float hi) { return rnd ? rnd->Range(lo, hi) : (lo + hi) / 2; };
  for (Particle& p : m_particles) {
    if (count <= 0) break;
    if (p.alive) continue;
    // 90 degrees is straight up; a spread of 60 gives directions from 60 to 120.
    float a = (90 + uniform(-m_spread / 2, m_spread / 2)) * kDeg2Rad;
    float speed = m_speed * uniform(0.5f, 1.5f);
    p.position = {};
    p.velocity = {std::cos(a) * speed, std::sin(a) * speed, 0};
    p.age = 0;
    p.angle = uniform(0, 360);
    p.spin = uniform(-m_spin, m_spin);
    p.alive = true;
    ++m_liveCount;
    --count;
  }
}

void ParticleEffect::Update() {
  float dt = Time::deltaTime();
  if (m_emitting) {
    m_emitTime += dt;
    if (m_duration > 0) {
      m_emitCarry += dt * float(m_count) / m_duration;
      int n = int(m_emitCarry);
      // Keeps the fraction for later frames. With count 10, duration 2 and a step of 0.25 s, 1.25
      // are due: one is emitted and 0.25 carried.
      m_emitCarry -= float(n);
      Emit(n);
    }
  }
  for (Particle& p : m_particles) {
    if (!p.alive) continue;
    p.age += dt;
    if (p.age >= m_lifetime) {
      p.alive = false;
      --m_liveCount;
      continue;
    }
    p.velocity += m_gravity * dt;
    p.position += p.velocity * dt;
    p.angle += p.spin * dt;
  }
  if (m_liveCount == 0) return;
  Rebuild();
  if (m_material)
    Graphics::DrawMesh(&m_mesh, node()->localToWorld(), m_material.get(), node()->layer());
}

void ParticleEffect::Rebuild() {
  m_mesh.Clear();
  for (const Particle& p : m_particles) {
    if (!p.alive) continue;
    float t = m_lifetime > 0 ? p.age / m_lifetime : 1;
    Rgba c = Rgba::Lerp(m_startColor, m_endColor, t);
    // Half the side, shrinking to 70% by the end of life: size 2 goes from 1 to 0.7.
    float h = m_size * 0.5f * (1 - 0.3f * t);
    float ca = std::cos(p.angle * kDeg2Rad) * h, sa = std::sin(p.angle * kDeg2Rad) * h;
    uint32_t base = uint32_t(m_mesh.vertices.size());
    m_mesh.vertices.push_back(p.position + Vec3(-ca + sa, -sa - ca, 0));
    m_mesh.vertices.push_back(p.position + Vec3(ca + sa, sa - ca, 0));
    m_mesh.vertices.push_back(p.position + Vec3(ca - sa, sa + ca, 0));
    m_mesh.vertices.push_back(p.position + Vec3(-ca - sa, -sa + ca, 0));
    for (Vec2 uv : {Vec2(0, 0), Vec2(1, 0), Vec2(1, 1), Vec2(0, 1)}) {
      m_mesh.uv.push_back(uv);
      m_mesh.colors.push_back(c);
      m_mesh.normals.push_back({0, 0, -1});
    }
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) m_mesh.indices.push_back(base + i);
  }
  m_mesh.RecalculateBounds();
  m_mesh.MarkChanged();
}

}  // namespace tl
