/*
 * Describes the machine from uname and SDL, and turns the app's swap-interval, link and minimise
 * requests into SDL calls. The device exists before its window does: until the platform sets the
 * pointer, a swap interval is only stored and a minimise request does nothing. The platform then
 * applies the stored count again.
 */
#include "platform/sdl/sdl_device.h"

#include <SDL.h>
#include <sys/utsname.h>

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

#include "platform/log.h"

namespace tl {

namespace {
// Field 0 gives the machine, 1 the kernel release, anything else the system name. A failed call
// gives an empty string, and the callers then leave out the separating space too.
std::string Uname(int field) {
  struct utsname u;
  if (uname(&u) != 0) return {};
  return field == 0 ? u.machine : field == 1 ? u.release : u.sysname;
}
}  // namespace

#ifdef __EMSCRIPTEN__
// The page's Module.tracelingDownload(name, type, bytes) makes the download; the bytes are
// copied out of the app's memory, which may move when it grows. 1 when the page took them.
EM_JS(int, traceling_offer_download,
      (const char* name, const char* type, const uint8_t* bytes, size_t size), {
        const offer = Module['tracelingDownload'];
        if (typeof offer != 'function') return 0;
        try {
          offer(UTF8ToString(name), UTF8ToString(type), HEAPU8.slice(bytes, bytes + size));
          return 1;
        } catch (e) {
          console.warn('Traceling: the download could not be made (' + e + ')');
          return 0;
        }
      });

bool SdlDevice::OfferDownload(const std::string& name, const std::string& mimeType,
                              const std::vector<uint8_t>& bytes) {
  if (!IsPlainFileName(name) || bytes.empty()) return false;
  return traceling_offer_download(name.c_str(), mimeType.c_str(), bytes.data(), bytes.size()) == 1;
}
#endif

void SdlDevice::SetVSyncCount(int count) {
  Device::SetVSyncCount(count);
  // Every positive count becomes interval 1, so a count of 2 still swaps at each refresh; zero or
  // less turns the wait off.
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
  // These are SDL's exact spellings; a platform not listed keeps SDL's own name. OpenURL hands the
  // result to CanOpenURL, so renaming one can change which links open.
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
