#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/debug_overlay.h"
#include "platform/device.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/material.h"
#include "platform/mesh.h"
#include "platform/platform.h"

struct SDL_Window;
union SDL_Event;

namespace tl {

class AudioSystem;
class GlRenderer;
class ResourceStore;
class Scene;
class TextFont;

struct SdlOptions {
  int width = 1080, height = 1920;  // pixels (a phone held upright)
  bool fullscreen = false;
  // SDL's window-less driver with a real GL context (headless runs); must be chosen before SDL
  // starts, so Start sets it.
  bool offscreen = false;
  bool vsync = true;
  bool audio = true;
  bool hidden = false;  // a window that is never shown (tests)
  std::string title = "Traceling";
  std::string assetsRoot;  // empty: the default root beside the executable
  const char* argv0 = nullptr;
};

// One pointer or key event in the window's own terms: the mouse in window coordinates from the
// top left, a finger as a share (0..1) of the window from the top left.
struct PointerEvent {
  enum class Kind { MouseMove, MouseDown, MouseUp, FingerDown, FingerMove, FingerUp, KeyUp };
  Kind kind = Kind::MouseMove;
  float x = 0, y = 0;
  int64_t finger = 0;
  Key key = Key::Escape;
};

// Mouse, first finger and keys of the current frame, from SDL's events. Positions are pixels
// from the bottom left of the drawable area.
class SdlPointerInput : public PointerInput {
 public:
  // Called before the frame's events: what was pressed or released last frame settles.
  void BeginFrame();
  // Picks the events that matter (left button, first finger, known keys) and applies them.
  void HandleEvent(const SDL_Event& e);
  void Apply(const PointerEvent& e);
  // Pixel size of the drawable and size of the window in SDL's coordinates (points).
  void SetScale(int pixelWidth, int pixelHeight, int windowWidth, int windowHeight);

  int touchCount() const override { return m_touchActive ? 1 : 0; }
  Touch GetTouch(int index) const override;
  bool mousePresent() const override { return m_mousePresent; }
  bool GetMouseButton(int button) const override { return button == 0 && m_held; }
  bool GetMouseButtonDown(int button) const override { return button == 0 && m_down; }
  bool GetMouseButtonUp(int button) const override { return button == 0 && m_up; }
  Vec2 mousePosition() const override { return m_mouse; }
  bool GetKeyUp(Key key) const override { return (m_keysUp >> int(key)) & 1u; }

 private:
  Vec2 FromWindow(float x, float y) const;

  bool m_mousePresent = true;
  Vec2 m_mouse;
  bool m_held = false, m_down = false, m_up = false, m_upPending = false;
  bool m_touchActive = false, m_touchEndPending = false;
  int64_t m_fingerId = 0;
  Touch m_touch;
  uint32_t m_keysUp = 0;
  int m_pixelW = 1, m_pixelH = 1, m_windowW = 1, m_windowH = 1;
};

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

  int width = 0, height = 0;
  SDL_Window* window = nullptr;
  bool minimised = false;
};

// The frame-rate and locale overlays, drawn with the text font over the finished scene.
class GlDebugOverlay : public DebugOverlay {
 public:
  GlDebugOverlay();
  ~GlDebugOverlay() override;
  // Loads "Fonts/Andika-Regular"; without it labels draw nothing.
  bool LoadFont(ResourceStore& store, std::string* error);
  void BeginFrame() override;
  void Label(const RectF& rect, std::string_view text, int fontSize, Rgba color,
             TextAnchor anchor) override;
  void Draw(GlRenderer& renderer, int width, int height);

  TextFont* font() { return m_font.get(); }
  const Mesh& mesh() const { return m_mesh; }

 private:
  std::unique_ptr<TextFont> m_font;
  Mesh m_mesh;
  Material m_material{"text"};
};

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
  // The engine that hears about resizes and focus changes.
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
  void UpdateSize(bool notify);
  void Shutdown();

  SDL_Window* m_window = nullptr;
  void* m_context = nullptr;
  Engine* m_engine = nullptr;
  bool m_started = false, m_quit = false, m_vsyncPaces = false;
  int m_windowSamples = 0;
  std::string m_videoDriver, m_audioDriver;
};

// Drives the frame loop on the SDL platform with the real time between frames, or a fixed dt
// for scripted runs, and keeps frame statistics.
class SdlRunner {
 public:
  struct FrameTiming {
    double cpu = 0;    // frame work on this thread, without the GPU wait and the swap
    double gpu = 0;    // waiting for the GPU to finish (when measured)
    double swap = 0;   // showing the frame
    double total = 0;  // start to start of the next frame
  };

  SdlRunner(SdlPlatform& platform, Scene& scene);
  ~SdlRunner();
  void Frame();

  // When > 0 the clock steps by this instead of the real time, and frames are not paced.
  float fixedDt = 0;
  const FrameTiming& lastFrame() const { return m_last; }
  Engine& engine() { return m_engine; }

 private:
  SdlPlatform& m_platform;
  Engine m_engine;
  uint64_t m_lastStart = 0;
  FrameTiming m_last;
};

}  // namespace tl
