#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/picture_batch.h"
#include "platform/renderer.h"
#include "platform/sdl/gl_backdrop_cache.h"

namespace tl {

// The OpenGL ES 3.0 backend. Meshes and textures are uploaded when their version changes and
// kept in their gpu slot; a render target gets a framebuffer of its own, and what is drawn
// into it reaches later draws that sample the texture through ReadPixels. The framebuffer holds
// premultiplied colour; textures in memory are straight RGBA, so uploads premultiply and
// read-backs divide it out again. Needs a current GL ES 3 context for its whole life.
class GlRenderer : public Renderer {
 public:
  struct FrameStats {
    int views = 0;
    int drawCalls = 0;
    int meshUploads = 0;
    int textureUploads = 0;
  };

  GlRenderer();
  ~GlRenderer() override;

  // Compiles the default shader (the others when first drawn, the rest after the first frame
  // is shown); false with the reason when the context cannot run it.
  bool Init(std::string* error);

  void RenderView(const tl::RenderView& view, std::span<const DrawCommand* const> draws) override;
  bool ReadPixels(Texture& target) override;
  // Draws what runs after the scene (the overlay), copies the screen when asked, then swaps.
  void Present() override;
  bool WantsNextFrame() const override { return captureNextFrame != nullptr; }

  // Draws one mesh straight onto the screen, on top of what is there, with a projection of
  // screen pixels (origin top left, y downwards): the overlay's text.
  void DrawScreenPixels(const Mesh& mesh, const Material& material, int width, int height);

  // Copies the screen (the frame being finished) into the texture, rows from the top.
  bool ReadScreen(Texture& out, int width, int height);

  // Set by the platform: drawn after the scene, before the frame is shown.
  std::function<void()> afterScene;
  // Set by the platform: shows the frame (swaps the window's buffers).
  std::function<void()> swap;
  // When set, the next Present copies the finished frame into this texture first.
  Texture* captureNextFrame = nullptr;
  int screenWidth = 0, screenHeight = 0;
  // Waits for the GPU before the swap and measures the wait (frame statistics only; it stalls
  // the pipeline).
  bool measureGpu = false;
  double lastGpuWaitSeconds = 0;
  double lastSwapSeconds = 0;

  const FrameStats& lastFrame() const { return m_lastFrame; }
  const std::string& rendererName() const { return m_rendererName; }
  // Samples per pixel of off-screen render targets (1: none), for targets made from now on;
  // clamped to what the context offers.
  int targetSamples() const { return m_targetSamples; }
  void setTargetSamples(int samples);
  // Strokes fade out over their last pixel in the shader, so their edges are smooth without
  // multisampling. Set before drawing; applies to transparent materials.
  bool edgeSmoothing = true;
  // The screen's unchanged opaque backdrop is blitted back from a copy (GlBackdropCache)
  // instead of drawn. Off by default: the frame holds its pace without it, and the copy is a
  // screen-sized buffer. Set before drawing.
  bool copyBackdrop = false;

 private:
  struct Program;
  // The program of a shader name, built on first use; the default one for a name that is
  // unknown or cannot be built.
  Program* ProgramFor(const std::string& shader);
  // Compiles and links one program (kept even when it fails, so it is tried once).
  Program* Build(const char* name, const char* body, std::string* error);
  void BuildRemainingPrograms();
  void Draw(const DrawCommand& c, const Mat4& viewProjection);
  // Binds the texture a mesh is drawn with under mvp, uploaded if it changed, with its
  // mipmaps from the first draw that shows it smaller than its size.
  void BindTexture(const Texture* texture, const Mesh& mesh, const Mat4& mvp);
  // The mesh under mvp shows the texture smaller than its size in the view being drawn.
  bool NeedsLevels(const Texture& texture, const Mesh& mesh, const Mat4& mvp) const;
  // Uploads the pixels, and their mipmaps when asked for, into the bound texture.
  void UploadLevels(const Texture& texture, bool mipmaps);
  // The bound texture, uploaded with level 0 alone, gets the levels below.
  void AddLevels(const Texture& texture);
  void UploadChain(const Texture& texture, const TextureLevelChain& levels);
  // The upload of `levels` levels is done: the texture is current and its pixels may go.
  void Uploaded(const Texture& texture, int levels);
  // Decodes the pictures the draws show whose files are still compressed, several at once,
  // and uploads them (nothing for one picture: it is decoded where it is bound).
  void UploadWaitingPictures(const Mat4& viewProjection, std::span<const DrawCommand* const> draws);
  // The texture can be bound: it has pixels to upload, or its upload is current.
  static bool Uploadable(const Texture& texture);
  // Forgets an upload made under a renderer that has gone.
  static void DropStale(const Texture& texture);
  void UploadMesh(const Mesh& mesh);
  // Waits until the frame before the one just shown is drawn, then marks this one (not in the
  // browser, which paces frames itself).
  void WaitForFrameBefore();
  // Draws the screen view's clear and leading opaque draws, or copies them from the frame
  // before; returns how many draws that took care of.
  size_t DrawBackdrop(const tl::RenderView& view, std::span<const DrawCommand* const> draws, int w,
                      int h);

  std::vector<std::unique_ptr<Program>> m_programs;
  Program* m_fallback = nullptr;
  unsigned m_vertexShader = 0;    // every program's, kept to link those built later
  bool m_remainingBuilt = false;  // every known shader has been built (or tried)
  unsigned m_white = 0;
  // Rows flipped and premultiplied for an upload, or read back; between frames it holds at
  // most kStagingKept bytes.
  static constexpr size_t kStagingKept = 256 * 256 * 4;
  std::vector<uint8_t> m_staging;
  PictureBatch m_batch;  // empty between uploads
  // The pixel size of the view being drawn, which mipmaps are chosen for.
  int m_viewWidth = 0, m_viewHeight = 0;
  FrameStats m_frame, m_lastFrame;
  bool m_screenDrawn = false;
  GlBackdropCache m_backdrop;
  // The screen is multisampled: blits cannot write into it, so there is no backdrop copy.
  bool m_screenMultisampled = false;
  bool m_backdropDone = false;  // this frame's backdrop is drawn (one view a frame has one)
  int m_targetSamples = 1;
  int m_maxSamples = 1;
  std::string m_rendererName;
  // The GLsync marking the end of the frame last shown; none before the first (and always
  // none in the browser, which waits for its own frames).
  [[maybe_unused]] void* m_frameFence = nullptr;
  // How long a frame is waited for at most: a driver that never signals costs a slow frame,
  // not a hang.
  static constexpr uint64_t kFrameWaitNs = 500'000'000;
};

}  // namespace tl
