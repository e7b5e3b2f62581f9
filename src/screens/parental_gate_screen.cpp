/*
 * Takes the way back, the way on and a title key in Open and then shows itself; SetActive turns
 * the key into text, and Pass follows the way on.
 */
#include "screens/parental_gate_screen.h"

#include "app/scene_controller.h"
#include "platform/ui/label.h"

namespace tl {

TL_REGISTER_BEHAVIOUR(ParentalGateScreen);

void ParentalGateScreen::SetActive(bool value) {
  SceneScreen::SetActive(value);
  if (!value) return;
  const SceneController* c = sceneController();
  if (Label* title = m_title.get(); title && c) title->setText(c->GetText(m_titleId));
}

void ParentalGateScreen::Pass() {
  if (SceneController* c = sceneController()) c->GoToScreen(m_nextScreen.get());
}

void ParentalGateScreen::Open(SceneScreen* prev, SceneScreen* next, std::string titleId) {
  // Stored before GoToScreen, so SetActive finds the new key when the gate appears.
  m_prevScreen = prev;
  m_nextScreen = next;
  m_titleId = std::move(titleId);
  if (SceneController* c = sceneController()) c->GoToScreen(this);
}

}  // namespace tl
