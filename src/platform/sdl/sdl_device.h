#pragma once

#include <string>

#include "platform/device.h"

struct SDL_Window;

namespace tl {

// The screen is the window's drawable area in pixels; the back key minimises the window, the
// desktop form of sending the app to the background.
class SdlDevice : public Device {
 public:
  int screenWidth() const override { return width; }
  int screenHeight() const override { return height; }
  ScreenOrientation orientation() const override {
    return width > height ? ScreenOrientation::LandscapeLeft : ScreenOrientation::Portrait;
  }
  void SetVSyncCount(int count) override;
  std::string deviceModel() const override;
  std::string operatingSystem() const override;
  std::string platformName() const override;
  void OpenURL(const std::string& url) override;
  void MoveTaskToBack() override;
#ifdef __EMSCRIPTEN__
  // The page makes a download of the bytes; the file never enters the browser's storage.
  bool OffersDownloads() const override {
    return true;
  }
  bool OfferDownload(const std::string& name, const std::string& mimeType,
                     const std::vector<uint8_t>& bytes) override;
#endif

  int width = 0, height = 0;
  // Owned by the platform, which outlives the device.
  SDL_Window* window = nullptr;
  bool minimised = false;
};

}  // namespace tl
