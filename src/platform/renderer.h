#pragma once

#include <span>

#include "platform/material.h"
#include "platform/math.h"
#include "platform/mesh.h"
#include "platform/texture.h"

namespace tl {

// One mesh submitted for drawing in the current frame. The mesh and material must stay alive
// and unchanged until the frame is drawn.
struct DrawCommand {
  const Mesh* mesh = nullptr;
  Mat4 matrix;
  const Material* material = nullptr;
  int layer = 0;
  float sortZ = 0;     // world z of the mesh's centre: larger is farther
  uint32_t order = 0;  // submission order, to keep equal depths stable
};

// What a camera renders: its projection, clear and target (none: the screen).
struct RenderView {
  Mat4 viewProjection;
  Rgba clearColor = Rgba::clear();
  bool clear = true;
  Texture* target = nullptr;
  int width = 0, height = 0;
};

// The drawing backend: OpenGL ES 3 in the app, a recorder in tests.
class Renderer {
 public:
  virtual ~Renderer() = default;
  // Draws the commands (already culled and sorted far to near) into the view's target.
  virtual void RenderView(const RenderView& view, std::span<const DrawCommand* const> draws) = 0;
  // Copies the target's pixels into its texture's pixel array (rows from the top).
  virtual bool ReadPixels(Texture& target) = 0;
  // Shows the finished frame.
  virtual void Present() {}
  // The next frame must be drawn even if it is unchanged (a picture of it was asked for).
  virtual bool WantsNextFrame() const { return false; }
};

}  // namespace tl
