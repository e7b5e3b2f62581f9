#pragma once

#include "app/scene_screen.h"

namespace tl {

// Who and what made the app: the libraries, the text font and the voices it ships, each with
// its licence. Its content is the scene's; the screen only shows and hides.
class CreditsScreen : public SceneScreen {
  TL_BEHAVIOUR(CreditsScreen)
};

}  // namespace tl
