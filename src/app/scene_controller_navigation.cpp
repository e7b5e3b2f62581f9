// The controller's navigation: the screen in front and the switch from one screen to another.
#include "app/scene_controller.h"
#include "app/scene_screen.h"

namespace tl {

void SceneController::Start() {
  if (SceneScreen* first = m_currentScreen.get()) first->SetActive(true);
}

void SceneController::GoToScreen(SceneScreen* screen) {
  if (!screen) return;
  if (SceneScreen* current = m_currentScreen.get()) current->SetActive(false);
  m_currentScreen = screen;
  screen->SetActive(true);
}

}  // namespace tl
