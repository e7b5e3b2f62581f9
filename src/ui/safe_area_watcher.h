#pragma once

#include <vector>

#include "platform/device.h"
#include "platform/math.h"
#include "platform/ui/ui_event.h"

namespace tl {

class SafeAreaHelper;

// The one watcher of the screen's size, orientation and safe area that every safe-area helper
// shares. Each helper asks it to look every frame; the first one to look after a change handles
// it, so a new safe area refits every helper exactly once, whatever changed before it.
class SafeAreaWatcher {
 public:
  static SafeAreaWatcher& Shared();

  // A helper comes and goes. The first helper to come takes the screen's current values; when
  // the last one goes they are forgotten, so a later screen starts from the screen as it is.
  void Add(SafeAreaHelper* helper);
  void Remove(SafeAreaHelper* helper);
  const std::vector<SafeAreaHelper*>& helpers() const { return m_helpers; }

  // Compares the screen with the values last seen and handles what changed.
  void Watch();
  void OrientationChanged();
  void ResolutionChanged();
  void SafeAreaChanged();

  ScreenOrientation lastOrientation() const { return m_lastOrientation; }
  Vec2 lastResolution() const { return m_lastResolution; }
  RectF lastSafeArea() const { return m_lastSafeArea; }

  // Raised when the orientation or the screen size changes; nothing in the app listens yet.
  UiEvent<> onOrientationChange;
  UiEvent<> onResolutionChange;

 private:
  void TakeScreen();

  std::vector<SafeAreaHelper*> m_helpers;  // every live helper, each once
  // The values below have been taken from the screen (true while a helper lives).
  bool m_screenChangeVarsInitialized = false;
  ScreenOrientation m_lastOrientation = ScreenOrientation::AutoRotation;
  Vec2 m_lastResolution;  // pixels
  RectF m_lastSafeArea;   // pixels from the bottom left
};

}  // namespace tl
