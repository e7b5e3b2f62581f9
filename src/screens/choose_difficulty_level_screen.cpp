/*
 * Passes the chooser's queries and selection straight to the scene controller and keeps no copy,
 * so each call sees the controller's current state. Without a controller the count and index are
 * 0, the id is empty and a selection is dropped.
 */
#include "screens/choose_difficulty_level_screen.h"

#include "app/scene_controller.h"

namespace tl {

TL_REGISTER_BEHAVIOUR(ChooseDifficultyLevelScreen);

int ChooseDifficultyLevelScreen::GetControlIdsCount() const {
  const SceneController* c = sceneController();
  return c ? int(c->GetDifficultyLevelIds().size()) : 0;
}

int ChooseDifficultyLevelScreen::GetSelectedControlIndex() const {
  const SceneController* c = sceneController();
  return c ? c->selectedDifficultyLevel() : 0;
}

void ChooseDifficultyLevelScreen::SetSelectedControlIndex(int index) {
  if (SceneController* c = sceneController()) c->setSelectedDifficultyLevel(index);
}

std::string ChooseDifficultyLevelScreen::GetControlId(int index) const {
  const SceneController* c = sceneController();
  return c ? c->GetDifficultyLevelId(index) : std::string();
}

}  // namespace tl
