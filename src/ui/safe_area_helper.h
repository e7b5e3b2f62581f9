#pragma once

#include "platform/behaviour.h"
#include "platform/device.h"
#include "platform/fields.h"
#include "platform/math.h"

namespace tl {

class Canvas;
class RectTransform;

// Shrinks a UI rectangle to the platform's safe area, side by side. Each side keeps the full
// screen (Off), always follows the safe area (World), or follows it only while the named side
// of the device is on that side of the screen (Device: the notch at the device's top is kept
// clear wherever the device is turned). The anchors are taken as shares of the canvas, so the
// rectangle's parent should fill the canvas.
class SafeAreaHelper : public Behaviour {
  TL_BEHAVIOUR(SafeAreaHelper)

 public:
  enum class Type { Off = 0, World = 1, Device = 2 };

  // The rectangle fitted; none: the node's own.
  Ref<RectTransform> safeAreaTransform;
  // Gives the pixel size; none: the nearest canvas on the node or its ancestors.
  Ref<Canvas> canvas;
  Type topSafeArea = Type::World;
  Type bottomSafeArea = Type::World;
  Type leftSafeArea = Type::World;
  Type rightSafeArea = Type::World;
  // Extra unsafe margin for trying layouts, pixels: x at the left, y at the bottom, width at
  // the right, height at the top.
  RectF debugSafeArea;

  template <class V>
  void VisitFields(V& v) {
    v.config("safeAreaTransform", safeAreaTransform);
    v.config("canvas", canvas);
    v.config("topSafeArea", topSafeArea);
    v.config("bottomSafeArea", bottomSafeArea);
    v.config("leftSafeArea", leftSafeArea);
    v.config("rightSafeArea", rightSafeArea);
    v.config("debugSafeArea", debugSafeArea);
  }

  ~SafeAreaHelper() override;
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // Sets the rectangle's anchors to the safe area the watcher last saw, less the debug insets,
  // on the sides that follow it now.
  void ApplySafeArea();

  enum class Side { Left = 0, Bottom = 1, Right = 2, Top = 3 };
  // Whether the side of the screen follows the safe area in the orientation.
  bool Follows(Side screenSide, ScreenOrientation orientation) const;

 private:
  Type RuleOf(Side side) const;
  void FindCanvasAndRect();
};

TL_ENUM_NAMES(SafeAreaHelper::Type, Off, World, Device)

}  // namespace tl
