#pragma once

#include <memory>
#include <string>

#include "platform/platform.h"
#include "platform/sdl/sdl_options.h"

struct SDL_Window;

namespace tl {

class Engine;
class GlDebugOverlay;
class GlRenderer;
class SdlDevice;
class SdlPointerInput;

// The app's platform on SDL2 with an OpenGL ES 3.0 context: window, events, GL renderer,
// text overlay, audio device and the device, locale and file services.
class SdlPlatform : public Platform {
 public:
  SdlPlatform();
  ~SdlPlatform() override;

  // StartServices, LoadFont, StartWindow and InstallWindow in a row; false with a message that
  // says what is missing (no display, no GL ES 3).
  bool Start(const SdlOptions& options, std::string* error);

  // Start in steps, so that a scene can load on another thread while the window and its GL
  // context open (SDL opens windows on the main thread only):
  // 1. The services that need no window: resources, files, analytics, random, locale (what
  //    it reads now answers until InstallWindow, so that nothing else calls into SDL), the
  //    device (sized as asked until the window tells), the hit test and the audio device.
  void StartServices(const SdlOptions& options);
  // 2. The labels' font; on any thread, while nothing else reads or writes the font.
  void LoadFont();
  // 3. SDL's video, the window, its GL context, the renderer, the overlay and the pointer
  //    input, held back from the platform's fields: a scene loading meanwhile finds no
  //    renderer, overlay or input, and nothing it reads is written here. False with the reason.
  bool StartWindow(const SdlOptions& options, std::string* error);
  // 4. Hands the window's services to the platform and gives the device the window and its
  //    size. On the main thread, once nothing else reads the platform.
  void InstallWindow();

  // Handles the events since the last call: pointer and keys, resizes (sent to the engine as
  // a rotation), focus changes and quitting.
  void PollEvents();
  // Sets the drawable's size in pixels, as turning a device does; the engine hears of it.
  void ResizeWindow(int pixelWidth, int pixelHeight);
  // The engine that hears about resizes and focus changes; it detaches before it goes. A size
  // that changed between the scene's load and the window's install is told to it here.
  void Attach(Engine* engine);
  bool quitRequested() const { return m_quit; }
  // Vsync paces the frames on its own (a real window with a swap interval).
  bool vsyncPaces() const { return m_vsyncPaces; }

  GlRenderer& glRenderer();
  GlDebugOverlay& glOverlay();
  SdlPointerInput& sdlInput();
  SdlDevice& sdlDevice();
  const std::string& videoDriver() const { return m_videoDriver; }
  // Samples per pixel of the window's own buffer (0: not multisampled).
  int windowSamples() const { return m_windowSamples; }
  const std::string& audioDriver() const { return m_audioDriver; }
  SDL_Window* window() const { return m_window; }

 private:
  // SDL's video, the window and its current GL context; false with the reason.
  bool CreateWindowAndContext(const SdlOptions& o, std::string* error);
  bool StartVideo(const SdlOptions& o, std::string* error);
  bool OpenWindow(const SdlOptions& o, std::string* error);
  void MatchDrawableToPixels(int width, int height);
  bool CreateRenderer(const SdlOptions& o, std::string* error);
  void OpenAudio(bool wanted);
  void UpdateSize(bool notify);
  // The window, its context and what was made on it; SDL's video stops.
  void CloseWindow();
  void Shutdown();

  // The window's services between StartWindow and InstallWindow; empty otherwise.
  std::unique_ptr<Renderer> m_pendingRenderer;
  std::unique_ptr<DebugOverlay> m_pendingOverlay;
  std::unique_ptr<PointerInput> m_pendingInput;

  SDL_Window* m_window = nullptr;  // with m_context, set while started
  void* m_context = nullptr;
  Engine* m_engine = nullptr;
  bool m_started = false;  // SDL's video runs
  bool m_servicesStarted = false;
  bool m_quit = false, m_vsyncPaces = false;
  // The drawable's size differs from the one the scene loaded at, and no engine heard yet.
  bool m_resizeUntold = false;
  int m_windowSamples = 0;
  std::string m_videoDriver, m_audioDriver;
};

}  // namespace tl
