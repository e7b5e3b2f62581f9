#include "motion/ui_target_animation.h"

#include "motion/step_towards.h"
#include "platform/camera.h"
#include "platform/node.h"
#include "platform/time.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

namespace tl {

TL_REGISTER_BEHAVIOUR(UITargetAnimation);

namespace {

// The canvas the rectangle is laid out by, brought up to date with the screen (a turn or a
// resize this frame), so the goal is where the rectangle is now.
void LayOutCanvasOf(const RectTransform& rect) {
  for (Node* n = rect.node(); n; n = n->parent())
    if (Canvas* c = n->GetBehaviour<Canvas>()) return c->LayoutIfStale();
}

}  // namespace

Vec3 UITargetAnimation::GetTargetPosition() const {
  const RectTransform* target = m_Target.get();
  const Camera* view = Camera::main();
  if (!target || !view) return {};
  LayOutCanvasOf(*target);
  const Vec2 centre = target->screenRect().center();
  return view->ScreenToWorldPoint({centre.x, centre.y, 0});
}

bool UITargetAnimation::isMoving() const {
  return node() && !StepTowards::Arrived(node()->localPosition(), GetTargetPosition());
}

void UITargetAnimation::Awake() {
  if (m_speed < 0) FixedUpdate();
}

void UITargetAnimation::FixedUpdate() {
  Node* n = node();
  const Vec3 goal = GetTargetPosition();
  const Vec3 p = n->localPosition();
  if (StepTowards::Arrived(p, goal)) return;
  n->setLocalPosition(m_speed < 0 ? goal
                                  : StepTowards::Move(p, goal, m_speed * Time::fixedDeltaTime()));
}

}  // namespace tl
