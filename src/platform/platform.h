#pragma once

#include <memory>

namespace tl {

class Analytics;
class AudioSystem;
class DebugOverlay;
class Device;
class Files;
class GlyphSource;
class Locale;
class PointerInput;
class Random;
class Renderer;
class ResourceStore;
class UiHitTest;

// One instance of every platform service. The app creates the real one at start; tests
// install the headless one. The system reaches the services through Platform::Get().
class Platform {
 public:
  Platform();
  virtual ~Platform();
  Platform(const Platform&) = delete;
  Platform& operator=(const Platform&) = delete;

  static Platform& Get();
  static bool Installed() { return s_current != nullptr; }
  // Makes this the platform of the system; the previous one is restored by Uninstall.
  void Install();
  void Uninstall();

  std::unique_ptr<ResourceStore> resources;
  std::unique_ptr<Files> files;
  std::unique_ptr<Analytics> analytics;
  std::unique_ptr<Random> random;
  std::unique_ptr<Locale> locale;
  std::unique_ptr<Device> device;
  std::unique_ptr<PointerInput> input;
  std::unique_ptr<UiHitTest> uiHitTest;
  std::unique_ptr<Renderer> renderer;
  // The font of the UI's labels; without one labels draw nothing.
  std::unique_ptr<GlyphSource> font;
  std::unique_ptr<DebugOverlay> overlay;
  // Mixed once per frame on the main thread, after Update.
  std::unique_ptr<AudioSystem> audio;

 private:
  static inline Platform* s_current = nullptr;
  Platform* m_previous = nullptr;
};

}  // namespace tl
