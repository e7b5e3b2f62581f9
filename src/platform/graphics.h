#pragma once

#include <vector>

#include "platform/math.h"
#include "platform/renderer.h"

namespace tl {

class Camera;

// Drawn over every camera's picture in screen pixels, in order (the UI canvases). A layer
// registers while it is shown and stays alive until it removes itself.
class ScreenLayer {
 public:
  virtual ~ScreenLayer() = default;
  // Brings the layer up to date before the frame is compared with the last one.
  virtual void PrepareScreenLayer() {}
  virtual void DrawScreenLayer(Renderer& renderer, int width, int height) = 0;
  // Changes whenever what the layer would draw changes.
  virtual uint64_t screenLayerSignature() const = 0;
  virtual int screenLayerOrder() const { return 0; }
};

// Meshes submitted during Update are drawn at the end of that frame, by every screen camera
// whose culling takes their layer, and then forgotten.
class Graphics {
 public:
  static void DrawMesh(const Mesh* mesh, const Mat4& matrix, const Material* material, int layer);
  static const std::vector<DrawCommand>& submissions();
  // Draws one camera: the frame's submissions and the active picture renderers in its layers,
  // far to near.
  static void RenderCamera(const Camera& camera);
  // Draws only the submissions from index `first` on (and no pictures), then forgets them:
  // how a picture of one object is made in the middle of a frame.
  static void RenderSubmissionsSince(const Camera& camera, size_t first);
  // The end of the frame: every screen camera by depth, present, then forget the submissions.
  static void RenderFrame();
  static void ClearSubmissions();
  static void AddScreenLayer(ScreenLayer* layer);
  static void RemoveScreenLayer(ScreenLayer* layer);
  // A frame identical to the last one drawn (same cameras, meshes at the same versions,
  // matrices, materials, pictures and overlay texts) is not drawn again, so a screen waiting
  // for a finger costs next to nothing. The window's own events ask for a redraw.
  static void SetRedrawOnlyOnChange(bool on);
  static void RequestRedraw();
  // Whether the last RenderFrame drew (false when it was skipped as unchanged).
  static bool lastFrameDrawn();
};

}  // namespace tl
