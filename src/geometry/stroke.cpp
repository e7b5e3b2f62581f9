/*
 * Holds a stroke as a chain of curves and links it to the drawing layers of its letter. Curves are
 * appended one after another, and the overloads without a start point continue from where the last
 * curve ended. Setup must run before the layers can advance or draw: it makes one StrokeLayer for
 * each layer of the letter, matched by index. Samples of the tracing collect in m_drawingRecord
 * beside this. Queries about layers or the letter have fixed answers when these are absent, so
 * they can be called before Setup and after Clear.
 */
#include "geometry/stroke.h"

#include <algorithm>
#include <cmath>

#include "render/letter.h"
#include "render/stroke_layer.h"

namespace tl {

// Constructor and destructor are defined here, where StrokeLayer is a complete type, as destroying
// the owned layers requires.
Stroke::Stroke() = default;
Stroke::~Stroke() = default;

// m_lastPos counts only while there are no curves; after that the end of the last curve decides.
Vec3 Stroke::GetLastPos() const {
  return m_Curves.empty() ? m_lastPos : m_Curves.back()->GetPosition(1);
}

void Stroke::AddCurve(std::unique_ptr<Curve> curve) {
  // Null is dropped here because the other methods dereference the stored curves without a check.
  if (curve) m_Curves.push_back(std::move(curve));
}

void Stroke::AddPoint() {
  AddPoint(GetLastPos());
}

void Stroke::AddPoint(Vec3 p0) {
  m_Curves.push_back(std::make_unique<Point>(p0));
}

void Stroke::AddLine(Vec3 p0, Vec3 p1) {
  m_Curves.push_back(std::make_unique<Line>(p0, p1));
}

void Stroke::AddLine(Vec3 p1) {
  AddLine(GetLastPos(), p1);
}

// Takes just x from p1: from (2, 3), a target of (7, 9) gives a line to (7, 3). The end is put at
// z = 0 whatever the z of the start.
void Stroke::AddLineH(Vec3 p1) {
  Vec3 last = GetLastPos();
  AddLine(last, {p1.x, last.y, 0});
}

void Stroke::AddLineV(Vec3 p1) {
  Vec3 last = GetLastPos();
  AddLine(last, {last.x, p1.y, 0});
}

void Stroke::AddQuadraticBezier(Vec3 p0, Vec3 p1, Vec3 p2) {
  m_Curves.push_back(std::make_unique<QuadraticBezier>(p0, p1, p2));
}

void Stroke::AddQuadraticBezier(Vec3 p1, Vec3 p2) {
  AddQuadraticBezier(GetLastPos(), p1, p2);
}

void Stroke::AddCubicBezier(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3) {
  m_Curves.push_back(std::make_unique<CubicBezier>(p0, p1, p2, p3));
}

void Stroke::AddCubicBezier(Vec3 p1, Vec3 p2, Vec3 p3) {
  AddCubicBezier(GetLastPos(), p1, p2, p3);
}

void Stroke::Reverse() {
  // Both steps are needed: A to B, B to C becomes C to B, B to A. Reversing just the list would
  // leave gaps between the curves.
  std::reverse(m_Curves.begin(), m_Curves.end());
  for (auto& curve : m_Curves) curve->Reverse();
}

void Stroke::AddToBounds(Aabb& bounds) const {
  for (const auto& curve : m_Curves) curve->AddToBounds(bounds);
}

bool Stroke::IsPoint() const {
  return m_Curves.size() == 1 && m_Curves.front()->kind() == CurveKind::Point;
}

Vec3 Stroke::GetStartPos() const {
  return m_Curves.empty() ? Vec3() : m_Curves.front()->GetPosition(0);
}

Vec3 Stroke::GetStartDir() const {
  return m_Curves.empty() ? Vec3() : m_Curves.front()->GetTangent(0);
}

Vec3 Stroke::GetEndPos() const {
  return m_Curves.empty() ? Vec3() : m_Curves.back()->GetPosition(1);
}

Vec3 Stroke::GetEndDir() const {
  return m_Curves.empty() ? Vec3() : m_Curves.back()->GetTangent(1);
}

// The sign of dist is kept in distance but not in outside: with maxDist 4, a dist of -3 gives
// outside 0.75 and one of 6 gives 1.
void Stroke::AddRecord(float time, float distToPrev, float dist, float angle, float maxDist,
                       Vec3 position) {
  DrawingRecord record;
  record.time = time;
  record.point = position;
  record.distToPrev = distToPrev;
  record.distance = dist;
  record.angle = angle;
  // A zero allowance makes every deviation fully outside (and 0/0 must not become NaN).
  float ratio = maxDist != 0 ? std::fabs(dist / maxDist) : (dist != 0 ? 1.0f : 0.0f);
  record.outside = std::min(ratio, 1.0f);
  m_drawingRecord.push_back(record);
}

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

// A null letter leaves the stroke without layers. Each layer is handed the address of an element
// in the letter's own m_Layers, paired by index, and surplus layers from an earlier setup are
// destroyed.
void Stroke::Setup(Letter* letter, float segmentLength, float zOffset) {
  m_Letter = letter;
  const size_t count = letter ? letter->m_Layers.size() : 0;
  // A glyph activated again sets its strokes up again: the layers are reused, not added twice.
  m_Layers.resize(count);
  for (size_t i = 0; i < count; ++i) {
    if (!m_Layers[i]) m_Layers[i] = std::make_unique<StrokeLayer>();
    m_Layers[i]->Setup(this, &letter->m_Layers[i], segmentLength, zOffset);
  }
}

// Rewinds the layers but keeps them, the letter and the recorded samples; Clear is the one that
// drops all three.
void Stroke::Restart() {
  m_lastPos = {};
  for (auto& layer : m_Layers) layer->Reset();
}

// The layers are cleared while the letter is still linked, then destroyed. The curves stay, so
// Setup can be called again on the same shape.
void Stroke::Clear() {
  m_drawingRecord.clear();
  for (auto& layer : m_Layers) layer->Clear();
  m_Layers.clear();
  m_lastPos = {};
  m_Letter.reset();
}

bool Stroke::Advance(int layer, float& dt) {
  StrokeLayer* l = GetLayerStroke(layer);
  // Without such a layer dt is left untouched and the result says whether any time remains.
  return l ? l->Advance(dt, node()) : dt > 0;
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
  // The first match wins, and layers that have no layer info are passed over.
  for (const auto& l : m_Layers)
    if (l->m_layerInfo && l->m_layerInfo->m_drawType == type) return l.get();
  return nullptr;
}

StrokeLayer* Stroke::GetPrevLayerStroke(const StrokeLayer* layer) const {
  const int i = GetLayerIndex(layer);
  // Both the first layer (0) and an unknown one (-1) have no predecessor.
  return i > 0 ? m_Layers[size_t(i - 1)].get() : nullptr;
}

StrokeLayer* Stroke::GetNextLayerStroke(const StrokeLayer* layer) const {
  const int i = GetLayerIndex(layer);
  // The test for i >= 0 matters: an unknown layer gives -1, and i + 1 would then pick the first
  // layer.
  return i >= 0 && size_t(i + 1) < m_Layers.size() ? m_Layers[size_t(i + 1)].get() : nullptr;
}

bool Stroke::StrokeAnimationStarted(int layer, bool forward) const {
  const StrokeLayer* l = GetLayerStroke(layer);
  return l && l->AnimationStarted(forward);
}

bool Stroke::StrokeAnimationFinished(int layer, bool forward) const {
  const StrokeLayer* l = GetLayerStroke(layer);
  // A missing layer counts as finished though it never counts as started, so waiting for its end
  // does not block.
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
  // As for a missing layer, a missing letter counts as finished but not as started.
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
