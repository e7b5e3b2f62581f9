#pragma once
// A small headless world for the mini-games: a main camera over a phone screen, object
// templates with a 1x1 picture, an optional glyph set, and frame stepping with a touch.

#include <memory>
#include <string>
#include <vector>

#include "app/scene_controller.h"
#include "input/touch_input.h"
#include "minigames/ball_animation.h"
#include "minigames/field_piece.h"
#include "minigames/hit_the_glyph.h"
#include "minigames/mini_game_screen.h"
#include "minigames/play_field.h"
#include "minigames/squash_mini_game.h"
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

// A court under the game, as the app lays one out: a floor, three walls and six lines, each a
// picture fitted to the play area every frame while a screen plays that game.
inline PlayField* Court(MiniGameWorld& world, MiniGame* game) {
  auto* screen = world.scene.CreateRoot("Screen", false)->AddBehaviour<MiniGameScreen>();
  screen->m_miniGame = game;
  Node* root = world.scene.CreateRoot("Court", false);
  auto* court = root->AddBehaviour<PlayField>();
  court->m_screen = screen;
  court->m_miniGame = game;
  for (int i = 0; i < 10; ++i) {
    Node* n = root->CreateChild("Piece" + std::to_string(i));
    n->AddBehaviour<SpriteRenderer>()->m_sprite = UnitPicture();
    auto* piece = n->AddBehaviour<FieldPiece>();
    piece->m_anchorMin = {0.1f * float(i), 0};
    piece->m_anchorMax = {0.1f * float(i), 1};
    piece->m_offsetMax = {0.07f, 0};
  }
  root->SetActive(true);
  return court;
}

// A squash game with `count` balls in play in a grid on its court, rolling and bumping into
// each other, each with its spawn sparkle emitting; no more spawns. The balls belong to the
// world's pools.
inline SquashMiniGame* SquashField(MiniGameWorld& world, int count) {
  auto* game = world.scene.CreateRoot("Squash", false)->AddBehaviour<SquashMiniGame>();
  Court(world, game);
  auto* tmpl = world.Template<BallAnimation>("Ball", {"Spawn FX", "Success FX"});
  tmpl->node()->setLocalScale({0.6f, 0.6f, 1});
  // The sparkle keeps emitting, so every frame moves particles too.
  tmpl->FindObject("Spawn FX")->GetBehaviour<ParticleEffect>()->m_loop = true;
  game->m_BallTemplates.push_back(tmpl);
  game->m_glyphId = "T";
  game->m_maxPlayTime = 1e9f;
  game->Begin();
  game->m_glyphSprites.assign(game->m_glyphIds.size(), UnitPicture());
  game->m_spawnTime = 1e9f;
  game->UpdateCameraRect();
  Random& rng = *world.platform.random;
  for (int i = 0; i < count; ++i) {
    auto* b = static_cast<BallAnimation*>(InstancePool<GlyphObjectAnimation>::Get(tmpl));
    b->m_template = tmpl;
    b->m_miniGame = game;
    b->m_id = i % 3 ? "O" : "T";
    b->m_onFinished = [game](GlyphObjectAnimation* o) { game->OnObjectFinished(o); };
    b->node()->setLocalPosition({float(i % 4) * 1.4f - 2.1f, float(i / 4) * 1.4f - 2.5f, 0});
    b->m_velocity = {rng.Range(-2.0f, 2.0f), rng.Range(-2.0f, 2.0f), 0};
    b->m_rollSpeed = rng.Range(-90.0f, 90.0f);
    b->m_spawnedBalls = &game->m_spawnedGlyphs;
    b->node()->SetActive(true);
    game->m_spawnedGlyphs.push_back(b);
  }
  return game;
}

// Sends balls that sink to the bottom back up, so a field stays full for as long as a
// measurement runs (squash balls have no floor).
inline void KeepInField(HitTheGlyph& game) {
  for (const auto& ref : game.m_spawnedGlyphs)
    if (auto* b = dynamic_cast<BallAnimation*>(ref.get()))
      if (b->node()->localPosition().y < game.m_camRect.yMin() + 1 && b->m_velocity.y < 0)
        b->m_velocity.y = -b->m_velocity.y;
}

// Glyph ids "G0".."Gn-1".
inline std::vector<std::string> GlyphIds(int n) {
  std::vector<std::string> ids;
  for (int i = 0; i < n; ++i) ids.push_back("G" + std::to_string(i));
  return ids;
}

}  // namespace tl::test
