/*
 * Fills the list chooser from the scene controller: ids and own names come from two parallel lists
 * matched by index, and a choice goes straight back to the controller. Nothing is stored here, and
 * without a controller the list is empty.
 */
#include "screens/choose_language_screen.h"

#include "app/scene_controller.h"

namespace tl {

TL_REGISTER_BEHAVIOUR(ChooseLanguageScreen);

namespace {
// A negative index or one past the end gives an empty string, not an out-of-range read.
std::string At(const std::vector<std::string>& list, int index) {
  return index >= 0 && size_t(index) < list.size() ? list[size_t(index)] : std::string();
}
}  // namespace

int ChooseLanguageScreen::GetControlIdsCount() const {
  const SceneController* c = sceneController();
  return c ? int(c->text.availableLanguageIds.size()) : 0;
}

int ChooseLanguageScreen::GetSelectedControlIndex() const {
  const SceneController* c = sceneController();
  return c ? c->selectedLanguage() : 0;
}

void ChooseLanguageScreen::SetSelectedControlIndex(int index) {
  if (SceneController* c = sceneController()) c->setSelectedLanguage(index);
}

std::string ChooseLanguageScreen::GetControlId(int index) const {
  const SceneController* c = sceneController();
  return c ? At(c->text.availableLanguageIds, index) : std::string();
}

std::string ChooseLanguageScreen::GetControlText(int index) const {
  const SceneController* c = sceneController();
  return c ? At(c->text.availableLanguageNames, index) : std::string();
}

}  // namespace tl
