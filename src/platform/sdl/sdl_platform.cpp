#include "platform/sdl/sdl_platform.h"

#include <SDL.h>
#include <dlfcn.h>
#include <link.h>

#include <cstdlib>

#include "platform/analytics.h"
#include "platform/engine.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/headless/headless_audio.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/resource_store.h"
#include "platform/sdl/gl_debug_overlay.h"
#include "platform/sdl/gl_renderer.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_device.h"
#include "platform/sdl/sdl_locale.h"
#include "platform/sdl/sdl_pointer_input.h"
#include "platform/sdl/text_font.h"
#include "platform/ui/canvas_hit_test.h"

namespace tl {

namespace {

std::string PrefPath() {
  std::string path;
  if (char* p = SDL_GetPrefPath("Traceling", "Traceling")) {
    path = p;
    SDL_free(p);
  }
  while (path.size() > 1 && (path.back() == '/' || path.back() == '\\')) path.pop_back();
  return path.empty() ? "traceling-data" : path;
}

}  // namespace

#ifdef __SANITIZE_ADDRESS__
namespace {
// The GL drivers keep allocations until they are unloaded, and they are unloaded before the
// leak check runs, which then cannot name them. Keeping every loaded library mapped lets the
// report name the drivers, and the suppressions below (drivers only) apply.
void KeepDriversMapped() {
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void*) {
        if (info->dlpi_name && info->dlpi_name[0])
          dlopen(info->dlpi_name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
        return 0;
      },
      nullptr);
}
}  // namespace

extern "C" const char* __lsan_default_suppressions() {
  return "leak:libEGL\n"
         "leak:libEGL_mesa\n"
         "leak:libGLX\n"
         "leak:libGLdispatch\n"
         "leak:libglapi\n"
         "leak:libgallium\n"
         "leak:swrast_dri\n"
         "leak:libLLVM\n"
         "leak:libSDL2\n"
         "leak:libdbus\n"
         "leak:libX11\n"
         "leak:libxcb\n"
         "leak:libasound\n";
}
#endif

SdlPlatform::SdlPlatform() = default;

SdlPlatform::~SdlPlatform() {
  Shutdown();
}

void SdlPlatform::Shutdown() {
  audio.reset();
  CloseWindow();
  if (m_servicesStarted) SDL_Quit();
  m_servicesStarted = false;
}

void SdlPlatform::CloseWindow() {
  // GL objects go while their context is current.
  overlay.reset();
  renderer.reset();
  m_pendingOverlay.reset();
  m_pendingRenderer.reset();
  m_pendingInput.reset();
  if (m_context) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(m_context));
  m_context = nullptr;
  if (m_window) SDL_DestroyWindow(m_window);
  m_window = nullptr;
  if (m_started) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  m_started = false;
}

bool SdlPlatform::Start(const SdlOptions& o, std::string* error) {
  StartServices(o);
  LoadFont();
  if (!StartWindow(o, error)) return false;
  InstallWindow();
  return true;
}

void SdlPlatform::StartServices(const SdlOptions& o) {
  // Before anything reads the environment on another thread, and before SDL starts.
  if (o.offscreen) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // No speakers either: a device that consumes in real time and plays nothing.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
  }
  std::string root =
      o.assetsRoot.empty() ? DirectoryResourceStore::DefaultRoot(o.argv0) : o.assetsRoot;
  resources = std::make_unique<DirectoryResourceStore>(root);
  files = std::make_unique<DirectoryFiles>(DirectoryFiles::FolderFromEnvironment(PrefPath()));
  // Events stay on the device, in the data folder.
  analytics =
      std::make_unique<JsonLinesAnalytics>(files->PersistentDataPath() + "/analytics.jsonl");
  random = std::make_unique<Random>(SDL_GetPerformanceCounter());
  auto lang = std::make_unique<SdlLocale>();
  lang->Hold();  // until the window is installed
  locale = std::move(lang);
  auto dev = std::make_unique<SdlDevice>();
  // The size asked for until the window tells its own (the same unless full screen).
  dev->width = std::max(1, o.width);
  dev->height = std::max(1, o.height);
  dev->SetVSyncCount(o.vsync ? 1 : 0);
  device = std::move(dev);
  uiHitTest = std::make_unique<CanvasHitTest>();
  m_servicesStarted = true;
  OpenAudio(o.audio);
}

void SdlPlatform::LoadFont() {
  std::string fontError;
  font = TextFont::LoadResource(*resources, "Fonts/Andika-Regular", &fontError);
  if (!font) Log::Error("No UI text: %s", fontError.c_str());
}

bool SdlPlatform::StartWindow(const SdlOptions& o, std::string* error) {
  std::string message;
  if (CreateWindowAndContext(o, &message) && CreateRenderer(o, &message)) {
    auto ov = std::make_unique<GlDebugOverlay>();
    ov->SetFontStore(resources.get());
    m_pendingOverlay = std::move(ov);
    m_pendingInput = std::make_unique<SdlPointerInput>();
    SDL_StopTextInput();  // on by default on a desktop; a text field turns it on
    return true;
  }
  if (error) *error = std::move(message);
  // The services stay: a scene may still be loading with them.
  CloseWindow();
  return false;
}

void SdlPlatform::InstallWindow() {
  // Only this thread calls into SDL from here on: the locale may ask it again.
  static_cast<SdlLocale&>(*locale).Release();
  renderer = std::move(m_pendingRenderer);
  overlay = std::move(m_pendingOverlay);
  input = std::move(m_pendingInput);
  SdlDevice& d = sdlDevice();
  d.window = m_window;
  // What the scene asked of the swap interval while there was no window.
  d.SetVSyncCount(d.vSyncCount());
  const int loadedW = d.width, loadedH = d.height;
  UpdateSize(false);
  m_resizeUntold = d.width != loadedW || d.height != loadedH;
}

void SdlPlatform::Attach(Engine* engine) {
  m_engine = engine;
  if (!m_engine || !m_resizeUntold) return;
  m_resizeUntold = false;
  m_engine->ScreenResized();
}

bool SdlPlatform::CreateWindowAndContext(const SdlOptions& o, std::string* error) {
  if (!StartVideo(o, error) || !OpenWindow(o, error)) return false;
  SDL_GL_MakeCurrent(m_window, static_cast<SDL_GLContext>(m_context));
  if (!o.fullscreen) MatchDrawableToPixels(o.width, o.height);
#ifdef __SANITIZE_ADDRESS__
  KeepDriversMapped();
#endif
  m_vsyncPaces = false;
  if (o.vsync)
    m_vsyncPaces = SDL_GL_SetSwapInterval(1) == 0 && m_videoDriver != "offscreen";
  else
    SDL_GL_SetSwapInterval(0);
  return true;
}

bool SdlPlatform::StartVideo(const SdlOptions& o, std::string* error) {
  SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
  // The finger is read as a touch; SDL need not make it a mouse as well (we skip those anyway).
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    *error = std::string("cannot start the display (") + SDL_GetError() +
             "); without a display, run with --offscreen";
    return false;
  }
  m_started = true;
  m_videoDriver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  // With no display SDL falls back to its window-less drivers; a window was asked for, so
  // say so instead of running where nobody can see it.
  const char* chosen = std::getenv("SDL_VIDEODRIVER");
  if (!o.offscreen && !(chosen && *chosen) &&
      (m_videoDriver == "offscreen" || m_videoDriver == "dummy")) {
    *error =
        "no display to open a window on (set DISPLAY or WAYLAND_DISPLAY), or run with "
        "--offscreen to render without one";
    return false;
  }
  return true;
}

bool SdlPlatform::OpenWindow(const SdlOptions& o, std::string* error) {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  // The window is opaque: an alpha channel could let a compositor show through it.
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  if (o.hidden) flags |= SDL_WINDOW_HIDDEN;
  // Multisampling only when asked for (the shader smooths stroke edges); where the display
  // cannot, draw without.
  const int wanted = o.msaa > 1 ? o.msaa : 0;
  const int tries = wanted > 0 ? 2 : 1;
  for (int attempt = 0; attempt < tries; ++attempt) {
    const int samples = attempt == 0 ? wanted : 0;
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
    m_window = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                std::max(1, o.width), std::max(1, o.height), flags);
    if (!m_window) {
      if (samples > 0) continue;
      *error = std::string("cannot open a window: ") + SDL_GetError();
      return false;
    }
    m_context = SDL_GL_CreateContext(m_window);
    if (m_context) {
      m_windowSamples = samples;
      return true;
    }
    *error = std::string("cannot create an OpenGL ES 3.0 context: ") + SDL_GetError();
    SDL_DestroyWindow(m_window);
    m_window = nullptr;
  }
  return false;
}

void SdlPlatform::MatchDrawableToPixels(int width, int height) {
#ifdef __EMSCRIPTEN__
  // In the browser the page sizes the canvas, and SDL follows it.
  (void)width;
  (void)height;
  return;
#endif
  // On a high-density display the window is sized in points: ask again so the drawable gets
  // the pixels asked for.
  int pw = 0, ph = 0, ww = 0, wh = 0;
  SDL_GL_GetDrawableSize(m_window, &pw, &ph);
  SDL_GetWindowSize(m_window, &ww, &wh);
  if (pw > 0 && pw != ww) {
    float scale = float(pw) / float(ww);
    SDL_SetWindowSize(m_window, int(float(width) / scale + 0.5f),
                      int(float(height) / scale + 0.5f));
  }
}

bool SdlPlatform::CreateRenderer(const SdlOptions& o, std::string* error) {
  auto gl = std::make_unique<GlRenderer>();
  std::string glError;
  if (!gl->Init(&glError)) {
    *error = "OpenGL ES 3.0 does not work here: " + glError;
    return false;
  }
  // Pictures are drawn as the screen is: multisampled when asked, else with smoothed edges.
  gl->setTargetSamples(o.msaa);
  gl->edgeSmoothing = o.msaa <= 1;
  gl->copyBackdrop = o.copyBackdrop;
  SDL_Window* win = m_window;
  gl->swap = [win] { SDL_GL_SwapWindow(win); };
  gl->afterScene = [this] {
    glOverlay().Draw(glRenderer(), sdlDevice().width, sdlDevice().height);
  };
  m_pendingRenderer = std::move(gl);
  return true;
}

void SdlPlatform::OpenAudio(bool wanted) {
  if (wanted) {
    std::string audioError;
    audio = SdlAudio::Open(&audioError);
    if (audio)
      m_audioDriver = SdlAudio::DriverName();
    else
      Log::Warning("No audio device (%s); sound is mixed and dropped", audioError.c_str());
  }
  // Without a device the clips still advance with the frame clock.
  if (!audio) audio = std::make_unique<HeadlessAudio>();
}

void SdlPlatform::UpdateSize(bool notify) {
  int pw = 0, ph = 0, ww = 0, wh = 0;
  SDL_GL_GetDrawableSize(m_window, &pw, &ph);
  SDL_GetWindowSize(m_window, &ww, &wh);
  SdlDevice& d = sdlDevice();
  bool changed = pw != d.width || ph != d.height;
  d.width = pw;
  d.height = ph;
  glRenderer().screenWidth = pw;
  glRenderer().screenHeight = ph;
  sdlInput().SetScale(pw, ph, ww, wh);
  if (changed && notify && m_engine) m_engine->ScreenResized();
}

void SdlPlatform::ResizeWindow(int pixelWidth, int pixelHeight) {
  if (!m_window || pixelWidth <= 0 || pixelHeight <= 0) return;
  int pw = 0, ph = 0, ww = 0, wh = 0;
  SDL_GL_GetDrawableSize(m_window, &pw, &ph);
  SDL_GetWindowSize(m_window, &ww, &wh);
  float scale = ww > 0 && pw > 0 ? float(pw) / float(ww) : 1;
  SDL_SetWindowSize(m_window, int(float(pixelWidth) / scale + 0.5f),
                    int(float(pixelHeight) / scale + 0.5f));
  // Drivers differ in whether the size event follows; the event finds nothing new if it does.
  UpdateSize(true);
}

void SdlPlatform::PollEvents() {
  sdlInput().BeginFrame();
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        m_quit = true;
        break;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_SIZE_CHANGED:
          case SDL_WINDOWEVENT_RESIZED:
            UpdateSize(true);
            Graphics::RequestRedraw();
            break;
          case SDL_WINDOWEVENT_EXPOSED:
          case SDL_WINDOWEVENT_SHOWN:
            Graphics::RequestRedraw();
            break;
          case SDL_WINDOWEVENT_FOCUS_GAINED:
            if (m_engine) m_engine->ApplicationFocus(true);
            break;
          case SDL_WINDOWEVENT_FOCUS_LOST:
            if (m_engine) m_engine->ApplicationFocus(false);
            break;
          case SDL_WINDOWEVENT_MINIMIZED:
            sdlDevice().minimised = true;
            break;
          case SDL_WINDOWEVENT_RESTORED:
            sdlDevice().minimised = false;
            Graphics::RequestRedraw();
            break;
          default:
            break;
        }
        break;
      case SDL_APP_DIDENTERFOREGROUND:
        if (m_engine) m_engine->ApplicationFocus(true);
        break;
      case SDL_APP_WILLENTERBACKGROUND:
        if (m_engine) m_engine->ApplicationFocus(false);
        break;
      default:
        sdlInput().HandleEvent(e);
        break;
    }
  }
}

GlRenderer& SdlPlatform::glRenderer() {
  return static_cast<GlRenderer&>(*renderer);
}
GlDebugOverlay& SdlPlatform::glOverlay() {
  return static_cast<GlDebugOverlay&>(*overlay);
}
SdlPointerInput& SdlPlatform::sdlInput() {
  return static_cast<SdlPointerInput&>(*input);
}
SdlDevice& SdlPlatform::sdlDevice() {
  return static_cast<SdlDevice&>(*device);
}

}  // namespace tl
