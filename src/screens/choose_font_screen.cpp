/*
 * Offers the scene controller's available fonts as the chooser's list, holding no state itself;
 * without a controller the list is empty and a selection is dropped.
 */
#include "screens/choose_font_screen.h"

#include "app/scene_controller.h"

namespace tl {

TL_REGISTER_BEHAVIOUR(ChooseFontScreen);

int ChooseFontScreen::GetControlIdsCount() const {
  const SceneController* c = sceneController();
  return c ? int(c->data.availableFonts.size()) : 0;
}

int ChooseFontScreen::GetSelectedControlIndex() const {
  const SceneController* c = sceneController();
  return c ? c->selectedFont() : 0;
}

void ChooseFontScreen::SetSelectedControlIndex(int index) {
  if (SceneController* c = sceneController()) c->setSelectedFont(index);
}

// With 3 fonts, 0 to 2 give an id, while -1 and 3 give an empty string.
std::string ChooseFontScreen::GetControlId(int index) const {
  const SceneController* c = sceneController();
  if (!c || index < 0 || size_t(index) >= c->data.availableFonts.size()) return {};
  return c->data.availableFonts[size_t(index)];
}

}  // namespace tl
