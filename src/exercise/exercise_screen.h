#pragma once

#include <string>
#include <vector>

#include "app/scene_screen.h"
#include "exercise/exercise_breaks.h"
#include "exercise/glyph_autofit.h"
#include "exercise/mini_game_handover.h"
#include "exercise/rewarded_stars.h"
#include "exercise/scoring_debug_overlay.h"
#include "exercise/trace_scoring.h"
#include "platform/audio_clip.h"
#include "platform/fields.h"
#include "platform/object.h"
#include "platform/texture.h"

namespace tl {

class Image;
class Label;
class Letter;
class Node;
class ParticleEffect;
class RectTransform;
class Toggle;
class TransformAnimation;

// The screen on which the child learns one glyph: the glyph of m_letterId is set up from its
// levels, fitted into the screen's fit area, demonstrated while its name is spoken, traced by
// the child and replayed. A finished trace is scored once: the stars leave the bar and fly into
// the current-glyph button, the progression bar fills and the points counter counts up. Then
// the screen waits idle and offers a reward the trace made playable, or a replay. Before an
// exercise a mini-game may come instead: the glyph is handed over to the mini-game screen,
// which comes back here after the game. Buttons go to the previous or next glyph of the set,
// replay the glyph, play an offered reward, loop the demonstration and go back; the space key
// moves on too.
class ExerciseScreen : public SceneScreen {
  TL_BEHAVIOUR(ExerciseScreen)

 public:
  ExerciseScreen();
  ~ExerciseScreen() override;

  // ---- The flow ----
  std::string m_letterId = "A_41";
  // The template the glyph is taken from; none: the exercise template of the glyph's level.
  Ref<Letter> m_letterModel;
  // The glyph the opening screen handed over; it flies into the current-glyph button and is
  // destroyed there. The screen owns it until then.
  Ref<Letter> m_templateLetter;
  float m_allSoundsFadeoutTime = 0.3f;
  // Loops the demonstration; holds a toggle.
  Ref<Node> m_loopAnimation;
  // The replay hint, shown once the screen has been idle after a trace.
  Ref<Node> m_replayAnimation;
  float m_replayAnimIddleTime = 3;
  // At the end of the idle countdown replay the glyph instead of showing the hint.
  bool m_autoReplay = false;
  // Pictures of the glyphs; each sits in a button (its parent).
  Ref<Image> m_PrevLetter, m_NextLetter, m_CurrentLetter;

  // ---- Stars, progression bar and counter ----
  std::vector<RewardedStars> m_rewardedStars;
  std::shared_ptr<Picture> m_litStar, m_unlitStar;
  // Shown only while a parent has locked the difficulty level.
  Ref<Node> m_StarsFrame;
  // Template of a flying star: a spring-moved sprite, pooled under this key.
  Ref<TransformAnimation> m_StarModel;
  std::vector<RewardedSprites> m_rewardedSprites;
  float firstShootDelay = 1;
  float nextShootsDelay = 0.2f;
  float minShootSpeed = 20, maxShootSpeed = 50;
  float starShootScale = 0.75f;
  float starOpositeScale = 1;
  float starRotationSpeed = 0.2f;  // degrees per second
  std::string congratSoundPreffix = "CONGRAT_STARS_";
  AudioClipPtr m_levelChangeSound;
  std::vector<Ref<ParticleEffect>> m_levelChangeEffect;
  std::string m_congratLevelPreffix = "CONGRAT_LEVEL_";
  float m_congratLevelDelay = 1;
  // A filled image: 0 to 1 of the way to the glyph's next level.
  Ref<Image> m_progressionFill;
  float m_progressionFillDelay = 1;
  float m_progressionFillSpeed = 0.3f;  // fill per second, the slowest
  Ref<Node> m_progressionCounter;
  // Above 0: the counter's digits have this fixed advance, so they do not jump.
  float m_letterFixedSize = 0;

  // ---- Fitting the glyph ----
  // The layout rectangles the glyph is fitted into, per orientation; the whole screen without.
  Ref<RectTransform> m_portraitFitArea, m_landscapeFitArea;
  GlyphAutofitter m_fit;

  // ---- Mini-games and rewards ----
  // The screen that plays the mini-games; its own game is the one a debug run plays.
  Ref<MiniGameHandover> m_miniGameScreen;
  // Offers a reward glyph the last trace made playable: one "Button YES <tier>" child per
  // reward tier, each with an "Image_Animal" for the reward and an "Image_Sticker" cover.
  Ref<Node> m_playRewardPanel;
  float m_rewardFlashTime = 3;  // seconds the sticker cover blinks
  int m_rewardFlashBlinks = 0;

  template <class V>
  void VisitFields(V& v) {
    SceneScreen::VisitFields(v);
    v.config("m_letterId", m_letterId);
    v.config("m_letterModel", m_letterModel);
    v.config("m_templateLetter", m_templateLetter);
    v.config("m_allSoundsFadeoutTime", m_allSoundsFadeoutTime);
    v.config("m_loopAnimation", m_loopAnimation);
    v.config("m_replayAnimation", m_replayAnimation);
    v.config("m_replayAnimIddleTime", m_replayAnimIddleTime);
    v.config("m_autoReplay", m_autoReplay);
    v.config("m_PrevLetter", m_PrevLetter);
    v.config("m_NextLetter", m_NextLetter);
    v.config("m_CurrentLetter", m_CurrentLetter);
    v.config("m_rewardedStars", m_rewardedStars);
    v.config("m_litStar", m_litStar);
    v.config("m_unlitStar", m_unlitStar);
    v.config("m_StarsFrame", m_StarsFrame);
    v.config("m_StarModel", m_StarModel);
    v.config("m_rewardedSprites", m_rewardedSprites);
    v.config("firstShootDelay", firstShootDelay);
    v.config("nextShootsDelay", nextShootsDelay);
    v.config("minShootSpeed", minShootSpeed);
    v.config("maxShootSpeed", maxShootSpeed);
    v.config("starShootScale", starShootScale);
    v.config("starOpositeScale", starOpositeScale);
    v.config("starRotationSpeed", starRotationSpeed);
    v.config("congratSoundPreffix", congratSoundPreffix);
    v.config("m_levelChangeSound", m_levelChangeSound);
    v.config("m_levelChangeEffect", m_levelChangeEffect);
    v.config("m_congratLevelPreffix", m_congratLevelPreffix);
    v.config("m_congratLevelDelay", m_congratLevelDelay);
    v.config("m_progressionFill", m_progressionFill);
    v.config("m_progressionFillDelay", m_progressionFillDelay);
    v.config("m_progressionFillSpeed", m_progressionFillSpeed);
    v.config("m_progressionCounter", m_progressionCounter);
    v.config("m_letterFixedSize", m_letterFixedSize);
    v.config("m_portraitFitArea", m_portraitFitArea);
    v.config("m_landscapeFitArea", m_landscapeFitArea);
    m_fit.VisitFields(v);
    v.config("m_miniGameScreen", m_miniGameScreen);
    v.config("m_playRewardPanel", m_playRewardPanel);
    v.config("m_rewardFlashTime", m_rewardFlashTime);
    v.config("m_rewardFlashBlinks", m_rewardFlashBlinks);
    v.state("m_letter", m_letter);
    v.state("m_newRewardId", m_newRewardId);
  }

  template <class V>
  void VisitHandlers(V& v) {
    SceneScreen::VisitHandlers(v);
    v.handler("OnReplay", &ExerciseScreen::OnReplay);
    v.handler("OnPrevLetter", &ExerciseScreen::OnPrevLetter);
    v.handler("OnNextLetter", &ExerciseScreen::OnNextLetter);
    v.handler("OnLoopGlyphAnimation", &ExerciseScreen::OnLoopGlyphAnimation);
    v.handler("OnPlayReward", &ExerciseScreen::OnPlayReward);
  }

  void Awake() override;
  void Update() override;
  void OnDisable() override;
  void SetActive(bool value) override;
  void GoBack() override;
  void OnGUI() override;

  // ---- Buttons ----
  // The same glyph again: the repeat count is kept and the activation marked as a replay.
  void OnReplay();
  // The previous or next glyph of the set (cyclic); the repeat count starts again.
  void OnPrevLetter();
  void OnNextLetter();
  // The loop toggle changed: on discards a trace in progress and loops the demonstration; off
  // hides the toggle and lets the child trace.
  void OnLoopGlyphAnimation();
  // The offered reward glyph is exercised, its progression set back to 1.
  void OnPlayReward();

  // Sets up glyphId's exercise in place of the current one (the screen deactivated and
  // activated again on it); false when it cannot be set up.
  bool StartGlyph(const std::string& glyphId);
  // The next glyph of the set, as the next button does.
  void NextGlyph() { OnNextLetter(); }

  Letter* letter() const { return m_letter.get(); }
  // The child has traced every stroke of the current glyph.
  bool traceCompleted() const { return m_finishTime > 0; }
  // The current glyph's trace and, once it is completed, its score.
  const TraceScoring& scoring() const { return m_scoring; }
  int repeatCount() const { return m_repeatCount; }
  bool fromReplay() const { return m_fromReplay; }
  float idleTime() const { return m_iddleTime; }
  // Stars still flying from the bar to the current-glyph button.
  size_t flyingStars() const { return m_starInstances.size(); }
  float counterValue() const { return m_counterValue; }
  // Reward tiers the last trace made playable and not offered yet; the offered reward's id.
  const ExerciseBreaks& breaks() const { return m_breaks; }
  const std::string& newRewardId() const { return m_newRewardId; }
  bool LevelChangeEffectsPlaying() const;
  // The fit area of the current screen, in pixels from the bottom left.
  GlyphFitAreas FitAreas() const;

  // ---- Scoring and feedback ----
  // The score of the current glyph's trace so far.
  Score GetScore() const;
  // The star bar shows the stars the trace so far would earn.
  void UpdateRewardBar();
  // The lit stars of the bar become flying stars and the congratulation is spoken; the count.
  int GiveStars();
  // The bar live before the trace ends; afterwards the stars leave one by one and fly.
  void UpdateGivenStars();
  void UpdateProgressionSlider();
  void UpdateProgressionCounter();
  float GetPointsCount() const;
  void PlayLevelChangeEffects();

 private:
  // One star on its way from its bar place to the current-glyph button.
  struct FlyingStar {
    Ref<TransformAnimation> star;
    size_t place = 0;   // its place in m_rewardedStars
    bool shot = false;  // it has left the bar
  };

  void Activate();
  void Deactivate();
  // The mini-game decision; true when the glyph went to a game instead of this screen.
  bool HandOverToMiniGame(SceneController& c);
  void ResetRewards(SceneController& c);
  void HideRewardPanel();
  // The idle decision's reward offer; false when there is none to make.
  bool OfferReward(SceneController& c);
  void BlinkRewardCover();
  void SetUpGlyph(SceneController& c);
  void UpdateGlyphButtons(SceneController& c);
  void UpdateGlyphButton(const std::string& glyphId, Image* image);
  void ResetLoopToggle();
  void RefitGlyph();
  void OnAutoAnimationFinished(Letter* letter, int layer);
  void OnInputAnimationFinished(Letter* letter, int layer);
  // Score, progression and feedback of a finished trace, in one place.
  void FinishTrace(SceneController& c, Letter& letter);
  void StopAllSounds();
  void SpeakNextVoice();
  void FlyTemplateLetter();
  void UpdateIdleCountdown();
  void IdleDecision();
  void CoverScreen(Node* background) const;
  std::string GlyphToOpen() const;
  // Where the current-glyph button is, in world units.
  Vec2 CurrentLetterWorld() const;

  void LoadCongratClips(SceneController& c);
  std::shared_ptr<Picture> FlyingStarPicture(int lit) const;
  void SpeakStarsCongratulation(int lit);
  void ShootDueStars(float now);
  void ShootStar(FlyingStar& f);
  void FlyStars();
  void StopStarSounds();
  void ReturnStars();
  // The bar's next fill after a trace, towards target; plays the level-up when it fills.
  float RunFill(Image& bar, int level, int last, float target, float now);
  void CongratulateLevel(int level, float now);
  void SetLevelPicture(int level);

  Ref<Letter> m_letter;
  TraceScoring m_scoring;
  Ref<Toggle> m_loopAnimationToggle;  // the first toggle under m_loopAnimation
  std::vector<AudioClipPtr> m_glyphVoices;
  size_t m_nextVoice = 0;  // m_glyphVoices[m_nextVoice..] are still to be spoken
  // App time at which the trace finished; 0 while it has not.
  float m_finishTime = 0;
  // The idle countdown; 0 when not running.
  float m_iddleTime = 0;
  // Traces finished in a row on this glyph without a change of progression level.
  int m_repeatCount = 0;
  // The current activation came from the replay button.
  bool m_fromReplay = false;
  Vec2 m_backgroundScreen;
  GlyphFitAreas m_fittedAreas;  // the areas of the last fit

  std::shared_ptr<Picture> m_starSprite;
  // Flying stars in bar order; each goes back to the pool under m_StarModel.
  std::vector<FlyingStar> m_starInstances;
  size_t m_starsShot = 0;  // stars of m_starInstances that have left the bar
  float m_starShootLevel = 0;
  float m_fillSpeed = 0;
  float m_counterValue = 0;
  // App time of the last level-up; 0: none; -1: congratulated.
  float m_levelChangeTime = 0;
  // The trace reached a new level: the bar runs to full before it starts the new level's fill.
  bool m_levelUpPending = false;
  std::vector<AudioClipPtr> m_congratLevelSounds;
  AudioClipPtr m_noStarsSound;
  int m_shownCounter = -1;  // the number the counter's text shows; -1 before the first
  char m_counterText[64] = {};

  ExerciseBreaks m_breaks;
  // The reward glyph the panel offers; empty while it offers none.
  std::string m_newRewardId;
  ScoringDebugOverlay m_scoringOverlay;
};

}  // namespace tl
