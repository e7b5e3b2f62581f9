#pragma once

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

  // False with a message that says what is missing (no display, no GL ES 3).
  bool Start(const SdlOptions& options, std::string* error);

  // Handles the events since the last call: pointer and keys, resizes (sent to the engine as
  // a rotation), focus changes and quitting.
  void PollEvents();
  // Sets the drawable's size in pixels, as turning a device does; the engine hears of it.
  void ResizeWindow(int pixelWidth, int pixelHeight);
  // The engine that hears about resizes and focus changes; it detaches before it goes.
  void Attach(Engine* engine) { m_engine = engine; }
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
  // The services on that window: renderer, assets, files, input, overlay, audio.
  bool CreateServices(const SdlOptions& o, std::string* error);
  bool CreateRenderer(const SdlOptions& o, std::string* error);
  void CreateOverlay();
  void OpenAudio(bool wanted);
  void UpdateSize(bool notify);
  void Shutdown();

  SDL_Window* m_window = nullptr;  // with m_context, set while started
  void* m_context = nullptr;
  Engine* m_engine = nullptr;
  bool m_started = false, m_quit = false, m_vsyncPaces = false;
  int m_windowSamples = 0;
  std::string m_videoDriver, m_audioDriver;
};

}  // namespace tl
