/*
 * Plays a particle effect through headless frames of 0.1 s and checks when its particles live and
 * die, once, looping and stopped.
 */
#include <gtest/gtest.h>

#include "platform/graphics.h"
#include "platform/headless/headless_platform.h"
#include "platform/headless/headless_runner.h"
#include "platform/node.h"
#include "platform/particle_effect.h"
#include "platform/time.h"

namespace tl {
namespace {

TEST(ParticleEffectTest, ABurstFliesFallsAndDies) {
  Time::Reset();
  HeadlessPlatform platform;
  platform.Install();
  Scene scene;
  Node* n = scene.CreateRoot("Stars");
  auto* fx = n->AddBehaviour<ParticleEffect>();
  fx->m_count = 10;
  fx->m_lifetime = 0.5f;
  fx->m_material = std::make_shared<Material>();
  EXPECT_FALSE(fx->IsAlive());

  fx->Play();
  EXPECT_TRUE(fx->IsAlive());
  EXPECT_EQ(fx->liveCount(), 10);
  HeadlessRunner runner(platform, scene, 0.1f);
  runner.Frame();
  // Each particle takes four vertices, so 10 particles make 40.
  EXPECT_EQ(fx->mesh().vertexCount(), 40);
  EXPECT_LT(fx->mesh().bounds().center.y, 1.0f);
  // With the frame before, 0.6 s have passed, beyond the lifetime of 0.5.
  runner.Frames(5);
  EXPECT_FALSE(fx->IsAlive()) << "every particle outlived its lifetime";

  fx->m_loop = true;
  fx->Play();
  // One second is two lifetimes, so particles alive now were emitted after the first burst.
  runner.Frames(10);
  EXPECT_TRUE(fx->IsAlive()) << "a looping effect keeps emitting";
  fx->Stop();
  runner.Frames(6);
  EXPECT_FALSE(fx->IsAlive()) << "stopped: the particles in flight finish";
  Graphics::ClearSubmissions();
}

}  // namespace
}  // namespace tl
