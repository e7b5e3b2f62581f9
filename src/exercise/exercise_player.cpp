/*
 * Runs one glyph at a time from set-up to finished trace and then moves on. StartGlyph releases
 * the current glyph before it builds another, so Start, OnEnable and NextGlyph can call it in
 * whatever state the screen is. The glyph reports the end of its trace through a callback, which
 * stamps the finish time and scores the trace. Update reads that stamp each frame, next to the
 * voice queue, the screen size and the input. OnDisable gives the glyphs back, and m_letterId
 * survives so that OnEnable can begin again.
 */
#include "exercise/exercise_player.h"

#include <algorithm>

#include "app/scene_controller.h"
#include "audio/sound_player.h"
#include "exercise/exercise_glyph_setup.h"
#include "input/touch_input.h"
#include "platform/camera.h"
#include "platform/device.h"
#include "platform/input.h"
#include "platform/node.h"
#include "platform/platform.h"
#include "platform/random.h"
#include "platform/time.h"
#include "render/letter.h"

namespace tl {

TL_REGISTER_BEHAVIOUR(ExercisePlayer);

namespace {
// Voices and sounds of the glyph being left fade out this fast.
constexpr float kLeaveFadeOut = 0.3f;
}  // namespace

ExercisePlayer::ExercisePlayer() {
  // A glyph rarely speaks more than its name and its sound.
  m_glyphVoices.reserve(8);
}

ExercisePlayer::~ExercisePlayer() = default;

// The controller's opening glyph wins over the configured m_letterId when it is set.
void ExercisePlayer::Start() {
  const SceneController* c = SceneController::instance();
  StartGlyph(c && !c->openingGlyph().empty() ? c->openingGlyph() : m_letterId);
}

GlyphFitAreas ExercisePlayer::FitAreas() const {
  GlyphFitAreas areas;
  // Without a device there is no screen size to work from, so both areas stay unset.
  if (!Platform::Installed() || !Platform::Get().device) return areas;
  const float w = float(Screen::width()), h = float(Screen::height());
  // The upper limit keeps a tenth of each side usable however large the setting is. An inset of
  // 0.1 on a 1000 by 600 screen gives a rectangle at (100, 60) of 800 by 480.
  const float inset = std::clamp(m_fitAreaInset, 0.0f, 0.45f);
  areas.portrait = RectF(w * inset, h * inset, w * (1 - 2 * inset), h * (1 - 2 * inset));
  return areas;
}

bool ExercisePlayer::StartGlyph(const std::string& glyphId) {
  SceneController* c = SceneController::instance();
  if (!c) return false;
  // Released first, so a failed set-up leaves the screen without a glyph, while m_letterId still
  // names the previous one.
  ReleaseGlyph();
  const Letter* model = m_letterModel ? m_letterModel.get() : c->GetGlyphTemplate(glyphId);
  Random fallback;
  Random& random =
      Platform::Installed() && Platform::Get().random ? *Platform::Get().random : fallback;
  Letter* g = CreateExerciseGlyph(*c, glyphId, model, c->soundPlayer(), 0, random);
  if (!g) return false;
  m_letterId = glyphId;
  m_letter = g;
  m_scoring.Begin(glyphId);
  g->SetOnInputAnimationFinished(
      [this](Letter* letter, int layer) { OnInputAnimationFinished(letter, layer); });

  // Forgets the size of the last fit, so the new glyph is not taken for one already fitted. It is
  // placed before it is activated, since it arrives inactive and unplaced.
  m_fit.m_lastScreenSize = Vec2();
  m_fit.UpdateGlyphAutofit(g, c->GetGlyphTemplate(glyphId), FitAreas(), GlyphFitScreen::Current());
  if (!g->node()->activeSelf()) g->node()->SetActive(true);

  if (c->soundPlayer()) GetGlyphVoices(*c, glyphId, m_glyphVoices);
  m_nextVoice = 0;
  return true;
}

void ExercisePlayer::NextGlyph() {
  SceneController* c = SceneController::instance();
  if (!c) return;
  std::string next = c->GetNextGlyph(m_letterId);
  // With no next glyph the same one starts over.
  if (next.empty()) next = m_letterId;
  if (SoundPlayer* sound = c->soundPlayer()) {
    sound->StopVoices(kLeaveFadeOut);
    sound->StopSounds(kLeaveFadeOut);
  }
  StartGlyph(next);
}

void ExercisePlayer::ReleaseGlyph() {
  if (Letter* g = m_letter.get()) SceneController::DestroyGlyph(g);
  m_letter = nullptr;
  // Can run twice in a row: the glyph is null-checked and the rest is plain clearing. Zeroing
  // m_finishTime is what makes traceCompleted() false for the next glyph.
  m_scoring.Abandon();
  m_glyphVoices.clear();
  m_nextVoice = 0;
  m_finishTime = 0;
}

void ExercisePlayer::ReleaseTemplateGlyph() {
  if (Letter* g = m_templateLetter.get()) SceneController::DestroyGlyph(g);
  m_templateLetter = nullptr;
}

void ExercisePlayer::OnEnable() {
  // Shown again after being hidden: the exercise starts over on the same glyph.
  if (started() && !m_letter) StartGlyph(m_letterId);
}

void ExercisePlayer::OnDisable() {
  ReleaseGlyph();
  ReleaseTemplateGlyph();
}

void ExercisePlayer::SetActive(bool value) {
  // Chosen before the base call, because OnEnable starts whatever m_letterId names.
  if (value) m_letterId = GlyphToOpen();
  SceneScreen::SetActive(value);
  if (value) return;
  const SceneController* c = SceneController::instance();
  if (SoundPlayer* sound = c ? c->soundPlayer() : nullptr) {
    sound->StopVoices(kLeaveFadeOut);
    sound->StopSounds(kLeaveFadeOut);
  }
}

std::string ExercisePlayer::GlyphToOpen() const {
  const SceneController* c = SceneController::instance();
  if (!c) return m_letterId;
  const std::vector<std::string>& set = c->glyphSet();
  if (set.empty() || c->isARewardGlyph(m_letterId) ||
      std::find(set.begin(), set.end(), m_letterId) != set.end())
    return m_letterId;
  return set.front();
}

void ExercisePlayer::OnInputAnimationFinished(Letter* letter, int) {
  // A trace ends once; a later call for the same glyph changes nothing.
  if (traceCompleted() || !letter) return;
  // The clock may still read 0 in the very first frame; the finish must read as set.
  m_finishTime = std::max(Time::time(), 1e-6f);
  // Update accepts a tap only in a later frame than this one.
  m_finishFrame = Time::frameCount();
  if (SceneController* c = SceneController::instance()) m_scoring.Finish(*c, *letter);
}

void ExercisePlayer::CoverScreen(Node* background) const {
  const Camera* view = Camera::main();
  if (!view) return;
  // The larger side of the view sets a square scale: half height 5 and aspect 1.6 give max(10, 16)
  // = 16, while aspect 0.5 gives 10. The background keeps its own z, so its depth order does not
  // change.
  const float height = 2 * view->halfHeight();
  const float size = std::max(height, height * view->aspect());
  const Vec3 at = view->node()->position();
  background->setLocalPosition({at.x, at.y, background->localPosition().z});
  background->setLocalScale({size, size, 1});
}

void ExercisePlayer::Update() {
  SceneController* c = SceneController::instance();
  SoundPlayer* sound = c ? c->soundPlayer() : nullptr;

  // The handed-over glyph landed where this screen's own glyph now stands.
  if (m_letter) ReleaseTemplateGlyph();

  // The glyph's voices, one after another.
  if (sound && m_nextVoice < m_glyphVoices.size() && !sound->IsAnyVoicePlaying())
    sound->PlayVoice(m_glyphVoices[m_nextVoice++], false, true);

  const GlyphFitScreen screen = GlyphFitScreen::Current();
  if (Letter* g = m_letter.get(); g && c && screen.size != m_fit.m_lastScreenSize)
    m_fit.UpdateGlyphAutofit(g, c->GetGlyphTemplate(m_letterId), FitAreas(), screen);
  if (Node* background = m_background.get(); background && screen.size != m_backgroundScreen) {
    m_backgroundScreen = screen.size;
    CoverScreen(background);
  }

  const Platform& p = Platform::Get();
  const bool space = p.input && p.input->GetKeyUp(Key::Space);
  // A touch that starts after the trace ended, not the finger lifting off the last stroke.
  const bool tap = traceCompleted() && Time::frameCount() > m_finishFrame &&
                   TouchInput::GetTouchInfo().JustTouched(TouchType::OutsideUI);
  // Comes last because it replaces the glyph that the steps above work on.
  if (space || tap) NextGlyph();
}

}  // namespace tl
