#pragma once

#include <string>
#include <vector>

#include "app/mini_game.h"
#include "exercise/mini_game_handover.h"
#include "motion/target_animation.h"
#include "platform/audio_clip.h"
#include "platform/fields.h"
#include "platform/particle_effect.h"
#include "platform/ui/image.h"
#include "render/letter.h"

namespace tl {

// The screen a mini-game is played on between two exercises. The exercise fills in the glyph,
// its glyph object, the game and where to return, then comes here: the glyph flies into the
// head-up icon and is named, the game runs until finished, a congratulation by how well it
// went is spoken, and the exercise opens again on the glyph with one more progression point.
class MiniGameScreen : public MiniGameHandover {
  TL_BEHAVIOUR(MiniGameScreen)

 public:
  Ref<Image> m_CurrentGlyph;
  Ref<Image> m_ScoreDisplay;
  std::string m_congratSoundPreffix;
  float m_waitBeforeCongrat = 1;
  float m_waitBeforeQuit = 1;
  Ref<TargetAnimation> pointLight;
  // A won game bursts into these effects with this sound as it ends (none: nothing plays).
  std::vector<Ref<ParticleEffect>> m_winEffect;
  AudioClipPtr m_winSound;

  template <class V>
  void VisitFields(V& v) {
    MiniGameHandover::VisitFields(v);
    v.config("m_CurrentGlyph", m_CurrentGlyph);
    v.config("m_ScoreDisplay", m_ScoreDisplay);
    v.config("m_congratSoundPreffix", m_congratSoundPreffix);
    v.config("m_waitBeforeCongrat", m_waitBeforeCongrat);
    v.config("m_waitBeforeQuit", m_waitBeforeQuit);
    v.config("pointLight", pointLight);
    v.config("m_winEffect", m_winEffect);
    v.config("m_winSound", m_winSound);
    v.state("m_timeToCongrat", m_timeToCongrat);
    v.state("m_timeToQuit", m_timeToQuit);
    v.state("m_origColor", m_origColor);
  }

  void SetActive(bool value) override;
  void GoBack() override;
  void Update() override;
  void ReleaseTemplateLetter();

  // 5 for a win without mistakes, one less for each of up to three, 1 for a timeout.
  static int CongratulationNumber(bool won, int mistakes);
  float timeToCongrat() const { return m_timeToCongrat; }
  float timeToQuit() const { return m_timeToQuit; }

 private:
  void Enter();
  void Leave();
  void FlyGlyphIntoIcon();
  void PlayVoice(const std::string& clipName) const;
  void PlayCongratulation();
  void PlayWinEffects();
  void StepSequence(float dt);
  void WanderLight();
  void ReturnToExercise();
  bool TintsBackground() const;
  class Material* BackgroundMaterial() const;

  // 0: the game runs; positive: waiting to congratulate; negative: the congratulation plays.
  float m_timeToCongrat = 0;
  // Positive: waiting to leave.
  float m_timeToQuit = 0;
  // The background's colour before the game tinted it; meaningful while it is tinted.
  Rgba m_origColor = Rgba::white();
};

}  // namespace tl
