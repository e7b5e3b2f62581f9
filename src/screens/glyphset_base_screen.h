#pragma once

#include <string>
#include <vector>

#include "app/scene_screen.h"
#include "platform/audio_clip.h"
#include "platform/fields.h"
#include "platform/math.h"
#include "platform/object.h"
#include "screens/glyph_grid.h"

namespace tl {

class ExerciseScreen;
class Letter;
class Node;
class ParentalGateScreen;
class RectTransform;
class TargetAnimation;
class TransformAnimation;

// How a board's glyph objects appear: all at once, or one per physics step into the next empty
// cell or into a random one.
enum class GlyphsCreationType { AllTogether = 0, InOrder = 1, RandomOrder = 2 };
TL_ENUM_NAMES(GlyphsCreationType, AllTogether, InOrder, RandomOrder)

// The base of the boards that show a whole glyph set as small glyph objects. The glyphs fly in
// from beyond the screen's corners into a grid that fits an area of the screen; the child
// touches one and it flies to where the exercise will show it while the others slide away.
// Glyph nodes stand under the child "Board" of the screen, named by glyph id, so a script can
// tap one by path. The board owns its glyph objects while it is shown and gives them back to
// the pool when hidden, except the chosen one, which the exercise takes over.
class GlyphsetBaseScreen : public SceneScreen {
 public:
  GlyphsetBaseScreen();
  ~GlyphsetBaseScreen() override;

  Ref<ExerciseScreen> m_nextScreen;
  Ref<SceneScreen> m_settingsScreen;
  // The glyph-font choice; none leaves the font button without effect.
  Ref<SceneScreen> m_fontsScreen;
  Ref<Node> m_fontsButton;
  Ref<ParentalGateScreen> m_parentalGateScreen;
  Ref<SceneScreen> m_moreGamesScreen;
  // Drifts from glyph to glyph; optional.
  Ref<TargetAnimation> pointLight;
  AudioClipPtr selectionSound;
  float stateUpdateTime = 10;
  // A node with the label of the profile's points.
  Ref<Node> m_progressionCounter;
  float m_letterFixedSize = 0;
  Ref<RectTransform> m_portraitFitArea;
  Ref<RectTransform> m_landscapeFitArea;
  Vec2 m_glyphSize{1, 1};
  bool m_interleavedColumns = false;
  bool m_favorFullMatrices = false;
  GlyphsCreationType m_glyphsCreation = GlyphsCreationType::InOrder;
  bool m_animateToPosition = true;

  template <class V>
  void VisitFields(V& v) {
    SceneScreen::VisitFields(v);
    v.config("m_nextScreen", m_nextScreen);
    v.config("m_settingsScreen", m_settingsScreen);
    v.config("m_fontsScreen", m_fontsScreen);
    v.config("m_fontsButton", m_fontsButton);
    v.config("m_parentalGateScreen", m_parentalGateScreen);
    v.config("m_moreGamesScreen", m_moreGamesScreen);
    v.config("pointLight", pointLight);
    v.config("selectionSound", selectionSound);
    v.config("stateUpdateTime", stateUpdateTime);
    v.config("m_progressionCounter", m_progressionCounter);
    v.config("m_letterFixedSize", m_letterFixedSize);
    v.config("m_portraitFitArea", m_portraitFitArea);
    v.config("m_landscapeFitArea", m_landscapeFitArea);
    v.config("m_glyphSize", m_glyphSize);
    v.config("m_interleavedColumns", m_interleavedColumns);
    v.config("m_favorFullMatrices", m_favorFullMatrices);
    v.config("m_glyphsCreation", m_glyphsCreation);
    v.config("m_animateToPosition", m_animateToPosition);
    v.state("interactable", interactable);
    v.state("exerciseDelay", exerciseDelay);
    v.state("glyphsStateUpdateTime", glyphsStateUpdateTime);
  }

  template <class V>
  void VisitHandlers(V& v) {
    SceneScreen::VisitHandlers(v);
    v.handler("On_settings_Selected", &GlyphsetBaseScreen::On_settings_Selected);
    v.handler("On_Font_Pressed", &GlyphsetBaseScreen::On_Font_Pressed);
    v.handler("On_more_games_Selected", &GlyphsetBaseScreen::On_more_games_Selected);
  }

  void SetActive(bool value) override;
  void GoBack() override;
  void Update() override;
  void FixedUpdate() override;

  virtual int GetPointsCount() const;
  // The per-glyph decorations (child nodes of a glyph object); the base has none.
  virtual void SetSubObjectsVisibility(Letter* glyph);
  virtual void HideSubObjects(Letter* glyph);
  // Opens the exercise on letterId, handing it templateGlyph (none: the exercise makes its own).
  virtual void GoToNextScreen(const std::string& letterId, Letter* templateGlyph);
  virtual void OnGlyphClick(Letter* glyph);

  void CreateLetters(bool animate);
  void UpdateCreateLetters();
  void DestroyLetters();
  // A glyph object for the id under the board node, named by the id; none without a template.
  Letter* CreateGlyph(const std::string& glyphId, Vec2 pos, bool setMaterials);
  void DestroyGlyph(Letter* glyph);
  // A glyph whose level asks for another template is replaced in place; the one now in place.
  Letter* UpdateGlyphState(Letter* glyph);
  void ArrangeLetters(bool animate);
  static void MoveObject(Node* node, Vec3 position, bool animate);
  static void MoveObject(Node* node, Vec3 position, Vec3 scale, bool animate);
  // Chooses the glyph for the exercise; it starts its flight after `delay` seconds.
  void GoToNextScreen(Letter* glyph, float delay);
  // The nearest glyph whose box, grown by weight on each side, holds the point; ties go to the
  // first. None when no box holds it.
  static Letter* FindTouchedGlyph(const std::vector<Ref<Letter>>& glyphs, Vec2 position,
                                  float weight);
  void SetProgressionCounter(int counter, const char* preffix);
  void UpdateProgressionCounter();

  void On_settings_Selected();
  void On_Font_Pressed();
  void On_more_games_Selected();

  // The glyph objects created so far, in creation order; the board owns them.
  const std::vector<Ref<Letter>>& letters() const { return m_letters; }
  // Cell k -> index into letters(), -1 while its glyph is not created; N entries or none.
  const std::vector<int>& letterIndices() const { return m_letterIndices; }
  bool isInteractable() const { return interactable; }
  // The grid of the last layout.
  const GlyphGrid& grid() const { return m_grid; }
  // The node the glyph objects stand under, made on first use.
  Node* BoardNode();

 protected:
  // Touches and buttons are accepted; false from the moment a glyph is chosen until the board
  // is shown again.
  bool interactable = false;
  // The chosen glyph's spring while it flies to the exercise; none otherwise.
  Ref<TransformAnimation> selectedAnim;
  // The chosen glyph waiting for exerciseDelay; none otherwise.
  Ref<Letter> exerciseGlyph;
  float exerciseDelay = 0;
  float glyphsStateUpdateTime = 0;

  // Replaces letters()[index] by a new glyph object for the same id at the same place.
  Letter* ReplaceGlyph(size_t index);

 private:
  // A chosen glyph that is none of the board's (a reward) is given back when the board hides
  // before the exercise took it.
  void ReleaseChosenOutsideBoard();
  // A start point beyond a random corner of the screen.
  Vec2 StartPosition() const;
  void StartFlight();
  void SlideOthersAway(const Letter* chosen);
  void MoveLight();
  void RefreshLooks();
  void HandleTouch();
  // The fit area in world units, per the screen's orientation.
  RectF FitArea() const;
  void LayOut(bool animate);
  Vec2 m_lastScreenSize;
  // Glyph objects of this board, each given back through DestroyGlyph; the capacity stays from
  // one showing to the next, so creating glyphs during the fly-in allocates nothing.
  std::vector<Ref<Letter>> m_letters;
  std::vector<int> m_letterIndices;
  GlyphGrid m_grid;
  Ref<Node> m_board;
  char m_counterText[64] = {};
};

}  // namespace tl
