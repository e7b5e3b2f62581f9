#include "platform/sdl/sdl_device.h"

#include <SDL.h>
#include <sys/utsname.h>

#include "platform/log.h"

namespace tl {

namespace {
std::string Uname(int field) {
  struct utsname u;
  if (uname(&u) != 0) return {};
  return field == 0 ? u.machine : field == 1 ? u.release : u.sysname;
}
}  // namespace

void SdlDevice::SetVSyncCount(int count) {
  Device::SetVSyncCount(count);
  if (window) SDL_GL_SetSwapInterval(count > 0 ? 1 : 0);
}

std::string SdlDevice::deviceModel() const {
  std::string machine = Uname(0);
  return std::string("Desktop") + (machine.empty() ? "" : " " + machine);
}

std::string SdlDevice::operatingSystem() const {
  std::string release = Uname(1);
  return std::string(SDL_GetPlatform()) + (release.empty() ? "" : " " + release);
}

std::string SdlDevice::platformName() const {
  std::string p = SDL_GetPlatform();
  if (p == "Linux") return "LinuxPlayer";
  if (p == "Windows") return "WindowsPlayer";
  if (p == "Mac OS X") return "OSXPlayer";
  if (p == "Android") return "Android";
  if (p == "iOS") return "IPhonePlayer";
  if (p == "Emscripten") return "WebGLPlayer";
  return p;
}

void SdlDevice::OpenURL(const std::string& url) {
  if (!CanOpenURL(platformName(), url)) {
    Log::Warning("Not opening %s: only https, mail and store addresses leave the app", url.c_str());
    return;
  }
  if (SDL_OpenURL(url.c_str()) != 0)
    Log::Warning("Cannot open %s: %s", url.c_str(), SDL_GetError());
}

void SdlDevice::MoveTaskToBack() {
  if (!window) return;
  SDL_MinimizeWindow(window);
}

}  // namespace tl
