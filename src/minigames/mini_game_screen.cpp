/*
 * Runs one play of a mini-game as a timed sequence. SetActive(true) calls Enter, which hands the
 * game its glyph, controller and score display and begins it; SetActive(false) calls Leave, which
 * stops the game and undoes the tint. In between, Update drives StepSequence through its stages:
 * game, wait, spoken congratulation, wait, return. The stage is held by m_timeToCongrat and
 * m_timeToQuit alone, so Enter sets both to 0.
 */
#include "minigames/mini_game_screen.h"

#include <algorithm>

#include "app/scene_controller.h"
#include "audio/sound_player.h"
#include "exercise/exercise_screen.h"
#include "motion/transform_animation.h"
#include "platform/audio_clip.h"
#include "platform/camera.h"
#include "platform/material.h"
#include "platform/mesh_renderer.h"
#include "platform/platform.h"
#include "platform/random.h"
#include "platform/time.h"
#include "platform/ui/rect_transform.h"

namespace tl {

TL_REGISTER_BEHAVIOUR(MiniGameScreen);

namespace {

// Keeps a configured wait of 0 positive, so every stage lasts at least one frame.
constexpr float kStageFloor = 0.00001f;

AudioClipPtr LoadVoice(const SceneController& c, const std::string& name) {
  return AudioClip::LoadResource("Audio/" + c.GetLanguageId(c.selectedLanguage()) + "/" + name);
}

}  // namespace

// A win with two mistakes gives 3 and one with seven gives 2, so a win never shares number 1 with
// a loss.
int MiniGameScreen::CongratulationNumber(bool won, int mistakes) {
  return won ? 5 - std::min(mistakes, 3) : 1;
}

void MiniGameScreen::SetActive(bool value) {
  SceneScreen::SetActive(value);
  if (value)
    Enter();
  else
    Leave();
}

void MiniGameScreen::Enter() {
  SceneController* c = sceneController();
  MiniGame* game = m_miniGame.get();
  // TintsBackground is true only with a game, so game is not null inside. The old colour is saved
  // before it is overwritten, for Leave to restore.
  if (TintsBackground())
    if (Material* m = BackgroundMaterial()) {
      m_origColor = m->color;
      m->color = game->m_backgroundColor;
    }
  FlyGlyphIntoIcon();
  if (c && m_CurrentGlyph) c->RenderGlyph(m_glyphId, *m_CurrentGlyph, -1);
  if (c) PlayVoice(c->GetGlyphAudioName(m_glyphId));
  if (game) {
    // Set before Begin, which may read them: HitTheGlyph picks its glyph set and lays out its
    // reward row from these.
    game->m_sceneController = c;
    game->m_glyphId = m_glyphId;
    game->m_scoreDisplay = m_ScoreDisplay;
    game->Begin();
  }
  m_timeToCongrat = 0;
  m_timeToQuit = 0;
}

void MiniGameScreen::Leave() {
  if (TargetAnimation* light = pointLight.get()) light->m_target = light->m_origin;
  if (MiniGame* game = m_miniGame.get()) game->Stop();
  ReleaseTemplateLetter();
  // The same test as in Enter, so the game and its background colour must not change while the
  // screen is active.
  if (TintsBackground())
    if (Material* m = BackgroundMaterial()) m->color = m_origColor;
}

bool MiniGameScreen::TintsBackground() const {
  const MiniGame* game = m_miniGame.get();
  return game && !(game->m_backgroundColor == Rgba::white());
}

Material* MiniGameScreen::BackgroundMaterial() const {
  const SceneController* c = sceneController();
  Node* background = c ? c->background() : nullptr;
  auto* renderer = background ? background->GetBehaviour<MeshRenderer>() : nullptr;
  return renderer ? renderer->material() : nullptr;
}

void MiniGameScreen::FlyGlyphIntoIcon() {
  Letter* letter = m_templateLetter.get();
  const Camera* cam = Camera::main();
  const RectTransform* icon =
      m_CurrentGlyph ? m_CurrentGlyph->node()->GetBehaviour<RectTransform>() : nullptr;
  if (!letter || !cam || !icon) return;
  const Vec2 pixel = icon->screenRect().center();
  const Vec3 world = cam->ScreenToWorldPoint({pixel.x, pixel.y, 0});
  Node* n = letter->node();
  if (auto* motion = n->GetBehaviour<TransformAnimation>()) {
    motion->setPosition({world.x, world.y});
    motion->setScale({0.1f, 0.1f});
    return;
  }
  // Without an animator the letter jumps to the icon and keeps its z; the next Update then
  // releases it.
  n->setLocalPosition({world.x, world.y, n->localPosition().z});
  n->setLocalScale({0.1f, 0.1f, 1});
}

void MiniGameScreen::PlayVoice(const std::string& clipName) const {
  const SceneController* c = sceneController();
  SoundPlayer* sound = c ? c->soundPlayer() : nullptr;
  if (!sound) return;
  if (AudioClipPtr clip = LoadVoice(*c, clipName)) sound->PlayVoice(clip, false, true, 0);
}

void MiniGameScreen::PlayCongratulation() {
  const SceneController* c = sceneController();
  MiniGame* game = m_miniGame.get();
  SoundPlayer* sound = c ? c->soundPlayer() : nullptr;
  if (!sound || !game) return;
  const int n = CongratulationNumber(game->Won(), game->Mistakes());
  // With the prefix "bravo" and a win with one mistake this tries bravo4 first, then plain bravo.
  AudioClipPtr clip = LoadVoice(*c, m_congratSoundPreffix + std::to_string(n));
  if (!clip) clip = LoadVoice(*c, m_congratSoundPreffix);
  if (clip) sound->PlayVoice(clip, false, true, 0);
}

void MiniGameScreen::PlayWinEffects() {
  const SceneController* c = sceneController();
  if (SoundPlayer* sound = c ? c->soundPlayer() : nullptr; sound && m_winSound)
    sound->PlaySound(m_winSound, false, true);
  for (const Ref<ParticleEffect>& e : m_winEffect)
    if (ParticleEffect* effect = e.get()) effect->Play();
}

void MiniGameScreen::ReleaseTemplateLetter() {
  Letter* letter = m_templateLetter.get();
  // Cleared before the letter is destroyed, so the reference never points at a dead one.
  m_templateLetter.reset();
  SceneController::DestroyGlyph(letter);
}

void MiniGameScreen::Update() {
  MiniGame* game = m_miniGame.get();
  if (game) game->OnScreenResized();
  if (Letter* letter = m_templateLetter.get()) {
    auto* motion = letter->node()->GetBehaviour<TransformAnimation>();
    if (!motion || !motion->isMoving()) ReleaseTemplateLetter();
  }
  WanderLight();
  StepSequence(Time::deltaTime());
}

void MiniGameScreen::WanderLight() {
  TargetAnimation* light = pointLight.get();
  const Camera* cam = Camera::main();
  if (!light || light->isMoving() || !cam) return;
  const Vec3 lo = cam->ScreenToWorldPoint({0, 0, 0});
  const Vec3 hi = cam->ScreenToWorldPoint({float(cam->pixelWidth()), float(cam->pixelHeight()), 0});
  Random& rng = *Platform::Get().random;
  const float u = rng.value(), v = rng.value();
  // u and v run from 0 to 1 across the visible area: with lo.x = -8, hi.x = 8 and u = 0.25 the
  // light heads for x = -4.
  light->m_target = {lo.x + u * (hi.x - lo.x), lo.y + v * (hi.y - lo.y), lo.z};
}

void MiniGameScreen::StepSequence(float dt) {
  MiniGame* game = m_miniGame.get();
  // Tested first because m_timeToCongrat is still -1 during this wait; in the other order the
  // branch for a negative value would restart the wait every frame.
  if (m_timeToQuit > 0) {
    m_timeToQuit -= dt;
    if (m_timeToQuit <= 0) ReturnToExercise();
  } else if (m_timeToCongrat > 0) {
    m_timeToCongrat -= dt;
    if (m_timeToCongrat <= 0) {
      PlayCongratulation();
      // Set outright, because a countdown that ends at exactly 0 would mean that the game still
      // runs.
      m_timeToCongrat = -1;
    }
  } else if (m_timeToCongrat < 0) {
    const SceneController* c = sceneController();
    const SoundPlayer* sound = c ? c->soundPlayer() : nullptr;
    if (!sound || !sound->IsAnyVoicePlaying()) m_timeToQuit = m_waitBeforeQuit + kStageFloor;
  } else if (game) {
    game->Tick();
    if (!game->Finished()) return;
    m_timeToCongrat = m_waitBeforeCongrat + kStageFloor;
    if (game->Won()) PlayWinEffects();
  }
}

void MiniGameScreen::ReturnToExercise() {
  SceneController* c = sceneController();
  if (!c) return;
  c->AddProgression(m_glyphId, 1);
  // The glyph is handed over before the change of screen, so the exercise opens on it; a next
  // screen of another type is still opened.
  if (auto* exercise = dynamic_cast<ExerciseScreen*>(m_nextScreen.get()))
    exercise->m_letterId = m_glyphId;
  c->GoToScreen(m_nextScreen.get());
}

void MiniGameScreen::GoBack() {
  const SceneController* c = sceneController();
  // Where games may be skipped, skipping counts as playing: the same point, the same glyph.
  if (c && c->m_SkipableMiniGames) {
    ReturnToExercise();
    return;
  }
  SceneScreen::GoBack();
}

}  // namespace tl
