#pragma once

#include <vector>

#include "platform/renderer.h"

namespace tl {

// Records every view rendered and what was drawn into it, for tests. Storage is reused from
// frame to frame, so a steady frame allocates nothing here either.
class RecordingRenderer : public Renderer {
 public:
  struct Draw {
    const Mesh* mesh;
    Mat4 matrix;
    const Material* material;
    int layer;
    int vertexCount;
  };
  struct View {
    tl::RenderView view;
    std::vector<Draw> draws;
  };

  void RenderView(const tl::RenderView& view, std::span<const DrawCommand* const> draws) override;
  // Fills the target with its clear colour: the recorder does not rasterize.
  bool ReadPixels(Texture& target) override;
  void Present() override;

  // Views rendered since the last Present, and in total.
  size_t viewCount() const { return m_count; }
  const View& view(size_t i) const { return m_views[i]; }
  // Views of the last presented frame.
  size_t lastFrameViewCount() const { return m_lastFrameCount; }
  int totalViews = 0;
  int presents = 0;

 private:
  std::vector<View> m_views;
  size_t m_count = 0;
  size_t m_lastFrameCount = 0;
};

}  // namespace tl
