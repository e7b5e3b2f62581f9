#pragma once

#include <string>

#include "platform/platform.h"

namespace tl {

class FixedLocale;
class HeadlessAudio;
class HeadlessDevice;
class RecordingAnalytics;
class RecordingDebugOverlay;
class RecordingRenderer;
class RectUiHitTest;
class ScriptedPointerInput;

// Deterministic services for tests and scripted runs: assets from a folder, a fresh temporary
// data folder, recorded analytics, a fixed locale and a seeded generator.
class HeadlessPlatform : public Platform {
 public:
  // An empty assetsRoot uses TRACELING_ASSETS (set by ctest to the build's assets).
  explicit HeadlessPlatform(std::string assetsRoot = "", std::string dataFolder = "");
  ~HeadlessPlatform() override;

  RecordingAnalytics& recordedAnalytics();
  FixedLocale& fixedLocale();
  HeadlessDevice& headlessDevice();
  ScriptedPointerInput& scriptedInput();
  RectUiHitTest& uiRects();
  RecordingRenderer& recordingRenderer();
  RecordingDebugOverlay& recordedOverlay();
  HeadlessAudio& headlessAudio();
  const std::string& dataFolder() const { return m_dataFolder; }

 private:
  std::string m_dataFolder;
  bool m_ownsDataFolder = false;
};

// A fresh, empty folder under the system's temporary folder.
std::string MakeTempFolder(const char* prefix);

}  // namespace tl
