/*
 * Passes a stroke's work on to its stroke layers, which sit at the same indices as the glyph's
 * layer records, and answers progress questions for this stroke or, through the glyph, for the
 * whole glyph. Setup links the glyph and creates the layers, and Clear undoes both. Outside that
 * span lookups find no layer, and the queries fall back to fixed answers.
 */
#include "render/stroke.h"

#include "render/letter.h"
#include "render/stroke_layer.h"

namespace tl {

Stroke::Stroke() = default;
Stroke::Stroke(StrokePath&& path) : StrokePath(std::move(path)) {}
Stroke::~Stroke() = default;

// ---- Layers ----

Letter* Stroke::letter() const {
  return m_Letter.get();
}

Node* Stroke::node() const {
  const Letter* l = m_Letter.get();
  return l ? l->node() : nullptr;
}

SoundPlayer* Stroke::soundPlayer() const {
  const Letter* l = m_Letter.get();
  return l ? l->m_soundPlayer : nullptr;
}

void Stroke::Setup(Letter* letter, float segmentLength, float zOffset) {
  m_Letter = letter;
  const size_t count = letter ? letter->m_Layers.size() : 0;
  // A glyph activated again sets its strokes up again: the layers are reused, not added twice.
  m_Layers.resize(count);
  // Resizing dropped surplus layers and left new slots null, to be filled here. Reused layers are
  // reset by their own Setup, so animation progress starts over.
  for (size_t i = 0; i < count; ++i) {
    if (!m_Layers[i]) m_Layers[i] = std::make_unique<StrokeLayer>();
    m_Layers[i]->Setup(this, &letter->m_Layers[i], segmentLength, zOffset);
  }
}

void Stroke::Restart() {
  ResetPen();
  // Resetting a layer also resets its LayerInfo, which belongs to the glyph and is shared with the
  // other strokes. Recorded samples stay.
  for (auto& layer : m_Layers) layer->Reset();
}

void Stroke::Clear() {
  m_drawingRecord.clear();
  // Clearing hands each layer's mesh pieces to the frame pool for reuse; destroying the layers
  // alone would free them.
  for (auto& layer : m_Layers) layer->Clear();
  m_Layers.clear();
  ResetPen();
  m_Letter.reset();
}

bool Stroke::Advance(int layer, float& dt, const TouchInfo& touch) {
  StrokeLayer* l = GetLayerStroke(layer);
  // A missing layer uses no time: dt stays as it was, and the glyph moves on while some is left,
  // so 0.016 gives true and 0 gives false.
  return l ? l->Advance(dt, node(), touch) : dt > 0;
}

void Stroke::Draw(int layer, float dt) {
  if (StrokeLayer* l = GetLayerStroke(layer)) l->Draw(node(), dt);
}

int Stroke::GetLayerIndex(const StrokeLayer* layer) const {
  for (size_t i = 0; i < m_Layers.size(); ++i)
    if (m_Layers[i].get() == layer) return int(i);
  return -1;
}

StrokeLayer* Stroke::GetLayerStroke(int layer) const {
  return layer >= 0 && size_t(layer) < m_Layers.size() ? m_Layers[size_t(layer)].get() : nullptr;
}

StrokeLayer* Stroke::GetLayerStroke(LayerInfo::DrawType type) const {
  for (const auto& l : m_Layers)
    if (l->m_layerInfo && l->m_layerInfo->m_drawType == type) return l.get();
  return nullptr;
}

StrokeLayer* Stroke::GetPrevLayerStroke(const StrokeLayer* layer) const {
  const int i = GetLayerIndex(layer);
  return i > 0 ? m_Layers[size_t(i - 1)].get() : nullptr;
}

StrokeLayer* Stroke::GetNextLayerStroke(const StrokeLayer* layer) const {
  const int i = GetLayerIndex(layer);
  // An unknown layer has index -1, and without the lower check -1 + 1 would pick layer 0.
  return i >= 0 && size_t(i + 1) < m_Layers.size() ? m_Layers[size_t(i + 1)].get() : nullptr;
}

bool Stroke::StrokeAnimationStarted(int layer, bool forward) const {
  const StrokeLayer* l = GetLayerStroke(layer);
  return l && l->AnimationStarted(forward);
}

bool Stroke::StrokeAnimationFinished(int layer, bool forward) const {
  const StrokeLayer* l = GetLayerStroke(layer);
  return !l || l->AnimationFinished(forward);
}

bool Stroke::StrokeAnimationAdvancing(int layer) const {
  const StrokeLayer* l = GetLayerStroke(layer);
  return l && l->advancing() && !l->AnimationFinished(true);
}

bool Stroke::LetterAnimationStarted(int layer, bool forward) const {
  const Letter* l = m_Letter.get();
  return l && l->AnimationStarted(layer, forward);
}

bool Stroke::LetterAnimationFinished(int layer, bool forward) const {
  const Letter* l = m_Letter.get();
  // Without a glyph this reports finished, though LetterAnimationStarted reports not started.
  return !l || l->AnimationFinished(layer, forward);
}

bool Stroke::FirstOne() const {
  const Letter* l = m_Letter.get();
  return l && l->FirstStroke(this, true);
}

bool Stroke::LastOne() const {
  const Letter* l = m_Letter.get();
  return l && l->LastStroke(this, true);
}

}  // namespace tl
