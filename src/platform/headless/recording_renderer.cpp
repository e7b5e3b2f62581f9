/*
 * Copies each view and its draws into a list that Present rewinds without emptying, so a new frame
 * overwrites the old records and reuses their storage.
 */
#include "platform/headless/recording_renderer.h"

namespace tl {

void RecordingRenderer::RenderView(const tl::RenderView& view,
                                   std::span<const DrawCommand* const> draws) {
  if (m_count == m_views.size()) m_views.emplace_back();
  View& v = m_views[m_count++];
  v.view = view;
  v.draws.clear();
  for (const DrawCommand* c : draws)
    v.draws.push_back({c->mesh, c->matrix, c->material, c->layer, c->mesh->vertexCount()});
  ++totalViews;
  if (view.target && view.clear) {
    // Keeps read-back meaningful: a cleared target reads as its clear colour.
    auto& px = view.target->pixels();
    for (size_t i = 0; i + 3 < px.size(); i += 4) {
      // The cast drops the fraction, so 0.5 becomes 127; components must lie between 0 and 1.
      px[i] = uint8_t(view.clearColor.r * 255);
      px[i + 1] = uint8_t(view.clearColor.g * 255);
      px[i + 2] = uint8_t(view.clearColor.b * 255);
      px[i + 3] = uint8_t(view.clearColor.a * 255);
    }
  }
}

bool RecordingRenderer::ReadPixels(Texture& target) {
  target.MarkChanged();
  return true;
}

void RecordingRenderer::Present() {
  m_lastFrameCount = m_count;
  m_count = 0;
  ++presents;
}

}  // namespace tl
