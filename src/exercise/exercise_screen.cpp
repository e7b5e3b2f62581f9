/*
 * Runs the exercise screen with its buttons, rewards, stars and progress bar. Activate either
 * hands over to a mini-game or sets up the glyph of m_letterId, and Deactivate undoes it; replay,
 * previous, next and reward play all go through Deactivate and then Activate. The glyph's
 * callbacks lead from demonstration to tracing to FinishTrace, which scores the trace between two
 * looks at the playable rewards. Update then drives the feedback, and when the idle countdown runs
 * out a reward is offered, the exercise replays or a hint appears. A positive m_finishTime marks
 * the trace as completed for all of these.
 */
#include "exercise/exercise_screen.h"

#include <algorithm>

#include "app/scene_controller.h"
#include "audio/sound_player.h"
#include "exercise/exercise_glyph_setup.h"
#include "exercise/score_feedback.h"
#include "motion/transform_animation.h"
#include "platform/camera.h"
#include "platform/debug_overlay.h"
#include "platform/device.h"
#include "platform/input.h"
#include "platform/node.h"
#include "platform/particle_effect.h"
#include "platform/platform.h"
#include "platform/random.h"
#include "platform/time.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/toggle.h"
#include "render/letter.h"
#include "ui/toggle_helper.h"
#include "util/instance_pool.h"

namespace tl {

TL_REGISTER_BEHAVIOUR(ExerciseScreen);

namespace {
using DrawType = LayerInfo::DrawType;

// The handed-over glyph shrinks to this as it lands in the current-glyph button.
constexpr Vec2 kTemplateLandingScale{0.1f, 0.1f};

// The fallback is static because a reference to it is returned, and so that successive draws
// continue one sequence instead of beginning a new generator each time.
Random& PlatformRandom() {
  static Random fallback;
  return Platform::Installed() && Platform::Get().random ? *Platform::Get().random : fallback;
}

RectF ScreenRectOf(const RectTransform& r) {
  return r.screenRect();
}
}  // namespace

ExerciseScreen::ExerciseScreen() {
  // A glyph rarely speaks more than its name and its sound; the bar has at most seven places.
  m_glyphVoices.reserve(8);
  m_starInstances.reserve(8);
}

ExerciseScreen::~ExerciseScreen() = default;

// The listener ignores the value it is passed, since OnLoopGlyphAnimation reads the toggle itself.
void ExerciseScreen::Awake() {
  if (Node* loop = m_loopAnimation.get()) {
    m_loopAnimationToggle = loop->GetBehaviourInChildren<Toggle>(true);
    if (Toggle* t = m_loopAnimationToggle.get())
      t->onValueChanged().AddListener([this](bool) { OnLoopGlyphAnimation(); });
  }
}

GlyphFitAreas ExerciseScreen::FitAreas() const {
  GlyphFitAreas areas;
  if (const RectTransform* r = m_portraitFitArea.get()) areas.portrait = ScreenRectOf(*r);
  if (const RectTransform* r = m_landscapeFitArea.get()) areas.landscape = ScreenRectOf(*r);
  // One configured area is enough, and the other then stays unset. The full screen stands in only
  // when neither exists and a device can tell its size.
  if (areas.portrait || areas.landscape || !Platform::Installed() || !Platform::Get().device)
    return areas;
  areas.portrait = RectF(0, 0, float(Screen::width()), float(Screen::height()));
  return areas;
}

// ---- Activation ----

void ExerciseScreen::SetActive(bool value) {
  if (value) {
    m_letterId = GlyphToOpen();
    // Shown again while it was showing: it starts over as if it had been left.
    if (m_letter) Deactivate();
  }
  // The base call comes before Activate, so the glyph is set up on a screen already switched on.
  // When hiding, only the sounds are stopped here; the glyph is released by OnDisable.
  SceneScreen::SetActive(value);
  if (value)
    Activate();
  else
    StopAllSounds();
}

// False also when Activate handed over to a mini-game, as no glyph is set up here then. Deactivate
// clears the repeat count, so a glyph started this way counts its repeats from 0.
bool ExerciseScreen::StartGlyph(const std::string& glyphId) {
  if (!SceneController::instance()) return false;
  Deactivate();
  m_letterId = glyphId;
  Activate();
  return m_letter != nullptr;
}

void ExerciseScreen::Activate() {
  SceneController* c = SceneController::instance();
  if (!c) return;
  // Decided before anything is built, so a hand-over leaves no glyph, voices or counters behind to
  // undo.
  if (HandOverToMiniGame(*c)) return;
  ResetRewards(*c);
  SetUpGlyph(*c);
  // Without a glyph the buttons, bar and counters keep what they showed before.
  if (!m_letter) return;
  UpdateGlyphButtons(*c);
  if (c->soundPlayer()) {
    GetGlyphVoices(*c, m_letterId, m_glyphVoices);
    m_nextVoice = 0;
    LoadCongratClips(*c);
  }
  if (Node* frame = m_StarsFrame.get()) frame->SetActive(c->DifficultyLevelLockActive());
  for (const Ref<ParticleEffect>& e : m_levelChangeEffect)
    if (ParticleEffect* effect = e.get()) effect->node()->SetActive(true);
  m_counterValue = GetPointsCount();
  UpdateProgressionCounter();
  UpdateProgressionSlider();
  UpdateRewardBar();
  ResetLoopToggle();
}

// True means this screen is being left and Activate must stop. The repeat count and the replay
// flag are read here, which is why OnReplay restores them before it activates.
bool ExerciseScreen::HandOverToMiniGame(SceneController& c) {
  MiniGameHandover* games = m_miniGameScreen.get();
  if (!games) return false;
  ExerciseBreaks::Situation s;
  s.progression = c.GetProgression(m_letterId);
  s.levelIndex = c.GetLetterProgressionLevel(s.progression);
  s.repeatCount = m_repeatCount;
  s.fromReplay = m_fromReplay;
  s.assigned = games->m_miniGame.get();
  MiniGame* game = ExerciseBreaks::ChooseMiniGame(c, s);
  if (!game) return false;
  // The glyph object is the game's now: leaving this screen must not destroy it.
  games->HandOver(this, m_letterId, m_templateLetter.get(), game);
  m_templateLetter = nullptr;
  c.GoToScreen(games);
  return true;
}

// Drops flags left from the previous activation: a tier unlocked there but never offered is not
// offered later.
void ExerciseScreen::ResetRewards(SceneController& c) {
  m_breaks.ResetRewards(int(c.letterProgressionLevels.size()));
  HideRewardPanel();
}

void ExerciseScreen::HideRewardPanel() {
  if (Node* panel = m_playRewardPanel.get()) panel->SetActive(false);
}

void ExerciseScreen::SetUpGlyph(SceneController& c) {
  const Letter* model = m_letterModel ? m_letterModel.get() : c.GetGlyphTemplate(m_letterId);
  Letter* g =
      CreateExerciseGlyph(c, m_letterId, model, c.soundPlayer(), m_repeatCount, PlatformRandom());
  // m_letter stays empty, which Activate takes as the sign to stop.
  if (!g) return;
  m_letter = g;
  // Opened before the callbacks are connected, because OnInputAnimationFinished ignores a glyph
  // whose scoring is not open.
  m_scoring.Begin(m_letterId);
  g->SetOnInputAnimationFinished(
      [this](Letter* letter, int layer) { OnInputAnimationFinished(letter, layer); });
  g->SetOnAutoAnimationFinished(
      [this](Letter* letter, int layer) { OnAutoAnimationFinished(letter, layer); });
  // Clears the last fitted size so that RefitGlyph treats this glyph as new; it is fitted while
  // still inactive and only then shown.
  m_fit.m_lastScreenSize = Vec2();
  RefitGlyph();
  if (!g->node()->activeSelf()) g->node()->SetActive(true);
}

void ExerciseScreen::ResetLoopToggle() {
  ToggleHelper::SetIsOn(m_loopAnimationToggle.get(), false);
  // Shown again because the end of the demonstration and FinishTrace both hide it.
  if (Node* loop = m_loopAnimation.get()) loop->SetActive(true);
}

// A missing neighbour comes back as an empty id, and UpdateGlyphButton then hides that button.
void ExerciseScreen::UpdateGlyphButtons(SceneController& c) {
  UpdateGlyphButton(m_letterId, m_CurrentLetter.get());
  UpdateGlyphButton(c.GetPrevGlyph(m_letterId), m_PrevLetter.get());
  UpdateGlyphButton(c.GetNextGlyph(m_letterId), m_NextLetter.get());
}

void ExerciseScreen::UpdateGlyphButton(const std::string& glyphId, Image* image) {
  SceneController* c = SceneController::instance();
  if (!image || !c) return;
  // When the picture's parent carries a Button, the whole button is shown or hidden; otherwise
  // just the picture's own node is.
  Node* holder = image->node()->parent();
  Button* button = holder ? holder->GetBehaviour<Button>() : nullptr;
  Node* buttonNode = button ? button->node() : image->node();
  // A reward glyph is reached from its own screen: it has no previous and next glyph.
  const bool shown =
      !glyphId.empty() && (!c->isARewardGlyph(m_letterId) || image == m_CurrentLetter.get());
  buttonNode->SetActive(shown);
  if (!shown) return;
  if (button) button->setInteractable(true);
  c->RenderGlyph(glyphId, *image, -1);
  // Without a picture the image would show as a blank tile.
  Rgba tint = image->color();
  // Only the alpha changes; the red, green and blue of the tint stay as set.
  tint.a = image->m_sprite ? 1.0f : 0.0f;
  image->setColor(tint);
}

// ---- Deactivation ----

void ExerciseScreen::OnDisable() {
  Deactivate();
}

// Brings the screen back to its state before Activate and can run repeatedly, since each glyph is
// null-checked and the rest is clearing. It keeps m_letterId, which callers set themselves before
// activating again, and does not touch the reward panel, which the button handlers hide.
void ExerciseScreen::Deactivate() {
  m_repeatCount = 0;
  m_fromReplay = false;
  if (Letter* g = m_letter.get()) SceneController::DestroyGlyph(g);
  m_letter = nullptr;
  m_scoring.Abandon();
  if (Letter* t = m_templateLetter.get()) SceneController::DestroyGlyph(t);
  m_templateLetter = nullptr;
  ReturnStars();
  m_congratLevelSounds.clear();
  m_levelChangeTime = 0;
  m_finishTime = 0;
  // Zero or less stops the countdown. Zero means not started for this glyph, while -1, set in
  // UpdateIdleCountdown, means already spent.
  m_iddleTime = 0;
  m_levelUpPending = false;
  if (Node* hint = m_replayAnimation.get()) hint->SetActive(false);
  m_glyphVoices.clear();
  m_nextVoice = 0;
}

void ExerciseScreen::StopAllSounds() {
  const SceneController* c = SceneController::instance();
  if (SoundPlayer* sound = c ? c->soundPlayer() : nullptr) {
    sound->StopVoices(m_allSoundsFadeoutTime);
    sound->StopSounds(m_allSoundsFadeoutTime);
  }
}

// ---- Buttons ----

void ExerciseScreen::OnReplay() {
  HideRewardPanel();
  if (!m_letter) return;
  StopAllSounds();
  // Deactivate clears the repeat count and the replay flag, so the count is saved around it and
  // the flag set after it. After two traces at an unchanged level the count is 2 and a replay
  // keeps it, so the mini-game choice and the glyph's set-up both see 2.
  const int repeats = m_repeatCount;
  Deactivate();
  m_repeatCount = repeats;
  m_fromReplay = true;
  Activate();
}

void ExerciseScreen::OnPrevLetter() {
  HideRewardPanel();
  SceneController* c = SceneController::instance();
  if (!m_letter || !c) return;
  StopAllSounds();
  std::string target = c->GetPrevGlyph(m_letterId);
  // With no previous glyph the same one starts over, but with its repeat count back at 0, unlike a
  // replay.
  StartGlyph(target.empty() ? m_letterId : target);
}

// Also reached from the space key in Update, so it has to cope with there being no glyph.
void ExerciseScreen::OnNextLetter() {
  HideRewardPanel();
  SceneController* c = SceneController::instance();
  if (!m_letter || !c) return;
  StopAllSounds();
  std::string target = c->GetNextGlyph(m_letterId);
  StartGlyph(target.empty() ? m_letterId : target);
}

void ExerciseScreen::GoBack() {
  HideRewardPanel();
  StopAllSounds();
  SceneScreen::GoBack();
}

void ExerciseScreen::OnPlayReward() {
  HideRewardPanel();
  StopAllSounds();
  SceneController* c = SceneController::instance();
  // The panel is already closed and the sounds stopped by now, even when there is no reward to
  // play.
  if (m_newRewardId.empty() || !c) return;
  const std::string reward = m_newRewardId;
  Deactivate();
  // Set after the old glyph is released and before Activate, which builds whatever m_letterId
  // names.
  m_letterId = reward;
  // A reward starts over each time it is played.
  c->SetProgression(reward, 1);
  // Must follow the progression reset, because activation reads the reward's progression and
  // level.
  Activate();
}

void ExerciseScreen::OnLoopGlyphAnimation() {
  Toggle* toggle = m_loopAnimationToggle.get();
  Letter* g = m_letter.get();
  if (!toggle || !g) return;
  // Switching on goes back to watching: tracing is disabled and the layers are rewound. Switching
  // off ends the demonstration's turn and enables tracing at once.
  if (toggle->isOn()) {
    // The demonstration loops (from its start, if it had ended); a trace in progress is
    // discarded with its measures.
    g->ActivateAnimation(DrawType::InputAnimated, false);
    for (DrawType t : {DrawType::AutoAnimated, DrawType::InputAnimated, DrawType::GuideAnimation,
                       DrawType::DrawingRecordAnimation})
      if (const int layer = g->GetLayerIndex(t); layer >= 0) g->ResetAnimation(layer);
    // The record, mistakes and times live on the glyph, so without these resets the discarded
    // trace would still weigh on the next one.
    g->ResetDrawingRecord();
    g->m_mistakes = 0;
    g->m_drawTime = 0;
    g->m_inputIdle = 0;
    return;
  }
  if (Node* loop = m_loopAnimation.get()) loop->SetActive(false);
  g->ActivateAnimation(DrawType::InputAnimated, true);
}

// ---- The glyph's callbacks ----

void ExerciseScreen::OnAutoAnimationFinished(Letter* letter, int layer) {
  Toggle* toggle = m_loopAnimationToggle.get();
  if (!toggle || !letter) return;
  // Looping rewinds the finished layer so that it plays again; otherwise the demonstration is
  // over, the loop button goes and the child may trace. Without a toggle this callback changes
  // nothing.
  if (toggle->isOn()) {
    letter->ResetAnimation(layer);
    return;
  }
  if (Node* loop = m_loopAnimation.get()) loop->SetActive(false);
  letter->ActivateAnimation(DrawType::InputAnimated, true);
}

void ExerciseScreen::OnInputAnimationFinished(Letter* letter, int) {
  SceneController* c = SceneController::instance();
  // A trace ends once; a later call for the same glyph changes nothing.
  if (traceCompleted() || !letter || !c || !m_scoring.open()) return;
  FinishTrace(*c, *letter);
}

void ExerciseScreen::FinishTrace(SceneController& c, Letter& letter) {
  // The clock may still read 0 in the very first frame; the finish must read as set.
  m_finishTime = std::max(Time::time(), 1e-6f);
  if (Node* loop = m_loopAnimation.get()) loop->SetActive(false);
  GiveStars();
  const std::string& id = letter.m_id;
  // Type, progression, level and playable tiers are all read before Finish, because scoring adds
  // to the progression and the old values could not be recovered afterwards.
  const int exerciseType = int(c.GetGlyphset(id));
  const int before = c.GetProgression(id);
  const int oldLevel = c.GetLetterProgressionLevel(before);
  m_breaks.SnapshotRewards(c, exerciseType);
  m_scoring.Finish(c, letter);
  const int newLevel = c.GetLetterProgressionLevel(id);
  // An unchanged level counts as a repeat. Any change resets the count, but only a rise marks a
  // level-up as pending; a drop does not.
  if (newLevel == oldLevel) {
    ++m_repeatCount;
  } else {
    m_repeatCount = 0;
    m_levelUpPending = newLevel > oldLevel;
    // An empty bar gets a minimal fill here, so a level change never starts from a bar with
    // nothing in it.
    if (Image* bar = m_progressionFill.get(); bar && bar->fillAmount() == 0)
      bar->setFillAmount(score_feedback::kMinimalFill);
  }
  // Needs the progression from both sides of the scoring, hence the saved value and the fresh
  // read.
  m_fillSpeed =
      score_feedback::FillSpeed(before, c.GetProgression(id), oldLevel, c.letterProgressionLevels);
  UpdateProgressionSlider();
  // Compares with the snapshot: if tier 1 was playable before and tiers 1 and 2 are now, only tier
  // 2 is flagged. The offer waits for IdleDecision.
  m_breaks.NoteNewRewards(c, exerciseType);
}

// ---- Per frame ----

void ExerciseScreen::Update() {
  SpeakNextVoice();
  FlyTemplateLetter();
  RefitGlyph();
  const Vec2 screen = GlyphFitScreen::Current().size;
  if (Node* background = m_background.get(); background && screen != m_backgroundScreen) {
    m_backgroundScreen = screen;
    CoverScreen(background);
  }
  UpdateGivenStars();
  // The slider needs frame-by-frame updates only once a trace has been scored; until then it stays
  // as Activate left it.
  if (m_finishTime > 0) UpdateProgressionSlider();
  BlinkRewardCover();
  UpdateIdleCountdown();

  const Platform& p = Platform::Get();
  // The keyboard's way on to the next glyph, at any time.
  if (p.input && p.input->GetKeyUp(Key::Space)) OnNextLetter();
}

void ExerciseScreen::RefitGlyph() {
  SceneController* c = SceneController::instance();
  Letter* g = m_letter.get();
  if (!g || !c) return;
  const GlyphFitAreas areas = FitAreas();
  // The layout settles after the screen size does (a rotation, the safe area): a moved area
  // refits too.
  if (areas.portrait != m_fittedAreas.portrait || areas.landscape != m_fittedAreas.landscape) {
    // Remembering the areas limits the forced refit to the frame in which they change, although
    // this runs every frame.
    m_fittedAreas = areas;
    m_fit.m_lastScreenSize = Vec2();
  }
  m_fit.UpdateGlyphAutofit(g, c->GetGlyphTemplate(m_letterId), areas, GlyphFitScreen::Current());
}

void ExerciseScreen::SpeakNextVoice() {
  const SceneController* c = SceneController::instance();
  SoundPlayer* sound = c ? c->soundPlayer() : nullptr;
  // Starts at most one voice per call and waits until no voice at all is playing, so the clips
  // never overlap. The index moves on as a clip starts, so each is spoken once.
  if (sound && m_nextVoice < m_glyphVoices.size() && !sound->IsAnyVoicePlaying())
    sound->PlayVoice(m_glyphVoices[m_nextVoice++], false, true);
}

Vec2 ExerciseScreen::CurrentLetterWorld() const {
  const Camera* view = Camera::main();
  const Image* image = m_CurrentLetter.get();
  const RectTransform* r = image ? image->node()->GetBehaviour<RectTransform>() : nullptr;
  // Without a camera or a rect transform the target falls back to the default point.
  if (!view || !r) return {};
  const Vec2 at = r->screenRect().center();
  return view->ScreenToWorldPoint({at.x, at.y, 0}).xy();
}

void ExerciseScreen::FlyTemplateLetter() {
  Letter* t = m_templateLetter.get();
  if (!t) return;
  Node* n = t->node();
  // Worked out again every frame, so the flight follows the button when the layout moves it.
  const Vec2 target = CurrentLetterWorld();
  TransformAnimation* spring = n->GetBehaviour<TransformAnimation>();
  if (spring) {
    spring->setPosition(target);
    spring->setScale(kTemplateLandingScale);
  } else {
    n->setLocalPosition({target.x, target.y, n->localPosition().z});
    n->setLocalScale({kTemplateLandingScale.x, kTemplateLandingScale.y, 1});
  }
  // With a spring the glyph lives on until the motion ends. Without one it has just jumped to the
  // target and is given back in the same call.
  if (spring && spring->isMoving()) return;
  SceneController::DestroyGlyph(t);
  m_templateLetter = nullptr;
}

void ExerciseScreen::UpdateIdleCountdown() {
  if (m_iddleTime <= 0) return;
  const SceneController* c = SceneController::instance();
  const SoundPlayer* sound = c ? c->soundPlayer() : nullptr;
  // Voices and level-change effects pause the countdown instead of restarting it, so m_iddleTime
  // measures quiet time, not time since the trace ended.
  if ((sound && sound->IsAnyVoicePlaying()) || LevelChangeEffectsPlaying()) return;
  m_iddleTime -= Time::deltaTime();
  if (m_iddleTime > 0) return;
  // Spent: below 0 so that the end of the feedback does not start it again.
  m_iddleTime = -1;
  IdleDecision();
}

void ExerciseScreen::IdleDecision() {
  // A reward offer takes precedence: neither the automatic replay nor the hint follows it, and the
  // countdown is already spent.
  if (SceneController* c = SceneController::instance(); c && OfferReward(*c)) return;
  if (m_autoReplay) {
    OnReplay();
    return;
  }
  if (Node* hint = m_replayAnimation.get(); hint && !hint->activeSelf()) hint->SetActive(true);
}

bool ExerciseScreen::OfferReward(SceneController& c) {
  Node* panel = m_playRewardPanel.get();
  // Checked before the offer is taken, because taking it clears every flag and the reward would be
  // lost without a panel to show it.
  if (!panel) return false;
  const int tier = m_breaks.TakeRewardOffer();
  if (tier == 0) return false;
  // Kept for OnPlayReward, which starts this glyph when the child accepts. If tiers 2 and 3 were
  // unlocked together, this is the reward of tier 2 and tier 3 is not offered.
  m_newRewardId = m_breaks.ShowOffer(c, *panel, tier, m_rewardFlashTime, m_rewardFlashBlinks);
  PlayLevelChangeEffects();
  return true;
}

void ExerciseScreen::BlinkRewardCover() {
  const Node* panel = m_playRewardPanel.get();
  if (panel && panel->activeSelf())
    m_breaks.StepCoverBlink(Time::deltaTime(), m_rewardFlashTime, m_rewardFlashBlinks);
}

void ExerciseScreen::OnGUI() {
  const SceneController* c = SceneController::instance();
  const Letter* g = m_letter.get();
  const Platform& p = Platform::Get();
  // Drawn only while a trace is still open; once it is finished the overlay goes.
  if (!c || !c->m_scoringDebugInfo || m_finishTime > 0 || !g || !p.overlay || !p.device) return;
  const DifficultyLevel* d = c->GetDifficultyLevel(m_letterId);
  if (!d) return;
  // Shows what the trace would earn if it ended now. The metrics and the score come from functions
  // that take the glyph and the controller as input, so m_scoring is not involved.
  const TraceMetrics m = TraceScoring::MetricsOf(*g);
  m_scoringOverlay.Compose(c->GetProgression(m_letterId), m,
                           TraceScoring::ScoreFor(*c, m_letterId, m), *d);
  m_scoringOverlay.Draw(*p.overlay, p.device->screenWidth(), p.device->screenHeight());
}

void ExerciseScreen::CoverScreen(Node* background) const {
  const Camera* view = Camera::main();
  if (!view) return;
  const float height = 2 * view->halfHeight();
  // A square as large as the longer side of the view: half height 3 and aspect 2 give max(6, 12) =
  // 12, and aspect 0.5 gives 6.
  const float size = std::max(height, height * view->aspect());
  const Vec3 at = view->node()->position();
  background->setLocalPosition({at.x, at.y, background->localPosition().z});
  background->setLocalScale({size, size, 1});
}

std::string ExerciseScreen::GlyphToOpen() const {
  const SceneController* c = SceneController::instance();
  if (!c) return m_letterId;
  // Tested before the set, since a reward glyph may be opened without belonging to the current
  // set.
  if (c->isARewardGlyph(m_letterId)) return m_letterId;
  const std::vector<std::string>& set = c->glyphSet();
  // An empty set cannot supply a first glyph, so the current one is kept and front() is reached
  // only with at least one entry.
  if (set.empty() || std::find(set.begin(), set.end(), m_letterId) != set.end()) return m_letterId;
  return set.front();
}

}  // namespace tl
