/*
 * Follows the links from the controller to its current screen, to that screen's background and to
 * the mesh renderers under it, and decodes each texture still waiting. A missing link ends the
 * walk with 0, which is no error.
 */
#include "launch/first_backdrop.h"

#include <string>
#include <vector>

#include "app/scene_controller.h"
#include "app/scene_screen.h"
#include "platform/log.h"
#include "platform/material.h"
#include "platform/mesh_renderer.h"
#include "platform/node.h"
#include "platform/texture.h"

namespace tl {

int FirstBackdrop::Decode() {
  const SceneController* controller = SceneController::instance();
  const SceneScreen* screen = controller ? controller->currentScreen() : nullptr;
  const Node* background = screen ? screen->m_background.get() : nullptr;
  if (!background) return 0;
  // The background is switched on when its screen first shows, so look at inactive nodes too.
  std::vector<MeshRenderer*> renderers;
  background->GetBehavioursInChildren(renderers, true);
  int decoded = 0;
  for (const MeshRenderer* r : renderers) {
    const Material* m = r->drawMaterial();
    const Texture* t = m ? m->texture.get() : nullptr;
    if (!t || !t->decodePending()) continue;
    if (std::string fault = t->DecodeWithoutLog(); !fault.empty()) Log::Error("%s", fault.c_str());
    // A picture that failed is counted as well: the result counts attempts, not successes.
    ++decoded;
  }
  return decoded;
}

}  // namespace tl
