/*
 * Centres and scales its node over the main camera's view when enabled, and again when the view's
 * pixel size differs from the one last covered.
 */
#include "screens/view_cover.h"

#include <algorithm>

#include "platform/camera.h"
#include "platform/node.h"

namespace tl {

TL_REGISTER_BEHAVIOUR(ViewCover);

void ViewCover::OnEnable() {
  Cover();
}

void ViewCover::Update() {
  const Camera* view = Camera::main();
  if (view && Vec2(float(view->pixelWidth()), float(view->pixelHeight())) != m_coveredSize)
    Cover();
}

void ViewCover::Cover() {
  const Camera* view = Camera::main();
  if (!view) return;
  m_coveredSize = Vec2(float(view->pixelWidth()), float(view->pixelHeight()));
  const float height = 2 * view->halfHeight();
  // The larger of the view's height and width: a halfHeight of 5 at aspect 1.6 gives 10 and 16, so
  // 16.
  const float size = std::max(height, height * view->aspect());
  const Vec3 at = view->node()->position();
  // Keeps its own z, so its depth among the other nodes stays.
  node()->setLocalPosition({at.x, at.y, node()->localPosition().z});
  node()->setLocalScale({size, size, 1});
}

}  // namespace tl
