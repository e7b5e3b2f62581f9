/*
 * Edits the custom glyph list held by the scene controller and keeps the board in step with it.
 * Showing the board prunes the list, closes both confirmation panels and then decides on the hint.
 * The buttons either hand over to the picker, which learns its set from the controller's exercise
 * type, or change the list or its progression, save, and rebuild the board.
 */
#include "screens/glyphset_custom_screen.h"

#include "app/scene_controller.h"
// The board's referenced types, complete for its field list.
#include "exercise/exercise_screen.h"
#include "motion/target_animation.h"
#include "platform/node.h"
#include "platform/ui/rect_transform.h"
#include "screens/parental_gate_screen.h"

namespace tl {

TL_REGISTER_BEHAVIOUR(GlyphsetCustomScreen);

namespace {
using Type = SceneController::ExerciseType;

std::vector<std::string>* CustomList(SceneController* c) {
  return c ? &c->glyphSets[size_t(Type::custom)] : nullptr;
}
}  // namespace

void GlyphsetCustomScreen::SetActive(bool value) {
  GlyphsetBaseScreen::SetActive(value);
  if (!value) return;
  DropUnknownGlyphs();
  Show(m_newListPanel.get(), false);
  Show(m_resetProgressPanel.get(), false);
  // Comes after the pruning, so a list that held nothing but unknown ids counts as empty here.
  Show(m_emptyListHint.get(), ListEmpty());
}

void GlyphsetCustomScreen::DropUnknownGlyphs() {
  SceneController* c = sceneController();
  std::vector<std::string>* list = CustomList(c);
  if (!list) return;
  bool removed = false;
  // Runs from the back because erase shifts the later entries down. Dropping index 1 of three
  // moves the last one to index 1, which has already been checked, and the loop goes on with 0.
  for (size_t i = list->size(); i-- > 0;)
    if (c->GetGlyphset((*list)[i]) == Type::Unkonwn) {
      list->erase(list->begin() + std::ptrdiff_t(i));
      removed = true;
    }
  if (removed) c->SaveSettings(-1);
}

bool GlyphsetCustomScreen::ListEmpty() const {
  const std::vector<std::string>* list = CustomList(sceneController());
  return !list || list->empty();
}

void GlyphsetCustomScreen::Show(Node* panel, bool shown) {
  if (panel) panel->SetActive(shown);
}

void GlyphsetCustomScreen::Rebuild() {
  // Hiding gives the old glyph objects back, so showing again starts from the changed list.
  SetActive(false);
  SetActive(true);
}

void GlyphsetCustomScreen::OpenPicker(int exerciseType) {
  SceneController* c = sceneController();
  if (!c || !interactable) return;
  // Set before the switch, because the picker reads the exercise type when it is shown to choose
  // its tab.
  c->exerciseType = Type(exerciseType);
  if (SceneScreen* picker = m_glyphsetEditScreen.get()) picker->m_prevScreen = this;
  c->GoToScreen(m_glyphsetEditScreen.get());
}

void GlyphsetCustomScreen::On_ABC_Selected() {
  OpenPicker(int(Type::ABC));
}
void GlyphsetCustomScreen::On_abc_Selected() {
  OpenPicker(int(Type::abc));
}
void GlyphsetCustomScreen::On_123_Selected() {
  OpenPicker(int(Type::num));
}
void GlyphsetCustomScreen::On_sign_Selected() {
  OpenPicker(int(Type::sign));
}

void GlyphsetCustomScreen::On_new_Selected() {
  if (ListEmpty()) return;
  if (m_newListPanel)
    Show(m_newListPanel.get(), true);
  else
    On_new_Yes();
}

void GlyphsetCustomScreen::On_new_Yes() {
  Show(m_newListPanel.get(), false);
  SceneController* c = sceneController();
  std::vector<std::string>* list = CustomList(c);
  if (!list) return;
  // Empties the list only; the progression of its glyphs stays.
  list->clear();
  c->SaveSettings(-1);
  Rebuild();
}

void GlyphsetCustomScreen::On_new_No() {
  Show(m_newListPanel.get(), false);
}

void GlyphsetCustomScreen::On_reset_Selected() {
  if (ListEmpty()) return;
  if (m_resetProgressPanel)
    Show(m_resetProgressPanel.get(), true);
  else
    On_reset_Yes();
}

void GlyphsetCustomScreen::On_reset_Yes() {
  Show(m_resetProgressPanel.get(), false);
  SceneController* c = sceneController();
  std::vector<std::string>* list = CustomList(c);
  if (!list) return;
  // Progression is kept per glyph id, so the built-in sets see the reset too.
  for (const std::string& id : *list) c->lettersProgression.erase(id);
  c->SaveSettings(-1);
  Rebuild();
}

void GlyphsetCustomScreen::On_reset_No() {
  Show(m_resetProgressPanel.get(), false);
}

}  // namespace tl
