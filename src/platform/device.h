#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/math.h"

namespace tl {

enum class ScreenOrientation {
  Unknown = 0,
  Portrait = 1,
  PortraitUpsideDown = 2,
  LandscapeLeft = 3,
  LandscapeRight = 4,
  AutoRotation = 5
};

// The device: screen, orientation and safe area, frame pacing, identity, outside links.
class Device {
 public:
  virtual ~Device() = default;

  // Screen size in pixels.
  virtual int screenWidth() const = 0;
  virtual int screenHeight() const = 0;
  virtual ScreenOrientation orientation() const = 0;
  virtual void SetOrientation(ScreenOrientation o) { m_requestedOrientation = o; }
  // The part of the screen clear of notches and system bars, pixels from the bottom left:
  // the screen less the insets below.
  virtual RectF safeArea() const;
  // Margins the device keeps clear, in pixels: x at the left, y at the bottom, width at the
  // right, height at the top. None on a desktop unless set, so that notches can be tried there.
  void SetSafeAreaInsets(RectF insets) { m_safeAreaInsets = insets; }
  RectF safeAreaInsets() const { return m_safeAreaInsets; }

  // Frame pacing: -1 is the platform's default.
  virtual void SetTargetFrameRate(int fps) { m_targetFrameRate = fps; }
  int targetFrameRate() const { return m_targetFrameRate; }
  virtual void SetVSyncCount(int count) { m_vSyncCount = count; }
  int vSyncCount() const { return m_vSyncCount; }

  // Orientations the app may turn to when the device rotates.
  bool autorotateToPortrait = true, autorotateToPortraitUpsideDown = true,
       autorotateToLandscapeLeft = true, autorotateToLandscapeRight = true;
  // The system's rotation lock ("accelerometer_rotation" on Android); true on desktops.
  virtual bool AccelerometerRotationEnabled() const { return true; }

  virtual std::string appVersion() const;
  virtual std::string deviceModel() const = 0;
  virtual std::string operatingSystem() const = 0;
  // "Android", "IPhonePlayer", "LinuxPlayer", ...
  virtual std::string platformName() const = 0;
  // The store the app was installed from; empty when unknown.
  virtual std::string installerName() const { return {}; }

  // Opens a mail, web or store address in the matching outside app.
  virtual void OpenURL(const std::string& url) = 0;
  // Whether an address may leave the app on the named platform: a secure web page or a mail
  // anywhere, a store's own scheme only on the system that has that store. Anything else
  // (files, scripts, plain http, other apps' schemes) could run or reveal more than a link.
  static bool CanOpenURL(const std::string& platform, const std::string& url);
  // Sends the app to the background (the back key); the app keeps running.
  virtual void MoveTaskToBack() = 0;

  // Hands a file the app made to the user as a download under `name` (a plain file name),
  // where the device has no data folder the user can reach (the browser). False where it
  // does not, or the file could not be handed over: the caller keeps the file in the data
  // folder then.
  virtual bool OfferDownload(const std::string& name, const std::string& mimeType,
                             const std::vector<uint8_t>& bytes);
  // Whether files are handed over as downloads rather than kept in the data folder.
  virtual bool OffersDownloads() const { return false; }
  // A plain file name: letters, digits, '-', '_' and '.', not starting with a dot, at most
  // 64 characters, so a download can never name a folder or a hidden file.
  static bool IsPlainFileName(const std::string& name);

 protected:
  int m_targetFrameRate = -1;
  int m_vSyncCount = 1;
  ScreenOrientation m_requestedOrientation = ScreenOrientation::AutoRotation;
  RectF m_safeAreaInsets;  // each side >= 0
};

// Screen queries of the installed platform's device.
struct Screen {
  static int width();
  static int height();
  static ScreenOrientation orientation();
  static RectF safeArea();
};

// The platform's escaping for URL query values: UTF-8 bytes of reserved and non-ASCII
// characters as "%" and two hexadecimal digits, a space as "+".
std::string EscapeUrlQuery(const std::string& text);

// A device for tests and headless runs: a screen of a set size, outside links recorded.
class HeadlessDevice : public Device {
 public:
  HeadlessDevice(int width = 1080, int height = 1920) : width(width), height(height) {}
  int screenWidth() const override { return width; }
  int screenHeight() const override { return height; }
  ScreenOrientation orientation() const override {
    if (turnedTo != ScreenOrientation::Unknown) return turnedTo;
    return width > height ? ScreenOrientation::LandscapeLeft : ScreenOrientation::Portrait;
  }
  RectF safeArea() const override { return safe.width > 0 ? safe : Device::safeArea(); }
  std::string deviceModel() const override { return "Headless"; }
  std::string operatingSystem() const override { return "Headless"; }
  std::string platformName() const override { return "Headless"; }
  void OpenURL(const std::string& url) override { openedUrls.push_back(url); }
  void MoveTaskToBack() override { ++movedToBack; }
  bool OffersDownloads() const override { return offersDownloads; }
  bool OfferDownload(const std::string& name, const std::string& mimeType,
                     const std::vector<uint8_t>& bytes) override;

  struct Download {
    std::string name, mimeType;
    size_t size = 0;
  };

  int width, height;
  // Unknown: the orientation follows the screen's shape (landscape left when wider).
  ScreenOrientation turnedTo = ScreenOrientation::Unknown;
  RectF safe;  // used when wider than 0, else the screen less the insets
  std::vector<std::string> openedUrls;
  int movedToBack = 0;
  bool offersDownloads = false;     // as a browser does, when set
  std::vector<Download> downloads;  // handed over while offersDownloads was set
};

}  // namespace tl
