/*
 * Turns the glyph board into a picker by overriding what a touch does: it changes the controller's
 * custom list and saves instead of starting an exercise. The controller's exercise type is the
 * shared state that says which tab is on. A tab change sets that type and then hides and shows the
 * screen, and a guard flag keeps the toggles' own reports from starting another change meanwhile.
 */
#include "screens/glyphset_edit_screen.h"

#include <algorithm>

#include "app/scene_controller.h"
// The board's referenced types, complete for its field list.
#include "exercise/exercise_screen.h"
#include "motion/target_animation.h"
#include "platform/node.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/toggle.h"
#include "platform/ui/toggle_group.h"
#include "render/letter.h"
#include "screens/parental_gate_screen.h"

namespace tl {

TL_REGISTER_BEHAVIOUR(GlyphsetEditScreen);

namespace {
using Type = SceneController::ExerciseType;

// Gives null for a null glyph, which Show accepts, so callers can chain the two without checks.
Node* Child(const Letter* glyph, const char* name) {
  return glyph ? glyph->node()->Find(name) : nullptr;
}

void Show(Node* n, bool shown) {
  if (n && n->activeSelf() != shown) n->SetActive(shown);
}
}  // namespace

void GlyphsetEditScreen::Awake() {
  LoadToggles();
}

void GlyphsetEditScreen::LoadToggles() {
  // While no toggles have been found this tries again at the next call, so it may run both from
  // Awake and on each showing.
  if (!m_toggles.empty()) return;
  ToggleGroup* group = node()->GetBehaviourInChildren<ToggleGroup>(true);
  if (!group) return;
  m_toggleGroup = group;
  std::vector<Toggle*> toggles;
  group->node()->GetBehavioursInChildren(toggles, true);
  for (Toggle* t : toggles) m_toggles.emplace_back(t);
}

void GlyphsetEditScreen::SetActive(bool value) {
  GlyphsetBaseScreen::SetActive(value);
  if (value) ShowCurrentTab();
}

void GlyphsetEditScreen::ShowCurrentTab() {
  LoadToggles();
  const SceneController* c = sceneController();
  ToggleGroup* group = m_toggleGroup.get();
  const int tab = c ? int(c->exerciseType) : -1;
  // Without a controller the tab is -1 and is turned away here, as is a type that has no toggle.
  if (!group || tab < 0 || tab >= int(m_toggles.size())) return;
  Toggle* t = m_toggles[size_t(tab)].get();
  if (!t) return;
  // Switching the toggle on can report back to On_option_Selected, which ignores it while the flag
  // is set. The earlier value is put back rather than false, since a tab change that is still
  // rebuilding the screen needs its guard to last.
  const bool guarded = m_inOptions;
  m_inOptions = true;
  t->setIsOn(true);
  group->NotifyToggleOn(t);
  m_inOptions = guarded;
}

void GlyphsetEditScreen::On_option_Selected(int selection) {
  SceneController* c = sceneController();
  if (m_inOptions || !c || selection == int(c->exerciseType)) return;
  if (selection < 0 || selection > int(Type::sign)) return;
  // The tab going off reports too; only the one switched on counts.
  if (selection < int(m_toggles.size()))
    if (const Toggle* t = m_toggles[size_t(selection)].get(); t && !t->isOn()) return;
  m_inOptions = true;
  c->exerciseType = Type(selection);
  SetActive(false);
  SetActive(true);
  m_inOptions = false;
}

void GlyphsetEditScreen::GoBack() {
  if (!interactable) return;
  // Must precede the base call, so that the custom board finds its own type when it returns.
  if (SceneController* c = sceneController()) c->exerciseType = Type::custom;
  GlyphsetBaseScreen::GoBack();
}

void GlyphsetEditScreen::SetSubObjectsVisibility(Letter* glyph) {
  const SceneController* c = sceneController();
  if (!glyph || !c) return;
  const std::vector<std::string>& list = c->glyphSets[size_t(Type::custom)];
  const bool picked = std::find(list.begin(), list.end(), glyph->m_id) != list.end();
  Show(Child(glyph, checkBox), !picked);
  Show(Child(glyph, checkMark), picked);
}

void GlyphsetEditScreen::HideSubObjects(Letter* glyph) {
  Show(Child(glyph, checkBox), false);
  Show(Child(glyph, checkMark), false);
}

void GlyphsetEditScreen::OnGlyphClick(Letter* glyph) {
  SceneController* c = sceneController();
  // A glyph without a check mark node cannot show its state, so touching it changes nothing.
  if (!c || !Child(glyph, checkMark)) return;
  std::vector<std::string>& list = c->glyphSets[size_t(Type::custom)];
  auto it = std::find(list.begin(), list.end(), glyph->m_id);
  // Picking again moves a glyph to the end: with A, B, C in the list, touching B leaves A, C, and
  // touching it once more gives A, C, B.
  if (it == list.end())
    list.push_back(glyph->m_id);
  else
    list.erase(it);
  SetSubObjectsVisibility(glyph);
  c->SaveSettings(-1);
}

}  // namespace tl
