// The exercise screen's scoring and feedback: the live star bar, the flying stars, the
// progression bar with its level-up, and the points counter.
#include <algorithm>
#include <cstdio>

#include "app/scene_controller.h"
#include "audio/sound_player.h"
#include "exercise/exercise_screen.h"
#include "exercise/score_feedback.h"
#include "motion/transform_animation.h"
#include "platform/camera.h"
#include "platform/node.h"
#include "platform/particle_effect.h"
#include "platform/platform.h"
#include "platform/random.h"
#include "platform/sprite_renderer.h"
#include "platform/time.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "render/letter.h"
#include "ui/text_helper.h"
#include "util/instance_pool.h"

namespace tl {

namespace {
// Flying stars are drawn in front of the glyph.
constexpr float kStarDepth = -3;
// A star has arrived once it is this close to the button, in world units.
constexpr float kStarArrival = 0.5f;
constexpr float kStarSoundsFadeOut = 0.75f;

// The world's width-to-height ratio in landscape, 1 in portrait: stars keep their size on
// screen in both.
float ViewAspect() {
  // The two opposite pixel corners are mapped into the world and the result is the ratio of the
  // spans: a view 16 wide and 9 high gives about 1.78. A portrait view, a height of zero or a
  // missing camera gives 1, so callers can multiply by the result without a check.
  const Camera* view = Camera::main();
  if (!view) return 1;
  const Vec3 lo = view->ScreenToWorldPoint({0, 0, 0});
  const Vec3 hi =
      view->ScreenToWorldPoint({float(view->pixelWidth()), float(view->pixelHeight()), 0});
  const float w = hi.x - lo.x, h = hi.y - lo.y;
  return h < w && h > 0 ? w / h : 1;
}

// Centre of a UI image in world units, found by passing its screen rectangle's centre through the
// main camera. Without a camera or a RectTransform the result is the world origin, which callers
// can't tell from a real position.
Vec2 WorldOf(const Image& image) {
  const Camera* view = Camera::main();
  const RectTransform* r = image.node()->GetBehaviour<RectTransform>();
  if (!view || !r) return {};
  const Vec2 at = r->screenRect().center();
  return view->ScreenToWorldPoint({at.x, at.y, 0}).xy();
}

void SetAlpha(Image& image, float a) {
  Rgba c = image.color();
  c.a = a;
  image.setColor(c);
}

// The fallback generator is static, so it continues one sequence across calls instead of
// restarting each time a star asks for a number.
Random& PlatformRandom() {
  static Random fallback;
  return Platform::Installed() && Platform::Get().random ? *Platform::Get().random : fallback;
}

AudioClipPtr LoadVoice(const std::string& language, const std::string& name) {
  return AudioClip::LoadResource("Audio/" + language + "/" + name);
}
}  // namespace

// ---- Scoring and the star bar ----

Score ExerciseScreen::GetScore() const {
  const SceneController* c = SceneController::instance();
  const Letter* g = m_letter.get();
  if (!c || !g) return {};
  return TraceScoring::ScoreFor(*c, m_letterId, TraceScoring::MetricsOf(*g));
}

// Maps the score onto the bar's places. With m_maxStars at 3 and a score of 2, places 0 and 1 are
// lit, place 2 is unlit and later ones are deactivated. Without a difficulty level the bar stays
// as it was.
void ExerciseScreen::UpdateRewardBar() {
  const SceneController* c = SceneController::instance();
  const DifficultyLevel* d = c ? c->GetDifficultyLevel(m_letterId) : nullptr;
  if (!d) return;
  const int stars = GetScore().stars;
  // FlyingStarPicture and ShootStar read m_starSprite later, so this method has to run before
  // stars are given.
  m_starSprite = d->m_StarSprite ? d->m_StarSprite : m_litStar;
  for (size_t i = 0; i < m_rewardedStars.size(); ++i) {
    Image* image = m_rewardedStars[i].star.get();
    if (!image) continue;
    const bool place = int(i) < d->m_maxStars;
    if (image->node()->activeSelf() != place) image->node()->SetActive(place);
    // Also undoes the transparency GiveStars leaves on a place, so a bar reused for the next trace
    // is visible again.
    SetAlpha(*image, place ? 1.0f : 0.0f);
    const std::shared_ptr<Picture>& picture = int(i) < stars ? m_starSprite : m_unlitStar;
    if (image->m_sprite != picture) image->setSprite(picture);
  }
}

// Turns the lit places into pooled sprites lying exactly over them; they stay there until
// ShootDueStars releases them. Without a star template it returns 0 before anything is spoken.
int ExerciseScreen::GiveStars() {
  if (!m_StarModel) return 0;
  // The bar shows the finished trace's own stars, not last frame's.
  UpdateRewardBar();
  // Counted in a pass of its own, because the loop below sets the places to unlit and both the
  // picture and the voice depend on the total.
  int lit = 0;
  for (const RewardedStars& r : m_rewardedStars)
    if (const Image* image = r.star.get();
        image && image->node()->activeSelf() && image->m_sprite != m_unlitStar)
      ++lit;
  // Chosen once per trace, so all its stars share one picture even when the choice is random.
  const std::shared_ptr<Picture> picture = FlyingStarPicture(lit);
  const float s = starShootScale * ViewAspect();
  m_starsShot = 0;
  for (size_t i = 0; i < m_rewardedStars.size(); ++i) {
    Image* image = m_rewardedStars[i].star.get();
    if (!image || !image->node()->activeSelf() || image->m_sprite == m_unlitStar) continue;
    SetAlpha(*image, 0);
    image->setSprite(m_unlitStar);
    TransformAnimation* star = InstancePool<TransformAnimation>::Get(m_StarModel.get());
    if (!star) continue;
    Node* n = star->node();
    n->SetActive(true);
    if (SpriteRenderer* sprite = n->GetBehaviour<SpriteRenderer>()) sprite->m_sprite = picture;
    const Vec2 at = WorldOf(*image);
    // The bar's height in the world, kept for FlyStars, which scales a star by how far it has
    // moved from this level.
    m_starShootLevel = at.y;
    n->setLocalPosition({at.x, at.y, kStarDepth});
    n->setLocalRotation(Quat());
    n->setLocalScale({s, s, 1});
    star->Reset();
    // The bar index is stored because skipped places make list positions and bar positions differ:
    // with place 0 skipped, the first entry refers to place 1.
    m_starInstances.push_back({Ref<TransformAnimation>(star), i, false});
  }
  SpeakStarsCongratulation(lit);
  return lit;
}

// The star count selects the sprite set, clamped to the last one: with three sets, 5 lit stars use
// set 2. Within the set the picture is random or follows the difficulty level, where a negative
// index counts as 0. An empty list or set falls back to the bar's own lit picture.
std::shared_ptr<Picture> ExerciseScreen::FlyingStarPicture(int lit) const {
  if (m_rewardedSprites.empty()) return m_starSprite;
  const RewardedSprites& r = m_rewardedSprites[std::min(size_t(lit), m_rewardedSprites.size() - 1)];
  if (r.m_Sprites.empty()) return m_starSprite;
  if (!r.m_chooseByLevel)
    return r.m_Sprites[size_t(PlatformRandom().Range(0, int(r.m_Sprites.size())))];
  const SceneController* c = SceneController::instance();
  const int level = c ? std::max(c->GetDifficultyLevelIdx(m_letterId), 0) : 0;
  return r.m_Sprites[std::min(size_t(level), r.m_Sprites.size() - 1)];
}

void ExerciseScreen::SpeakStarsCongratulation(int lit) {
  AudioClipPtr voice;
  // Clips are stored per place, so 2 lit stars speak the clip of place 1, the one LoadCongratClips
  // loaded with the suffix 2.
  if (lit > 0 && size_t(lit) <= m_rewardedStars.size()) {
    voice = m_rewardedStars[size_t(lit) - 1].congratSound;
  } else if (lit == 0) {
    voice = m_noStarsSound;
    // Nothing will fly: the screen goes idle at once.
    m_iddleTime = m_replayAnimIddleTime;
  }
  const SceneController* c = SceneController::instance();
  if (SoundPlayer* sound = c ? c->soundPlayer() : nullptr; sound && voice)
    sound->PlayVoice(voice, false, true);
}

// ---- Flying stars ----

void ExerciseScreen::UpdateGivenStars() {
  if (m_finishTime == 0) {
    UpdateRewardBar();
    return;
  }
  ShootDueStars(Time::time());
  FlyStars();
}

// Several stars can leave in one call if a long frame made more than one due. m_starsShot also
// includes stars that have landed, since FlyStars erases them from the list without lowering it.
void ExerciseScreen::ShootDueStars(float now) {
  const size_t due = score_feedback::StarsDue(now, m_finishTime, firstShootDelay, nextShootsDelay,
                                              m_starsShot + m_starInstances.size());
  // Stars leave in bar order; those already shot stand at the front of the list.
  for (FlyingStar& f : m_starInstances) {
    if (m_starsShot >= due) return;
    if (f.shot) continue;
    ShootStar(f);
    ++m_starsShot;
  }
}

void ExerciseScreen::ShootStar(FlyingStar& f) {
  f.shot = true;
  TransformAnimation* star = f.star.get();
  RewardedStars& place = m_rewardedStars[f.place];
  if (Image* image = place.star.get()) {
    // The bar place reappears as lit the moment its flying copy leaves, so the bar keeps showing
    // the earned stars.
    SetAlpha(*image, 1);
    image->setSprite(m_starSprite);
  }
  if (!star) return;
  // The button's position is read as the star leaves, not when GiveStars queued it, so a layout
  // change during the wait is respected.
  star->setPosition(CurrentLetterWorld());
  Random& random = PlatformRandom();
  const float r = random.Range(-0.5f, 0.2f);
  const float v = random.Range(minShootSpeed, maxShootSpeed);
  // Stars start downwards with a sideways part that leans left. With r = -0.5 and v = 20 the
  // velocity is (-10, -20), so the actual speed is somewhat above v.
  star->velocity = Vec3(r, -1, 0) * v;
  const SceneController* c = SceneController::instance();
  if (SoundPlayer* sound = c ? c->soundPlayer() : nullptr; sound && place.starSound)
    sound->PlaySound(place.starSound, false, true);
}

void ExerciseScreen::FlyStars() {
  const float aspect = ViewAspect();
  const float dt = Time::deltaTime();
  for (size_t k = 0; k < m_starInstances.size();) {
    FlyingStar& f = m_starInstances[k];
    TransformAnimation* star = f.star.get();
    // A released star whose object is gone counts as arrived; otherwise its entry would keep the
    // list from emptying, and UpdateProgressionSlider waits for an empty list before starting the
    // idle countdown.
    if (f.shot && (!star || star->isInTargetRange(kStarArrival))) {
      if (star) {
        star->node()->SetActive(false);
        InstancePool<TransformAnimation>::Add(m_StarModel.get(), star);
      }
      // Erasing moves the next star into slot k, so the loop continues without advancing k.
      m_starInstances.erase(m_starInstances.begin() + std::ptrdiff_t(k));
      if (m_starInstances.empty()) StopStarSounds();
      continue;
    }
    if (f.shot) {
      Node* n = star->node();
      const float y = n->localPosition().y;
      // Larger as it falls away from the bar's height, towards the mirrored height.
      const float away = m_starShootLevel != 0 ? 1 - y / m_starShootLevel : 1;
      // With a bar height of 4 and scales 0.75 and 1, a star is 0.75 at y = 4, 0.875 at y = 0 and
      // 1 at y = -4, each times the view ratio. The factor 0.5 is there because away reaches 2 at
      // the mirrored height.
      const float s = (starShootScale + away * 0.5f * (starOpositeScale - starShootScale)) * aspect;
      n->setLocalScale({s, s, 1});
      n->setLocalRotation(n->localRotation() * Quat::AboutZ(starRotationSpeed * dt));
    }
    ++k;
  }
}

void ExerciseScreen::StopStarSounds() {
  const SceneController* c = SceneController::instance();
  SoundPlayer* sound = c ? c->soundPlayer() : nullptr;
  if (!sound) return;
  for (const RewardedStars& r : m_rewardedStars)
    if (r.starSound) sound->Stop(r.starSound, kStarSoundsFadeOut);
}

// Ends the flight early: waiting and flying stars alike go back to the pool under the key
// GiveStars takes them from. Clearing the shot count lets the next trace release its stars from
// the first one.
void ExerciseScreen::ReturnStars() {
  for (FlyingStar& f : m_starInstances) {
    if (TransformAnimation* star = f.star.get()) {
      star->node()->SetActive(false);
      InstancePool<TransformAnimation>::Add(m_StarModel.get(), star);
    }
  }
  m_starInstances.clear();
  m_starsShot = 0;
}

// ---- Progression bar and counter ----

float ExerciseScreen::GetPointsCount() const {
  const SceneController* c = SceneController::instance();
  return c ? float(c->GetPointsCount()) : 0.0f;
}

void ExerciseScreen::UpdateProgressionSlider() {
  Image* bar = m_progressionFill.get();
  const SceneController* c = SceneController::instance();
  if (!bar || !c) return;
  const float now = Time::time();
  // This return also holds back the points counter and the level congratulation, so all three
  // start together after the delay.
  if (m_finishTime > 0 && now <= m_finishTime + m_progressionFillDelay) return;
  const int progression = c->GetProgression(m_letterId);
  const int level = c->GetLetterProgressionLevel(progression);
  const int last = int(c->letterProgressionLevels.size()) - 1;
  const float target =
      score_feedback::ProgressionFillTarget(progression, level, c->letterProgressionLevels);
  // Before the trace is finished the bar jumps straight to its target; only a finished trace
  // animates it.
  const float fill = m_finishTime == 0 ? target : RunFill(*bar, level, last, target, now);
  // Must precede the idle check: it clears a running countdown, which the check can then start
  // afresh in the same frame.
  CongratulateLevel(level, now);
  // The exact comparison works because RunFill returns the target itself on arrival, not a sum
  // that lands near it.
  if (m_iddleTime == 0 && m_finishTime > 0 && fill == target && m_starInstances.empty()) {
    m_iddleTime = m_replayAnimIddleTime;
    // Every finished trace of a completed glyph is celebrated.
    if (level == last && !LevelChangeEffectsPlaying()) PlayLevelChangeEffects();
  }
  if (m_finishTime == 0) SetLevelPicture(level);
  // The image holds the animation's state: RunFill reads this amount back next frame.
  bar->setFillAmount(fill);
  m_counterValue =
      score_feedback::NextCounterValue(m_counterValue, Time::deltaTime(), GetPointsCount());
  UpdateProgressionCounter();
}

// Advances the fill by one frame. On a level-up from 0.8 to a new target of 0.25, the bar climbs
// to 1, restarts at 0 on the next call and climbs to 0.25. A speed of zero jumps to the target
// without level-up effects.
float ExerciseScreen::RunFill(Image& bar, int level, int last, float target, float now) {
  const float speed = std::max(m_fillSpeed, m_progressionFillSpeed);
  float fill = bar.fillAmount();
  float next = target;
  if (speed > 0) {
    // The bar restarts after a completed level.
    if (target != 1 && fill == 1 && !m_levelUpPending) {
      fill = 0;
      bar.setFillAmount(0);
    }
    // A level-up first runs the bar to full, even from the very start of the old level.
    const float goal = fill > target || m_levelUpPending ? 1.0f : target;
    next = std::min(goal, fill + speed * Time::deltaTime());
  }
  // The new level's picture waits until the bar is empty, so the old one stays while the old level
  // fills up. The last level may also switch at a full bar.
  if (speed == 0 || fill == 0 || (fill == 1 && level == last)) SetLevelPicture(level);
  // Testing the fill from before this step makes the level-up fire once, on the frame that reaches
  // 1. The recorded time starts the delay in CongratulateLevel.
  if (next == 1 && speed > 0 && fill < 1) {
    m_levelUpPending = false;
    PlayLevelChangeEffects();
    m_levelChangeTime = now;
    UpdateGlyphButton(m_letterId, m_CurrentLetter.get());
  }
  return next;
}

void ExerciseScreen::CongratulateLevel(int level, float now) {
  // Both 0 (no level-up) and -1 (already congratulated) stop here, so one level-up is spoken at
  // most once.
  if (m_levelChangeTime <= 0 || now <= m_levelChangeTime + m_congratLevelDelay) return;
  m_levelChangeTime = -1;
  // A countdown already running starts again once the voice has been heard.
  m_iddleTime = 0;
  if (m_congratLevelSounds.empty()) return;
  // There is no clip for level 0, so level 1 uses entry 0; levels beyond the list reuse the last
  // clip.
  const int k = std::clamp(level - 1, 0, int(m_congratLevelSounds.size()) - 1);
  const SceneController* c = SceneController::instance();
  if (SoundPlayer* sound = c ? c->soundPlayer() : nullptr; sound && m_congratLevelSounds[size_t(k)])
    sound->PlayVoice(m_congratLevelSounds[size_t(k)], false, true);
}

void ExerciseScreen::SetLevelPicture(int level) {
  Image* bar = m_progressionFill.get();
  const SceneController* c = SceneController::instance();
  // A level outside the table, or one without a picture, leaves the current picture in place.
  if (!bar || !c || level < 0 || size_t(level) >= c->letterProgressionLevels.size()) return;
  const std::shared_ptr<Picture>& picture =
      c->letterProgressionLevels[size_t(level)].m_buttonProgressSprite;
  if (picture && bar->m_sprite != picture) bar->setSprite(picture);
}

void ExerciseScreen::UpdateProgressionCounter() {
  Node* counter = m_progressionCounter.get();
  if (!counter) return;
  // The fraction is cut off, so a counter running through 12.9 still shows 12.
  const int value = int(m_counterValue);
  // The text changes only with the number, so a steady counter costs nothing.
  if (value == m_shownCounter) return;
  m_shownCounter = value;
  // With a fixed size of 30 the value 12 becomes "<mspace=30>12</mspace>", a rich-text tag giving
  // each digit the same advance.
  if (m_letterFixedSize > 0)
    std::snprintf(m_counterText, sizeof m_counterText, "<mspace=%g>%d</mspace>",
                  double(m_letterFixedSize), value);
  else
    std::snprintf(m_counterText, sizeof m_counterText, "%d", value);
  TextHelper::SetTextValue(counter, m_counterText);
}

void ExerciseScreen::PlayLevelChangeEffects() {
  const SceneController* c = SceneController::instance();
  if (SoundPlayer* sound = c ? c->soundPlayer() : nullptr; sound && m_levelChangeSound)
    sound->PlaySound(m_levelChangeSound, false, true);
  for (const Ref<ParticleEffect>& e : m_levelChangeEffect)
    if (ParticleEffect* effect = e.get()) effect->Play();
}

// Looks at the particles alone, not at the sound. With no effects set it is false, so the slider's
// celebration is then never held back.
bool ExerciseScreen::LevelChangeEffectsPlaying() const {
  for (const Ref<ParticleEffect>& e : m_levelChangeEffect)
    if (const ParticleEffect* effect = e.get(); effect && effect->IsAlive()) return true;
  return false;
}

// ---- Congratulation clips ----

void ExerciseScreen::LoadCongratClips(SceneController& c) {
  const std::string language = c.GetSelectedLanguageId();
  m_noStarsSound = LoadVoice(language, congratSoundPreffix + "0");
  for (size_t i = 0; i < m_rewardedStars.size(); ++i)
    m_rewardedStars[i].congratSound =
        LoadVoice(language, congratSoundPreffix + std::to_string(i + 1));
  m_congratLevelSounds.clear();
  // One entry is added per level even when its clip is null, which keeps level m at index m - 1
  // for CongratulateLevel.
  for (size_t m = 1; m < c.letterProgressionLevels.size(); ++m)
    m_congratLevelSounds.push_back(LoadVoice(language, m_congratLevelPreffix + std::to_string(m)));
}

}  // namespace tl
