#pragma once

#include <string>
#include <vector>

#include "app/scene_screen.h"
#include "exercise/glyph_autofit.h"
#include "exercise/trace_scoring.h"
#include "platform/audio_clip.h"
#include "platform/fields.h"
#include "platform/object.h"

namespace tl {

class Letter;
class Node;

// Runs one glyph exercise after another on the whole screen: the glyph of m_letterId is set up
// from its levels, fitted to the screen, demonstrated while its name is spoken, traced by the
// child and replayed. Once the trace is done a tap, or the space key at any time, moves on to
// the next glyph of its set. As a screen it opens on the glyph it was on when that glyph is in
// the controller's current set, otherwise on the set's first glyph; its background (the screen's)
// is scaled to cover the screen. Each completed trace is scored once and its points are kept in
// the profile.
class ExercisePlayer : public SceneScreen {
  TL_BEHAVIOUR(ExercisePlayer)

 public:
  ExercisePlayer();
  ~ExercisePlayer() override;

  std::string m_letterId = "A_41";
  // The template the glyph is taken from; none: the exercise template of the glyph's level.
  Ref<Letter> m_letterModel;
  // The glyph object the opening board handed over, standing where this screen shows its own
  // glyph; this screen owns it and gives it back to the pool once its own glyph shows.
  Ref<Letter> m_templateLetter;
  // Share of the screen's width and height kept clear on every side of the fit area.
  float m_fitAreaInset = 0;
  GlyphAutofitter m_fit;

  template <class V>
  void VisitFields(V& v) {
    SceneScreen::VisitFields(v);
    v.config("m_letterId", m_letterId);
    v.config("m_letterModel", m_letterModel);
    v.state("m_templateLetter", m_templateLetter);
    v.config("m_fitAreaInset", m_fitAreaInset);
    m_fit.VisitFields(v);
    v.state("m_letter", m_letter);
  }

  void Start() override;
  void Update() override;
  void OnEnable() override;
  void OnDisable() override;
  void SetActive(bool value) override;

  // Replaces the current glyph with glyphId's exercise; false when it cannot be set up.
  bool StartGlyph(const std::string& glyphId);
  void NextGlyph();

  Letter* letter() const { return m_letter.get(); }
  // The child has traced every stroke of the current glyph.
  bool traceCompleted() const { return m_finishTime > 0; }
  // The current glyph's trace and, once it is completed, its score.
  const TraceScoring& scoring() const { return m_scoring; }
  // The fit area of the current screen, in pixels from the bottom left.
  GlyphFitAreas FitAreas() const;

 private:
  void ReleaseGlyph();
  void ReleaseTemplateGlyph();
  void OnInputAnimationFinished(Letter* letter, int layer);
  void CoverScreen(Node* background) const;
  // m_letterId when it is in the controller's current set or a reward glyph, else the set's
  // first glyph.
  std::string GlyphToOpen() const;

  Ref<Letter> m_letter;
  TraceScoring m_scoring;
  std::vector<AudioClipPtr> m_glyphVoices;
  size_t m_nextVoice = 0;
  // App time at which the trace finished; 0 while it has not.
  float m_finishTime = 0;
  int m_finishFrame = 0;
  Vec2 m_backgroundScreen;
};

}  // namespace tl
