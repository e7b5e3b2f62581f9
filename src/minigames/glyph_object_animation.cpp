/*
 * Runs the life of a glyph object: a spawn effect, a countdown, then an unspawn effect or the
 * reaction to a touch, and at the end the call to m_onFinished. m_fx holds the state: while it is
 * empty or the spawn effect, OnStep counts the lifetime down; with another effect it waits for
 * that effect to end. Update steps before it checks the bounds, since a step may already have
 * given the object back.
 */
#include "minigames/glyph_object_animation.h"

#include "app/mini_game.h"
#include "audio/sound_player.h"
#include "platform/audio_source.h"
#include "platform/particle_effect.h"
#include "platform/sprite_renderer.h"
#include "platform/time.h"

namespace tl {

TL_REGISTER_BEHAVIOUR(GlyphObjectAnimation);

namespace {

constexpr std::string_view kSpawnFx = "Spawn FX";
constexpr std::string_view kUnspawnFx = "Unspawn FX";
constexpr std::string_view kSuccessFx = "Success FX";
constexpr std::string_view kFailFx = "Fail FX";

// Countdowns stepped by a fixed amount drift by float rounding: 1 s in steps of 0.02 s would
// otherwise end a step late. A thousandth of a step is far below anything a child could see.
constexpr float kCountdownSlack = 0.001f;

// Only sprite renderers are switched, so an effect child goes on with its particles and sound
// while the pictures are hidden.
void ShowRenderers(Node* n, bool show) {
  for (int i = 0; i < n->behaviourCount(); ++i)
    if (auto* r = dynamic_cast<SpriteRenderer*>(n->behaviour(i))) r->setEnabled(show);
  for (int i = 0; i < n->childCount(); ++i) ShowRenderers(n->child(i), show);
}

bool AnyParticlesAlive(const Node* n) {
  for (int i = 0; i < n->behaviourCount(); ++i)
    if (auto* p = dynamic_cast<const ParticleEffect*>(n->behaviour(i)); p && p->IsAlive())
      return true;
  for (int i = 0; i < n->childCount(); ++i)
    if (AnyParticlesAlive(n->child(i))) return true;
  return false;
}

bool HasParticles(const Node* n) {
  return n->GetBehaviourInChildren<ParticleEffect>(true) != nullptr;
}

}  // namespace

void GlyphObjectAnimation::Update() {
  OnStep(Time::deltaTime());
  if (!node()->activeInHierarchy()) return;  // finished during the step
  const MiniGame* game = m_miniGame.get();
  CheckBounds(GetRect(), game ? game->m_camRect : RectF(), game ? game->m_hudY : 0);
}

void GlyphObjectAnimation::OnActivated() {
  // The previous play may have ended with the pictures hidden.
  Show(true);
  m_fx = FindObject(kSpawnFx);
  StartFX(true);
}

void GlyphObjectAnimation::OnDeactivated() {
  StartFX(false);
  m_fx.reset();
}

float GlyphObjectAnimation::PlayAreaScale(const RectF& camRect) {
  return camRect.width > camRect.height && camRect.height > 0 ? camRect.width / camRect.height : 1;
}

void GlyphObjectAnimation::UpdateScale(RectF camRect) {
  m_scale = PlayAreaScale(camRect);
  const GlyphObjectAnimation* t = m_template.get();
  if (!t) {
    node()->setLocalScale({1, 1, 1});
    return;
  }
  // Starting from the template's scale rather than the node's own keeps repeated calls from
  // multiplying the factor again.
  const Vec3 s = t->node()->localScale();
  node()->setLocalScale({s.x * m_scale, s.y * m_scale, 1});
}

void GlyphObjectAnimation::OnTouched(bool success) {
  Node* fx = m_fx.get();
  // A touch cuts a spawn or unspawn effect short, while a success or fail effect stays in charge
  // and makes further touches do nothing.
  if (fx && (fx == FindObject(kSpawnFx) || fx == FindObject(kUnspawnFx))) {
    StartFX(false);
    m_fx.reset();
  }
  if (m_fx) return;  // a reaction is already playing
  m_fx = FindObject(success ? kSuccessFx : kFailFx);
  // With nothing to play the object finishes at once; otherwise its pictures vanish and OnStep
  // finishes it when the effect has ended.
  if (!StartFX(true) && m_onFinished)
    Finish();
  else
    Show(false);
}

void GlyphObjectAnimation::OnStep(float /*dt*/) {
  Node* fx = m_fx.get();
  if (!fx || fx == FindObject(kSpawnFx)) {
    StepLifetime();
    return;
  }
  // The particles have to die out first. If the sound lasts longer, the pictures are hidden until
  // it ends.
  if (!m_onFinished || !FinishedParticles()) return;
  if (FinishedSounds())
    Finish();
  else
    Show(false);
}

void GlyphObjectAnimation::StepLifetime() {
  // The lifetime starts to run only after the spawn effect has ended.
  if (m_timeToUnspawn < 0 || !FinishedFX()) return;
  // The fixed step, not the frame time: the lifetime is the same number of frames at any rate.
  const float step = Time::fixedDeltaTime();
  m_timeToUnspawn -= step;
  if (m_timeToUnspawn > step * kCountdownSlack) return;
  // With the unspawn effect in charge, OnStep no longer comes here but waits for the effect to
  // end.
  m_fx = FindObject(kUnspawnFx);
  if (!StartFX(true) && m_onFinished) Finish();
}

// Callers check m_onFinished first, as calling an empty std::function throws.
void GlyphObjectAnimation::Finish() {
  // The game may hand the object back to its pool; the behaviour itself lives on there.
  m_onFinished(this);
}

Vec3 GlyphObjectAnimation::GetExtents() const {
  const SpriteRenderer* r = m_collisionSprite.get();
  if (!r) r = node()->GetBehaviourInChildren<SpriteRenderer>(true);
  if (!r || !r->m_sprite) return {};
  const Vec2 half = r->m_sprite->worldSize() * 0.5f;
  const Vec3 s = r->node()->lossyScale();
  return {half.x * s.x, half.y * s.y, 0};
}

RectF GlyphObjectAnimation::GetRect() const {
  // The position is local but the extents carry the world scale, so they fit together only under a
  // parent that neither moves nor scales the node.
  const Vec3 p = node()->localPosition();
  const Vec3 e = GetExtents();
  return {p.x - e.x, p.y - e.y, 2 * e.x, 2 * e.y};
}

Node* GlyphObjectAnimation::FindObject(const Node* parent, std::string_view name) {
  if (!parent) return nullptr;
  // A full pass over the children comes first, so a direct child wins over a grandchild of an
  // earlier one. Deeper nodes are not searched.
  for (int i = 0; i < parent->childCount(); ++i)
    if (Node* c = parent->child(i); c->name() == name && !c->isDestroyed()) return c;
  for (int i = 0; i < parent->childCount(); ++i)
    for (int j = 0; j < parent->child(i)->childCount(); ++j)
      if (Node* g = parent->child(i)->child(j); g->name() == name && !g->isDestroyed()) return g;
  return nullptr;
}

void GlyphObjectAnimation::Show(bool show) {
  ShowRenderers(node(), show);
  m_hidden = !show;
}

void GlyphObjectAnimation::setHidden(bool value) {
  if (value == m_hidden) return;
  m_hidden = value;
  Show(!value);
}

bool GlyphObjectAnimation::isActiveAndVisible() const {
  return !m_hidden && node()->activeInHierarchy();
}

bool GlyphObjectAnimation::GameFinished() const {
  MiniGame* game = m_miniGame.get();
  return game && game->Finished();
}

// True when the effect has particles or a sound to handle; on false the callers may finish the
// object at once. After the game an effect with only a sound gives false, so it holds nothing up.
bool GlyphObjectAnimation::StartFX(bool start) {
  Node* fx = m_fx.get();
  if (!fx) return false;
  AudioSource* sound = fx->GetBehaviour<AudioSource>();
  fx->SetActive(start);
  bool result = false;
  if (auto* particles = fx->GetBehaviour<ParticleEffect>()) {
    start ? particles->Play() : particles->Stop();
    result = true;
  }
  // Once the game is over, effects play without sound.
  if (GameFinished() || !sound) return result;
  if (start) {
    if (SoundPlayer* player = SoundPlayer::instance()) player->PlaySound(sound, sound->m_clip);
  } else {
    sound->channel().Stop();
  }
  return true;
}

// A missing effect or sound counts as finished, so nothing waits for it.
bool GlyphObjectAnimation::FinishedSounds() const {
  Node* fx = m_fx.get();
  AudioSource* sound = fx ? fx->GetBehaviour<AudioSource>() : nullptr;
  return !sound || !sound->channel().isPlaying();
}

bool GlyphObjectAnimation::FinishedParticles() const {
  const Node* fx = m_fx.get();
  // Particles in the effect's descendants count too, so the object stays until the last of them is
  // gone.
  return !fx || !HasParticles(fx) || !AnyParticlesAlive(fx);
}

}  // namespace tl
