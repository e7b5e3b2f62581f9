/*
 * Opens the configured page on the device when tapped, and on each entry makes the controller's
 * feedback call; a tap without a platform, device or address does nothing.
 */
#include "screens/more_games_screen.h"

#include "app/scene_controller.h"
#include "platform/device.h"
#include "platform/platform.h"

namespace tl {

TL_REGISTER_BEHAVIOUR(MoreGamesScreen);

void MoreGamesScreen::SetActive(bool value) {
  SceneScreen::SetActive(value);
  if (!value) return;
  if (SceneController* c = sceneController()) c->TryToGetFeedback("P12", nullptr, false, false);
}

void MoreGamesScreen::On_page_Selected() {
  Device* d = Platform::Installed() ? Platform::Get().device.get() : nullptr;
  if (d && !m_pageURL.empty()) d->OpenURL(m_pageURL);
}

}  // namespace tl
