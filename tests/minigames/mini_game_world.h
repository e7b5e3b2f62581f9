#pragma once
// A small headless world for the mini-games: a main camera over a phone screen, object
// templates with a 1x1 picture, an optional glyph set, and frame stepping with a touch.

#include <memory>
#include <string>
#include <vector>

#include "app/scene_controller.h"
#include "input/touch_input.h"
#include "minigames/hit_the_glyph.h"
#include "platform/camera.h"
#include "platform/device.h"
#include "platform/headless/headless_platform.h"
#include "platform/headless/headless_runner.h"
#include "platform/node.h"
#include "platform/particle_effect.h"
#include "platform/random.h"
#include "platform/sprite_renderer.h"
#include "platform/texture.h"
#include "platform/time.h"
#include "util/instance_pool.h"

namespace tl::test {

inline std::shared_ptr<Picture> UnitPicture() {
  auto p = Picture::FromTexture(std::make_shared<Texture>(100, 100), 100);
  return p;
}

struct MiniGameWorld {
  HeadlessPlatform platform;
  Scene scene;
  HeadlessRunner runner;
  Node* templates = nullptr;
  Camera* camera = nullptr;

  explicit MiniGameWorld(float dt = 1.0f / 60.0f, int width = 1080, int height = 1920)
      : runner(platform, scene, dt) {
    Time::Reset();
    platform.Install();
    scene.MakeActive();
    platform.headlessDevice().width = width;
    platform.headlessDevice().height = height;
    platform.random->Seed(7);
    TouchInput::touchInfo = TouchInfo();
    Node* cam = scene.CreateRoot("MainCamera");
    camera = cam->AddBehaviour<Camera>();
    camera->m_isMain = true;
    templates = scene.CreateRoot("Templates", false);
  }
  ~MiniGameWorld() {
    TouchInput::touchInfo = TouchInfo();
    InstancePool<GlyphObjectAnimation>::Clear();
    InstancePool<Image>::Clear();
  }

  // A template: a 1x1 body picture and a "Glyph" child picture, with optional effects that
  // hold a particle effect each.
  template <class T>
  T* Template(const std::string& name, const std::vector<std::string>& effects = {}) {
    Node* n = templates->CreateChild(name);
    n->AddBehaviour<SpriteRenderer>()->m_sprite = UnitPicture();
    n->CreateChild("Glyph")->AddBehaviour<SpriteRenderer>();
    for (const std::string& fx : effects) {
      auto* p = n->CreateChild(fx)->AddBehaviour<ParticleEffect>();
      p->m_count = 4;
      p->m_lifetime = 0.5f;
    }
    return n->AddBehaviour<T>();
  }

  // A controller with one glyph set (not started: only its sets are read).
  SceneController* Controller(std::vector<std::string> set) {
    if (!m_controller)
      m_controller = scene.CreateRoot("SceneController", false)->AddBehaviour<SceneController>();
    m_controller->exerciseType = SceneController::ExerciseType::ABC;
    m_controller->glyphSets[0] = std::move(set);
    return m_controller;
  }

  void Frame(MiniGame* game = nullptr) {
    runner.Frame();
    if (game) game->Tick();
    TouchInput::touchInfo = TouchInfo();
  }
  void Frames(int n, MiniGame* game = nullptr) {
    for (int i = 0; i < n; ++i) Frame(game);
  }
  // A finger put down this frame, in world units, outside any control unless overUi.
  void Touch(MiniGame& game, Vec2 world, bool overUi = false) {
    runner.Frame();
    TouchInput::touchInfo =
        TouchInfo(overUi ? TouchType::OverUI : TouchType::OutsideUI, true, false, world, world);
    game.Tick();
    TouchInput::touchInfo = TouchInfo();
  }

 private:
  SceneController* m_controller = nullptr;
};

// Glyph ids "G0".."Gn-1".
inline std::vector<std::string> GlyphIds(int n) {
  std::vector<std::string> ids;
  for (int i = 0; i < n; ++i) ids.push_back("G" + std::to_string(i));
  return ids;
}

}  // namespace tl::test
