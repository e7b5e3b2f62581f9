/*
 * Compares the screen's size, orientation and safe area with stored copies and reacts to the
 * differences. Watch may be called many times a frame: each handler stores the new value before it
 * reacts, so later calls find nothing left to do.
 */
#include "ui/safe_area_watcher.h"

#include <algorithm>

#include "ui/safe_area_helper.h"

namespace tl {

namespace {

Vec2 ScreenSize() {
  return Vec2(float(Screen::width()), float(Screen::height()));
}

}  // namespace

SafeAreaWatcher& SafeAreaWatcher::Shared() {
  static SafeAreaWatcher watcher;
  return watcher;
}

void SafeAreaWatcher::Add(SafeAreaHelper* helper) {
  if (std::find(m_helpers.begin(), m_helpers.end(), helper) == m_helpers.end())
    m_helpers.push_back(helper);
  // Only the first helper takes the screen. Taking it again for a later one would swallow a change
  // to which the earlier helpers have not yet been refitted.
  if (!m_screenChangeVarsInitialized) TakeScreen();
}

void SafeAreaWatcher::Remove(SafeAreaHelper* helper) {
  std::erase(m_helpers, helper);
  if (m_helpers.empty()) m_screenChangeVarsInitialized = false;
}

void SafeAreaWatcher::TakeScreen() {
  m_lastOrientation = Screen::orientation();
  m_lastResolution = ScreenSize();
  m_lastSafeArea = Screen::safeArea();
  m_screenChangeVarsInitialized = true;
}

void SafeAreaWatcher::Watch() {
  // The safe area comes last, so listeners for size and orientation run before the helpers are
  // refitted.
  if (ScreenSize() != m_lastResolution) ResolutionChanged();
  if (Screen::orientation() != m_lastOrientation) OrientationChanged();
  if (Screen::safeArea() != m_lastSafeArea) SafeAreaChanged();
}

void SafeAreaWatcher::OrientationChanged() {
  if (Screen::orientation() == m_lastOrientation) return;
  m_lastOrientation = Screen::orientation();
  onOrientationChange.Invoke();
}

void SafeAreaWatcher::ResolutionChanged() {
  if (ScreenSize() == m_lastResolution) return;
  m_lastResolution = ScreenSize();
  onResolutionChange.Invoke();
}

void SafeAreaWatcher::SafeAreaChanged() {
  if (Screen::safeArea() == m_lastSafeArea) return;
  m_lastSafeArea = Screen::safeArea();
  // By index: a refit may not add helpers, but stays safe if one does.
  for (size_t i = 0; i < m_helpers.size(); ++i) m_helpers[i]->ApplySafeArea();
}

}  // namespace tl
