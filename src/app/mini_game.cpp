/*
 * Runs one frame of a mini-game: it refreshes the visible world rectangle and the field's top,
 * then calls the game's own input and update hooks.
 */
#include "app/mini_game.h"

#include "platform/camera.h"
#include "platform/node.h"
#include "platform/time.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace tl {

void MiniGame::Tick() {
  if (Finished()) return;
  // Comes before the hooks so that both work with this frame's view.
  UpdateCameraRect();
  OnUpdateInput();
  OnUpdate(Time::deltaTime());
}

void MiniGame::UpdateCameraRect() {
  const Camera* cam = Camera::main();
  // Without a main camera the last rectangle and top stay in place.
  if (!cam) return;
  const Vec3 lo = cam->ScreenToWorldPoint({0, 0, 0});
  const Vec3 hi = cam->ScreenToWorldPoint({float(cam->pixelWidth()), float(cam->pixelHeight()), 0});
  // Corners (-8, -5) and (8, 5) give x -8, y -5, width 16, height 10.
  m_camRect = RectF(lo.x, lo.y, hi.x - lo.x, hi.y - lo.y);
  // This top stands when the display, its parent or the parent's RectTransform is absent.
  m_hudY = hi.y;
  // Objects stay below the panel that holds the score display.
  const Image* display = m_scoreDisplay.get();
  const Node* panel = display ? display->node()->parent() : nullptr;
  const RectTransform* panelRect = panel ? panel->GetBehaviour<RectTransform>() : nullptr;
  if (!panelRect) return;
  const RectF& r = panelRect->screenRect();
  m_hudY = cam->ScreenToWorldPoint({r.x, r.y, 0}).y;
}

}  // namespace tl
