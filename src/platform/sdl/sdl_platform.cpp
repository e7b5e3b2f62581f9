#include "platform/sdl/sdl_platform.h"

#include <SDL.h>
#include <dlfcn.h>
#include <link.h>
#include <sys/utsname.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/analytics.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/headless/headless_audio.h"
#include "platform/locale.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/resource_store.h"
#include "platform/sdl/gl_renderer.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/text_font.h"
#include "platform/time.h"
#include "platform/ui/canvas_hit_test.h"

namespace tl {

// ---- Pointer input ----

void SdlPointerInput::SetScale(int pixelWidth, int pixelHeight, int windowWidth, int windowHeight) {
  m_pixelW = std::max(1, pixelWidth);
  m_pixelH = std::max(1, pixelHeight);
  m_windowW = std::max(1, windowWidth);
  m_windowH = std::max(1, windowHeight);
}

Vec2 SdlPointerInput::FromWindow(float x, float y) const {
  float sx = float(m_pixelW) / float(m_windowW), sy = float(m_pixelH) / float(m_windowH);
  return {x * sx, float(m_pixelH) - y * sy};
}

void SdlPointerInput::BeginFrame() {
  m_down = false;
  m_up = false;
  m_keysUp = 0;
  // A press and release inside one frame are seen as a press, then a release next frame.
  if (m_upPending) {
    m_upPending = false;
    m_held = false;
    m_up = true;
  }
  if (m_touchActive) {
    if (m_touch.phase == TouchPhase::Ended || m_touch.phase == TouchPhase::Canceled) {
      m_touchActive = false;
    } else if (m_touchEndPending) {
      m_touchEndPending = false;
      m_touch.phase = TouchPhase::Ended;
    } else {
      m_touch.phase = TouchPhase::Stationary;
    }
  }
}

Touch SdlPointerInput::GetTouch(int index) const {
  return index == 0 && m_touchActive ? m_touch : Touch{};
}

void SdlPointerInput::HandleEvent(const SDL_Event& e) {
  using K = PointerEvent::Kind;
  PointerEvent p;
  switch (e.type) {
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) return;  // the finger is handled as a touch
      p = {K::MouseMove, float(e.motion.x), float(e.motion.y)};
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
      p = {e.type == SDL_MOUSEBUTTONDOWN ? K::MouseDown : K::MouseUp, float(e.button.x),
           float(e.button.y)};
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return;
      p = {e.type == SDL_FINGERDOWN ? K::FingerDown
           : e.type == SDL_FINGERUP ? K::FingerUp
                                    : K::FingerMove,
           e.tfinger.x, e.tfinger.y, int64_t(e.tfinger.fingerId)};
      break;
    case SDL_KEYUP: {
      if (e.key.repeat) return;
      SDL_Keycode k = e.key.keysym.sym;
      p.kind = K::KeyUp;
      if (k == SDLK_ESCAPE || k == SDLK_AC_BACK)
        p.key = Key::Escape;
      else if (k == SDLK_SPACE)
        p.key = Key::Space;
      else if (k == SDLK_RETURN || k == SDLK_KP_ENTER)
        p.key = Key::Return;
      else if (k == SDLK_BACKSPACE)
        p.key = Key::Backspace;
      else
        return;
      break;
    }
    default:
      return;
  }
  Apply(p);
}

void SdlPointerInput::Apply(const PointerEvent& e) {
  using K = PointerEvent::Kind;
  const Vec2 finger{e.x * float(m_pixelW), (1 - e.y) * float(m_pixelH)};
  switch (e.kind) {
    case K::MouseMove:
      m_mouse = FromWindow(e.x, e.y);
      break;
    case K::MouseDown:
      m_mouse = FromWindow(e.x, e.y);
      m_held = true;
      m_down = true;
      m_upPending = false;
      break;
    case K::MouseUp:
      if (!m_held) break;
      m_mouse = FromWindow(e.x, e.y);
      if (m_down) {
        m_upPending = true;
      } else {
        m_held = false;
        m_up = true;
      }
      break;
    case K::FingerDown:
      if (m_touchActive) break;  // only the first finger counts
      m_touchActive = true;
      m_touchEndPending = false;
      m_fingerId = e.finger;
      m_touch.fingerId = 0;
      m_touch.phase = TouchPhase::Began;
      m_touch.position = finger;
      break;
    case K::FingerMove:
      if (!m_touchActive || e.finger != m_fingerId) break;
      m_touch.position = finger;
      if (m_touch.phase == TouchPhase::Stationary) m_touch.phase = TouchPhase::Moved;
      break;
    case K::FingerUp:
      if (!m_touchActive || e.finger != m_fingerId) break;
      m_touch.position = finger;
      if (m_touch.phase == TouchPhase::Began)
        m_touchEndPending = true;
      else
        m_touch.phase = TouchPhase::Ended;
      break;
    case K::KeyUp:
      m_keysUp |= 1u << int(e.key);
      break;
  }
}

// ---- Device ----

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
  if (SDL_OpenURL(url.c_str()) != 0)
    Log::Warning("Cannot open %s: %s", url.c_str(), SDL_GetError());
}

void SdlDevice::MoveTaskToBack() {
  if (!window) return;
  SDL_MinimizeWindow(window);
}

namespace {

class SdlLocale : public Locale {
 public:
  std::string LanguageCode() override { return Query(false); }
  std::string RegionCode() override { return Query(true); }

 private:
  static std::string Query(bool region) {
    std::string out;
    if (SDL_Locale* list = SDL_GetPreferredLocales()) {
      if (list[0].language) {
        if (!region)
          out = list[0].language;
        else if (list[0].country)
          out = list[0].country;
      }
      SDL_free(list);
    }
    if (out.empty() && !region) out = "en";
    return out;
  }
};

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

// ---- Overlay ----

GlDebugOverlay::GlDebugOverlay() {
  m_mesh.Reserve(512, 768);
  m_material.transparent = true;
}

GlDebugOverlay::~GlDebugOverlay() = default;

bool GlDebugOverlay::LoadFont(ResourceStore& store, std::string* error) {
  m_font = TextFont::LoadResource(store, "Fonts/Andika-Regular", error);
  if (!m_font) return false;
  m_material.texture = m_font->atlas();
  return true;
}

void GlDebugOverlay::BeginFrame() {
  m_mesh.Clear();
  ResetHash();
}

void GlDebugOverlay::Label(const RectF& rect, std::string_view text, int fontSize, Rgba color,
                           TextAnchor anchor) {
  if (!m_font || fontSize <= 0) return;
  HashLabel(rect, text, fontSize, color, anchor);
  TextStyle style;
  style.fontSize = fontSize;
  style.color = color;
  style.anchor = anchor;
  style.richText = false;
  AppendText(m_mesh, *m_font, rect, text, style);
}

void GlDebugOverlay::Draw(GlRenderer& renderer, int width, int height) {
  if (m_mesh.indices.empty()) return;
  renderer.DrawScreenPixels(m_mesh, m_material, width, height);
}

// ---- Platform ----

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
  // GL objects go while their context is current.
  overlay.reset();
  renderer.reset();
  if (m_context) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(m_context));
  m_context = nullptr;
  if (m_window) SDL_DestroyWindow(m_window);
  m_window = nullptr;
  if (m_started) SDL_Quit();
  m_started = false;
}

bool SdlPlatform::Start(const SdlOptions& o, std::string* error) {
  auto fail = [&](std::string message) {
    if (error) *error = std::move(message);
    Shutdown();
    return false;
  };
  if (o.offscreen) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // No speakers either: a device that consumes in real time and plays nothing.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
  }
  SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
  // The finger is read as a touch; SDL need not make it a mouse as well (we skip those anyway).
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
    return fail(std::string("cannot start the display (") + SDL_GetError() +
                "); without a display, run with --offscreen");
  m_started = true;
  m_videoDriver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  // With no display SDL falls back to its window-less drivers; a window was asked for, so
  // say so instead of running where nobody can see it.
  const char* chosen = std::getenv("SDL_VIDEODRIVER");
  if (!o.offscreen && !(chosen && *chosen) &&
      (m_videoDriver == "offscreen" || m_videoDriver == "dummy"))
    return fail(
        "no display to open a window on (set DISPLAY or WAYLAND_DISPLAY), or run with "
        "--offscreen to render without one");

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
  // Four samples a pixel keep stroke edges smooth; where the display cannot, draw without.
  for (int samples : {4, 0}) {
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
    m_window = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                std::max(1, o.width), std::max(1, o.height), flags);
    if (!m_window) {
      if (samples > 0) continue;
      return fail(std::string("cannot open a window: ") + SDL_GetError());
    }
    m_context = SDL_GL_CreateContext(m_window);
    if (m_context) {
      m_windowSamples = samples;
      break;
    }
    if (samples == 0)
      return fail(std::string("cannot create an OpenGL ES 3.0 context: ") + SDL_GetError());
    SDL_DestroyWindow(m_window);
    m_window = nullptr;
  }
  SDL_GL_MakeCurrent(m_window, static_cast<SDL_GLContext>(m_context));

  // On a high-density display the window is sized in points: ask again so the drawable gets
  // the pixels asked for.
  if (!o.fullscreen) {
    int pw = 0, ph = 0, ww = 0, wh = 0;
    SDL_GL_GetDrawableSize(m_window, &pw, &ph);
    SDL_GetWindowSize(m_window, &ww, &wh);
    if (pw > 0 && pw != ww) {
      float scale = float(pw) / float(ww);
      SDL_SetWindowSize(m_window, int(float(o.width) / scale + 0.5f),
                        int(float(o.height) / scale + 0.5f));
    }
  }

#ifdef __SANITIZE_ADDRESS__
  KeepDriversMapped();
#endif

  m_vsyncPaces = false;
  if (o.vsync)
    m_vsyncPaces = SDL_GL_SetSwapInterval(1) == 0 && m_videoDriver != "offscreen";
  else
    SDL_GL_SetSwapInterval(0);

  auto gl = std::make_unique<GlRenderer>();
  std::string glError;
  if (!gl->Init(&glError)) return fail("OpenGL ES 3.0 does not work here: " + glError);
  SDL_Window* win = m_window;
  gl->swap = [win] { SDL_GL_SwapWindow(win); };
  gl->afterScene = [this] {
    glOverlay().Draw(glRenderer(), sdlDevice().width, sdlDevice().height);
  };
  renderer = std::move(gl);

  std::string root =
      o.assetsRoot.empty() ? DirectoryResourceStore::DefaultRoot(o.argv0) : o.assetsRoot;
  resources = std::make_unique<DirectoryResourceStore>(root);
  files = std::make_unique<DirectoryFiles>(DirectoryFiles::FolderFromEnvironment(PrefPath()));
  // Events stay on the device, in the data folder.
  analytics =
      std::make_unique<JsonLinesAnalytics>(files->PersistentDataPath() + "/analytics.jsonl");
  random = std::make_unique<Random>(SDL_GetPerformanceCounter());
  locale = std::make_unique<SdlLocale>();
  auto dev = std::make_unique<SdlDevice>();
  dev->window = m_window;
  dev->SetVSyncCount(o.vsync ? 1 : 0);
  device = std::move(dev);
  input = std::make_unique<SdlPointerInput>();
  uiHitTest = std::make_unique<CanvasHitTest>();
  auto ov = std::make_unique<GlDebugOverlay>();
  std::string fontError;
  if (!ov->LoadFont(*resources, &fontError)) Log::Error("No overlay text: %s", fontError.c_str());
  overlay = std::move(ov);
  font = TextFont::LoadResource(*resources, "Fonts/Andika-Regular", &fontError);
  if (!font) Log::Error("No UI text: %s", fontError.c_str());
  UpdateSize(false);

  if (o.audio) {
    std::string audioError;
    audio = SdlAudio::Open(&audioError);
    if (audio)
      m_audioDriver = SdlAudio::DriverName();
    else
      Log::Warning("No audio device (%s); sound is mixed and dropped", audioError.c_str());
  }
  // Without a device the clips still advance with the frame clock.
  if (!audio) audio = std::make_unique<HeadlessAudio>();
  return true;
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

// ---- Runner ----

namespace {
double Seconds(uint64_t ticks) {
  return double(ticks) / double(SDL_GetPerformanceFrequency());
}
}  // namespace

SdlRunner::SdlRunner(SdlPlatform& platform, Scene& scene) : m_platform(platform), m_engine(scene) {
  Engine::Hooks hooks;
  hooks.pollEvents = [this] { m_platform.PollEvents(); };
  hooks.beginOverlay = [this] { m_platform.overlay->BeginFrame(); };
  hooks.render = [] { Graphics::RenderFrame(); };
  m_engine.SetHooks(std::move(hooks));
  m_platform.Attach(&m_engine);
  Graphics::SetRedrawOnlyOnChange(true);
}

SdlRunner::~SdlRunner() {
  Graphics::SetRedrawOnlyOnChange(false);
  m_platform.Attach(nullptr);
}

void SdlRunner::Frame() {
  const uint64_t start = SDL_GetPerformanceCounter();
  float dt = fixedDt > 0 ? fixedDt : m_lastStart ? float(Seconds(start - m_lastStart)) : 0.0f;
  if (!(fixedDt > 0) && m_lastStart == 0) dt = 1.0f / 60.0f;
  m_last.total = m_lastStart ? Seconds(start - m_lastStart) : 0;
  m_lastStart = start;

  m_engine.Frame(dt);
  if (AudioSystem* a = m_platform.audio.get()) a->Advance(Time::deltaTime());

  GlRenderer& gl = m_platform.glRenderer();
  const double work = Seconds(SDL_GetPerformanceCounter() - start);
  m_last.gpu = gl.measureGpu ? gl.lastGpuWaitSeconds : 0;
  m_last.swap = gl.lastSwapSeconds;
  m_last.cpu = std::max(0.0, work - m_last.gpu - gl.lastSwapSeconds);

  // Frame pacing: the device's target rate when set; otherwise vsync, or 60 frames a second
  // where vsync does not pace (the offscreen driver). Scripted runs go as fast as they can.
  if (fixedDt > 0) return;
  int target = m_platform.device->targetFrameRate();
  if (target <= 0 && m_platform.vsyncPaces() && m_platform.device->vSyncCount() > 0) return;
  if (target <= 0) target = 60;
  const double period = 1.0 / double(target);
  double elapsed = Seconds(SDL_GetPerformanceCounter() - start);
  if (elapsed < period)
    std::this_thread::sleep_for(std::chrono::duration<double>(period - elapsed));
}

}  // namespace tl
