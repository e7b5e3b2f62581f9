/*
 * Turns the safe area into anchors, as shares of the screen, for one UI rectangle. Awake registers
 * with the shared watcher before Start makes the first fit, because the fit reads the area that
 * the watcher holds. After that, Update only asks the watcher to look at the screen, and the
 * watcher calls ApplySafeArea on its registered helpers when the area has changed.
 */
#include "ui/safe_area_helper.h"

#include "platform/node.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "ui/safe_area_watcher.h"

namespace tl {

TL_REGISTER_BEHAVIOUR(SafeAreaHelper);

namespace {

using Side = SafeAreaHelper::Side;

// Which side of the device lies on each side of the screen (left, bottom, right, top), for the
// orientations where that is known; null otherwise.
const Side* DeviceSidesOnScreen(ScreenOrientation o) {
  // These tables are indexed by the numeric values of Side, so their order and the enum must
  // change together. In LandscapeLeft, for example, index 0 (the screen's left) holds the device's
  // top, so a Device rule in topSafeArea clears the left edge.
  static const Side kPortrait[] = {Side::Left, Side::Bottom, Side::Right, Side::Top};
  static const Side kUpsideDown[] = {Side::Right, Side::Top, Side::Left, Side::Bottom};
  static const Side kLandscapeLeft[] = {Side::Top, Side::Left, Side::Bottom, Side::Right};
  static const Side kLandscapeRight[] = {Side::Bottom, Side::Right, Side::Top, Side::Left};
  switch (o) {
    case ScreenOrientation::Portrait:
      return kPortrait;
    case ScreenOrientation::PortraitUpsideDown:
      return kUpsideDown;
    case ScreenOrientation::LandscapeLeft:
      return kLandscapeLeft;
    case ScreenOrientation::LandscapeRight:
      return kLandscapeRight;
    default:
      return nullptr;
  }
}

}  // namespace

SafeAreaHelper::~SafeAreaHelper() {
  // The watcher holds plain pointers, so a helper must be off its list before its memory goes,
  // even if OnDestroy has not run. A second removal finds nothing to erase.
  SafeAreaWatcher::Shared().Remove(this);
}

void SafeAreaHelper::Awake() {
  SafeAreaWatcher::Shared().Add(this);
  FindCanvasAndRect();
}

void SafeAreaHelper::FindCanvasAndRect() {
  if (!canvas)
    for (Node* n = node(); n && !canvas; n = n->parent()) canvas = n->GetBehaviour<Canvas>();
  if (!safeAreaTransform) safeAreaTransform = node()->GetBehaviour<RectTransform>();
}

void SafeAreaHelper::Start() {
  ApplySafeArea();
}

void SafeAreaHelper::Update() {
  SafeAreaWatcher::Shared().Watch();
}

void SafeAreaHelper::OnDestroy() {
  SafeAreaWatcher::Shared().Remove(this);
}

SafeAreaHelper::Type SafeAreaHelper::RuleOf(Side side) const {
  switch (side) {
    case Side::Left:
      return leftSafeArea;
    case Side::Bottom:
      return bottomSafeArea;
    case Side::Right:
      return rightSafeArea;
    case Side::Top:
      return topSafeArea;
  }
  return Type::Off;
}

bool SafeAreaHelper::Follows(Side screenSide, ScreenOrientation orientation) const {
  if (RuleOf(screenSide) == Type::World) return true;
  const Side* deviceSides = DeviceSidesOnScreen(orientation);
  // In an orientation without a table a Device side does not follow, so it keeps the full screen.
  return deviceSides && RuleOf(deviceSides[int(screenSide)]) == Type::Device;
}

void SafeAreaHelper::ApplySafeArea() {
  RectTransform* rect = safeAreaTransform.get();
  if (!rect || !canvas) return;
  const RectF area = SafeAreaWatcher::Shared().lastSafeArea();
  const float left = area.xMin() + debugSafeArea.x;
  const float bottom = area.yMin() + debugSafeArea.y;
  const float right = area.xMax() - debugSafeArea.width;
  const float top = area.yMax() - debugSafeArea.height;
  // A screen-space canvas covers the screen, so its pixel size is the screen's, also in the
  // frame of a turn, before the canvas has been laid out again.
  const float width = float(Screen::width()), height = float(Screen::height());
  // Guards the divisions below; the anchors then stay as they were.
  if (width <= 0 || height <= 0) return;
  const ScreenOrientation o = Screen::orientation();
  Vec2 min(0, 0), max(1, 1);
  // On a screen 2000 pixels wide with an area from 100 to 1900, min.x becomes 0.05 and max.x 0.95.
  // A side that does not follow keeps its 0 or 1.
  if (Follows(Side::Left, o)) min.x = left / width;
  if (Follows(Side::Bottom, o)) min.y = bottom / height;
  if (Follows(Side::Right, o)) max.x = right / width;
  if (Follows(Side::Top, o)) max.y = top / height;
  rect->SetAnchors(min, max);
}

}  // namespace tl
