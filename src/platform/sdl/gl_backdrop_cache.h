#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/renderer.h"

namespace tl {

// A copy of the screen after its opaque backdrop: the clear and the leading opaque draws of a
// view that clears the screen. While those draws are unchanged from one frame to the next the
// copy is blitted back in their place, so a full-screen picture is sampled once rather than
// every frame (on a software rasteriser that is most of a frame). Needs a current GL ES 3
// context for its whole life; the screen must be single-sampled (blits cannot write into a
// multisampled buffer).
class GlBackdropCache {
 public:
  GlBackdropCache() = default;
  ~GlBackdropCache();
  GlBackdropCache(const GlBackdropCache&) = delete;
  GlBackdropCache& operator=(const GlBackdropCache&) = delete;

  // How many leading draws of a screen view make its backdrop: opaque, untinted by material
  // parameters. 0 when the view does not clear (what it draws over is not its own).
  static size_t BackdropLength(const RenderView& view, std::span<const DrawCommand* const> draws);

  enum class Outcome {
    Restored,      // the copy held is these draws' pixels: it is on the screen, skip them
    Draw,          // draw them (they changed since the last frame: not worth a copy yet)
    DrawAndStore,  // draw them, then Store: they are the same as the last frame's
  };
  // Called once a frame for the screen view's backdrop (BackdropLength draws), in a w x h
  // view.
  Outcome Begin(const RenderView& view, std::span<const DrawCommand* const> backdrop, int w,
                int h);
  // After drawing the backdrop onto the screen: keeps a copy of it for the next frames.
  void Store();
  // Forgets the copy and frees its buffer.
  void Clear();

 private:
  // What a backdrop draw depends on; equal entries draw equal pixels.
  struct Entry {
    const Mesh* mesh;
    uint64_t meshVersion;
    const Material* material;
    size_t shader;  // the hash of its name
    const Texture* texture;
    uint64_t textureVersion;
    bool repeat;
    Rgba color;
    Mat4 matrix;
    bool operator==(const Entry& o) const;
  };
  // The whole of what a backdrop's pixels depend on.
  struct Key {
    std::vector<Entry> entries;
    Mat4 viewProjection;
    Rgba clear;
    int width = 0, height = 0;
    bool operator==(const Key& o) const;
  };
  void Describe(const RenderView& view, std::span<const DrawCommand* const> backdrop, int w,
                int h);
  bool Allocate(int w, int h);

  // This frame's backdrop and the last frame's; the vectors are reused, so a steady frame
  // allocates nothing.
  Key m_current, m_previous;
  Key m_held;           // the backdrop whose pixels m_framebuffer holds, when m_holding
  bool m_holding = false;
  bool m_unavailable = false;  // no copy could be made: stop trying
  unsigned m_framebuffer = 0, m_colorBuffer = 0;
  int m_width = 0, m_height = 0;  // of m_colorBuffer; 0 while none is allocated
};

}  // namespace tl
