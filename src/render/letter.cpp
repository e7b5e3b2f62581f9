/*
 * Runs one glyph from loading to measuring. Load turns the font's outlines into strokes and guide
 * lines, OnEnable prepares them for drawing, and Update advances and draws them layer by layer
 * each frame. The setters change the LayerInfo entries in m_Layers, which the strokes share and
 * address by layer index. The metrics at the end are computed from the samples the strokes
 * recorded during tracing. Clear empties the glyph and copies its template back, after which it
 * has to be loaded again.
 */
#include "render/letter.h"

#include <cmath>

#include "geometry/guide_lines.h"
#include "geometry/letter_strokes.h"
#include "input/touch_input.h"
#include "platform/node.h"
#include "platform/time.h"
#include "render/stroke_layer.h"
#include "util/obj_copy_helper.h"
#include "util/pool.h"

namespace tl {

TL_REGISTER_BEHAVIOUR(Letter);

namespace {
// Later strokes lie nearer to the viewer.
constexpr float kStrokeDepthStep = -0.005f;
// Metrics need more samples than this to mean anything.
constexpr size_t kMinMetricSamples = 10;
}  // namespace

Letter::~Letter() = default;

// ---- Loading and lifecycle ----

void Letter::Load() {
  // Without a font nothing is touched, so strokes and lines loaded earlier stay.
  if (!m_fontSVG) return;
  const SVG& font = *m_fontSVG;
  // Loading again (a glyph without strokes loads on every activation) replaces the lines.
  for (auto& line : m_lineList) line->Clear();
  // The lines are cleared before they go back to the pool, where another glyph may pick them up.
  Pool<StaticLine>::Add(m_lineList);
  m_lineList.clear();
  // Guide lines come from glyphs of their own in the same font: each one whose id GuideLineType
  // accepts for m_lineGuides adds its lines.
  if (!m_lineGuides.empty()) {
    for (const GlyphDef& def : font.m_glyphs)
      if (std::optional<int> type = GuideLineType(def.m_id, m_lineGuides))
        LoadLineGuides(def, *type);
  }
  // An unknown id leaves m_strokeList as it was, while the guide lines above have been replaced
  // all the same.
  if (const GlyphDef* glyph = font.FindGlyph(m_id)) LoadLetter(*glyph);
}

void Letter::LoadLetter(const GlyphDef& glyph) {
  LetterStrokes loaded =
      LoadLetterStrokes(glyph, m_zOffset, m_letterFormation,
                        m_fontSVG ? std::string_view(m_fontSVG->m_source) : std::string_view());
  m_bounds = loaded.bounds;
  // Destroys the old strokes, so a Stroke pointer obtained earlier, for example from
  // GetNextStroke, is invalid from here on.
  m_strokeList.clear();
  m_strokeList.reserve(loaded.strokes.size());
  for (auto& path : loaded.strokes)
    m_strokeList.push_back(std::make_unique<Stroke>(std::move(*path)));
}

void Letter::LoadLineGuides(const GlyphDef& glyph, int lineType) {
  // The first layer's weight goes into the line builder; a glyph without layers passes 0.
  const float firstWeight = m_Layers.empty() ? 0.0f : m_Layers.front().m_weight;
  std::vector<Line> lines =
      BuildGuideLines(glyph, m_zOffset, firstWeight,
                      m_fontSVG ? std::string_view(m_fontSVG->m_source) : std::string_view());
  const LineInfo* kind = nullptr;
  // A type outside m_Lines falls back to entry 0: with two entries, type 1 uses entry 1 and type 5
  // uses entry 0. If m_Lines is empty, kind stays null and the line keeps the weight and material
  // it had when it left the pool.
  if (!m_Lines.empty())
    kind = &m_Lines[lineType >= 0 && size_t(lineType) < m_Lines.size() ? size_t(lineType) : 0];
  for (const Line& line : lines) {
    StaticLine* s = AddNewStaticLine();
    s->m_line = std::make_unique<Line>(line);
    s->m_node = node();
    if (kind) {
      s->m_weight = kind->m_weight;
      s->m_material = kind->m_material;
    }
  }
}

// The list keeps ownership; the returned pointer is for filling in the line and must not be kept
// beyond the next Load or Clear.
StaticLine* Letter::AddNewStaticLine() {
  m_lineList.push_back(Pool<StaticLine>::Get());
  return m_lineList.back().get();
}

void Letter::OnEnable() {
  // Strokes survive disabling, so loading is skipped when there are some; building and setup below
  // run on every activation.
  if (m_strokeList.empty()) Load();
  for (auto& line : m_lineList) line->Build();
  // The depth offset grows with the index: stroke 0 gets 0 and stroke 2 gets -0.01.
  for (size_t i = 0; i < m_strokeList.size(); ++i)
    m_strokeList[i]->Setup(this, m_segmentLength, kStrokeDepthStep * float(i));
}

void Letter::Update() {
  for (auto& line : m_lineList) line->Draw();
  const bool replay = m_repeatCount > 0;
  // Every layer of every stroke sees the same pointer sample this frame.
  const TouchInfo touch = TouchInput::GetTouchInfo();
  // The size is read again on each pass because a callback further down may change the layers.
  for (size_t L = 0; L < m_Layers.size(); ++L) {
    // Declared inside the loop, so each layer starts from the full frame time.
    float dt = Time::deltaTime();
    // A skipped layer neither advances, draws nor reports that it has finished.
    if (!m_Layers[L].Active(replay)) continue;
    const int layer = int(L);
    // Taken before advancing, so the callback runs only in the frame where the layer goes from
    // unfinished to finished. A glyph without strokes counts as finished here already and
    // therefore does not call back.
    const bool finishedBefore = AnimationFinished(layer, true);
    // Strokes advance in writing order, and the first one to return false holds back all later
    // ones for this frame.
    for (size_t s = 0; s < m_strokeList.size(); ++s)
      if (!m_strokeList[s]->Advance(layer, dt, touch)) break;
    if (m_Layers[L].m_onAnimationFinished && !finishedBefore && AnimationFinished(layer, true)) {
      // A copy, so a callback that clears the glyph does not destroy itself while it runs.
      OnAnimationFinished callback = m_Layers[L].m_onAnimationFinished;
      // May clear or reload this glyph, so no reference into m_Layers or m_strokeList may be held
      // across the call.
      callback(this, layer);
    }
    // The index is checked again because the callback may have left fewer layers. A change it
    // makes to m_hidden already counts in this frame. A hidden layer has still advanced above; it
    // just isn't drawn.
    if (L < m_Layers.size() && !m_Layers[L].m_hidden)
      for (size_t s = 0; s < m_strokeList.size(); ++s) m_strokeList[s]->Draw(layer, dt);
  }
}

// Leaves m_repeatCount alone, so a repeated glyph remains a replay; Clear is what sets it back to
// 0.
void Letter::Restart() {
  m_mistakes = 0;
  m_drawTime = 0;
  m_inputIdle = 0;
  for (auto& s : m_strokeList) s->Restart();
}

void Letter::Clear() {
  m_fontSVG.reset();
  m_soundPlayer = nullptr;
  m_lineGuides.clear();
  m_leftHanded = false;
  m_mistakes = 0;
  m_drawTime = 0;
  m_inputIdle = 0;
  m_repeatCount = 0;
  m_letterFormation.clear();
  // Each stroke is cleared while it still exists; emptying the list then destroys it.
  for (auto& s : m_strokeList) s->Clear();
  m_strokeList.clear();
  for (auto& line : m_lineList) line->Clear();
  Pool<StaticLine>::Add(m_lineList);
  m_lineList.clear();
  // Comes last, so what the template supplies lands on top of the resets above.
  if (const Letter* templ = m_template.get()) CopyFrom(*templ);
}

bool Letter::CopyFrom(const Letter& other) {
  Letter* self = this;
  return ObjCopyHelper::DeepCopy(self, &other);
}

// ---- Animation over the whole glyph ----

StrokeLayer* Letter::StrokeLayerAt(size_t stroke, int layer) const {
  // Null for a stroke index past the end, so callers can ask without checking the list first.
  return stroke < m_strokeList.size() ? m_strokeList[stroke]->GetLayerStroke(layer) : nullptr;
}

// Only stroke 0 is asked, for either direction; without strokes the answer is false.
bool Letter::AnimationStarted(int layer, bool forward) const {
  const StrokeLayer* first = StrokeLayerAt(0, layer);
  return first && first->AnimationStarted(forward);
}

// True for an empty stroke list, a case Update relies on to stay silent.
bool Letter::AnimationFinished(int layer, bool forward) const {
  for (const auto& s : m_strokeList)
    if (!s->StrokeAnimationFinished(layer, forward)) return false;
  return true;
}

bool Letter::AnimationAdvancing(int layer) const {
  for (const auto& s : m_strokeList)
    if (s->StrokeAnimationAdvancing(layer)) return true;
  return false;
}

// Resets this layer in each stroke that has it and leaves the other layers running.
void Letter::ResetAnimation(int layer) {
  for (size_t i = 0; i < m_strokeList.size(); ++i)
    if (StrokeLayer* l = StrokeLayerAt(i, layer)) l->Reset();
}

void Letter::ResetDrawingRecord() {
  for (auto& s : m_strokeList) s->ClearDrawingRecord();
}

// Switches only the first layer of the type; a type the glyph lacks is ignored.
void Letter::ActivateAnimation(DrawType type, bool active) {
  if (LayerInfo* info = FindLayer(type)) info->m_active = active;
}

// The result points into m_Layers, so look it up again after a Clear instead of keeping it.
LayerInfo* Letter::FindLayer(DrawType type) {
  for (LayerInfo& info : m_Layers)
    if (info.m_drawType == type) return &info;
  return nullptr;
}

int Letter::GetLayerIndex(DrawType type) const {
  for (size_t i = 0; i < m_Layers.size(); ++i)
    if (m_Layers[i].m_drawType == type) return int(i);
  return -1;
}

// Compares addresses, not contents. Backwards the list is read from its end, so the last stroke is
// the first; a lone stroke is both first and last in either direction.
bool Letter::FirstStroke(const Stroke* s, bool forward) const {
  if (m_strokeList.empty()) return false;
  return s == (forward ? m_strokeList.front() : m_strokeList.back()).get();
}

bool Letter::LastStroke(const Stroke* s, bool forward) const {
  if (m_strokeList.empty()) return false;
  return s == (forward ? m_strokeList.back() : m_strokeList.front()).get();
}

Stroke* Letter::GetPrevStroke(const Stroke* s) const {
  // Starts at 1 because stroke 0 has no predecessor; that stroke, like one from another glyph,
  // gives null.
  for (size_t i = 1; i < m_strokeList.size(); ++i)
    if (m_strokeList[i].get() == s) return m_strokeList[i - 1].get();
  return nullptr;
}

Stroke* Letter::GetNextStroke(const Stroke* s) const {
  // Written as i + 1 < size because size() - 1 would wrap round to a huge number for an empty
  // list.
  for (size_t i = 0; i + 1 < m_strokeList.size(); ++i)
    if (m_strokeList[i].get() == s) return m_strokeList[i + 1].get();
  return nullptr;
}

// ---- Layer setters ----

void Letter::SetEndStrokeType(LayerInfo::EndStrokeType type) {
  // As the strokes share the LayerInfo, one write here serves the whole glyph; the other setters
  // of this section work the same way.
  ForEachLayer(DrawType::InputAnimated,
               [&](LayerInfo& l) { l.m_inputAnimatedParams.m_EndStrokeType = type; });
}

void Letter::SetBackwardSpeed(float speed) {
  ForEachLayer(DrawType::InputAnimated,
               [&](LayerInfo& l) { l.m_inputAnimatedParams.m_BackwardSpeed = speed; });
}

void Letter::SetAssistFactor(float factor) {
  ForEachLayer(DrawType::InputAnimated,
               [&](LayerInfo& l) { l.m_inputAnimatedParams.m_AssistFactor = factor; });
}

void Letter::SetMaxTouchDistance(float distance) {
  ForEachLayer(DrawType::InputAnimated,
               [&](LayerInfo& l) { l.m_inputAnimatedParams.m_TouchMaxDist = distance; });
}

void Letter::SetStrokeEndSound(const AudioClipPtr& clip) {
  ForEachLayer(DrawType::InputAnimated,
               [&](LayerInfo& l) { l.m_inputAnimatedParams.m_StrokeEndSound = clip; });
}

void Letter::IdealStartCheckpoint(bool ideal) {
  ForEachLayer(DrawType::GuideAnimation,
               [&](LayerInfo& l) { l.m_guideAnimationParams.m_IdealStartCheckpoint = ideal; });
}

void Letter::ShowStartCheckpoint(bool show) {
  ForEachLayer(DrawType::GuideAnimation,
               [&](LayerInfo& l) { l.m_guideAnimationParams.m_StartCheckpoint = show; });
}

void Letter::ShowEndCheckpoint(bool show) {
  ForEachLayer(DrawType::GuideAnimation,
               [&](LayerInfo& l) { l.m_guideAnimationParams.m_EndCheckpoint = show; });
}

void Letter::SetAutoAnimationSpeed(float speed) {
  ForEachLayer(DrawType::AutoAnimated,
               [&](LayerInfo& l) { l.m_autoAnimatedParams.m_AnimSpeed = speed; });
}

// Fields that the chosen preset row keeps retain their present values, so the result can depend on
// the mode set before.
void Letter::SetDrawingStaticAnimation(DrawingStaticAnimation mode, float fadeOutTime) {
  ForEachLayer(DrawType::Static, [&](LayerInfo& l) { l.Apply(mode, fadeOutTime); });
}

void Letter::SetDrawingAutoAnimation(DrawingAutoAnimation mode, float fadeOutTime) {
  ForEachLayer(DrawType::AutoAnimated, [&](LayerInfo& l) { l.Apply(mode, fadeOutTime); });
}

void Letter::SetDrawingTracingAnimation(DrawingTracingAnimation mode, float fadeOutTime) {
  ForEachLayer(DrawType::InputAnimated, [&](LayerInfo& l) { l.Apply(mode, fadeOutTime); });
}

void Letter::SetDrawingGuideAnimation(DrawingGuideAnimation mode, float fadeOutTime,
                                      float fadeInTime, float idleTime) {
  ForEachLayer(DrawType::GuideAnimation,
               [&](LayerInfo& l) { l.Apply(mode, fadeOutTime, fadeInTime, idleTime); });
}

void Letter::SetDrawingRecordAnimType(DrawingRecordAnimation mode) {
  ForEachLayer(DrawType::DrawingRecordAnimation, [&](LayerInfo& l) { l.Apply(mode); });
}

void Letter::SetDrawingRecordAnimColors(Rgba color, Rgba failColor, bool meshRendering) {
  ForEachLayer(DrawType::DrawingRecordAnimation, [&](LayerInfo& l) {
    l.m_drawingRecordAnimationParams.m_materialColor = color;
    l.m_drawingRecordAnimationParams.m_failColor = failColor;
    // Stored inverted: asking for mesh rendering turns sprite rendering off.
    l.m_drawingRecordAnimationParams.m_spriteRendering = !meshRendering;
  });
}

void Letter::SetDrawingRecordSkipPoints(int skip) {
  ForEachLayer(DrawType::DrawingRecordAnimation,
               [&](LayerInfo& l) { l.m_drawingRecordAnimationParams.m_skipPoints = skip; });
}

void Letter::SetDrawingRecordFixedSpriteDir(bool fixed) {
  ForEachLayer(DrawType::DrawingRecordAnimation, [&](LayerInfo& l) {
    l.m_drawingRecordAnimationParams.m_fixedSpriteOrientation = fixed;
  });
}

// Each layer reached holds its own copy and reports separately, with its own index. An empty
// callback switches the report off, since Update tests it before calling.
void Letter::SetOnAutoAnimationFinished(const OnAnimationFinished& callback) {
  ForEachLayer(DrawType::AutoAnimated, [&](LayerInfo& l) { l.m_onAnimationFinished = callback; });
}

void Letter::SetOnInputAnimationFinished(const OnAnimationFinished& callback) {
  ForEachLayer(DrawType::InputAnimated, [&](LayerInfo& l) { l.m_onAnimationFinished = callback; });
}

// From here on the setters go through FindLayer and change just the first layer of the type;
// without one the call has no effect.
void Letter::SetAnimationMaterial(DrawType type, std::shared_ptr<Material> material) {
  if (LayerInfo* l = FindLayer(type)) l->m_material = std::move(material);
}

void Letter::SetAnimationMapType(DrawType type, LayerInfo::MapType mapType) {
  if (LayerInfo* l = FindLayer(type)) l->m_mapType = mapType;
}

void Letter::SetAnimationHeadsMapType(DrawType type, LayerInfo::MapType mapType) {
  if (LayerInfo* l = FindLayer(type)) l->m_headsMapType = mapType;
}

// Multiplies the configured width in LayerInfo::weight(): a weight of 0.5 with a multiplier of 2
// gives 1.
void Letter::SetAnimationWeightMultiplier(DrawType type, float multiplier) {
  if (LayerInfo* l = FindLayer(type)) l->m_weightMultiplier = multiplier;
}

std::shared_ptr<Material> Letter::GetAnimationMaterial(DrawType type) const {
  int i = GetLayerIndex(type);
  // The index is tested before the cast, since -1 stands for a missing type.
  return i >= 0 ? m_Layers[size_t(i)].m_material : nullptr;
}

// ---- Tracing metrics ----

namespace {

size_t SampleCount(const std::vector<std::unique_ptr<Stroke>>& strokes) {
  size_t n = 0;
  for (const auto& s : strokes) n += s->drawingRecord().size();
  return n;
}

// Mean of f(sample) over every sample.
template <class F>
float MeanOver(const std::vector<std::unique_ptr<Stroke>>& strokes, size_t count, F&& f) {
  // Summed in double to limit rounding over long recordings. The count must not be 0; callers make
  // sure by returning early on small sample counts.
  double sum = 0;
  for (const auto& s : strokes)
    for (const DrawingRecord& r : s->drawingRecord()) sum += f(r);
  return float(sum / double(count));
}

}  // namespace

// A plain mean, so distances of opposite sign cancel: 0.2 and -0.2 average to 0.
float Letter::GetTracingBias() const {
  const size_t n = SampleCount(m_strokeList);
  // Ten samples still give 0; the eleventh is the first to yield a value. The other metrics use
  // the same threshold, so 0 can also mean too little data.
  if (n <= kMinMetricSamples) return 0;
  return MeanOver(m_strokeList, n, [](const DrawingRecord& r) { return r.distance; });
}

float Letter::GetTracingImprecision() const {
  const size_t n = SampleCount(m_strokeList);
  if (n <= kMinMetricSamples) return 0;
  // Subtracting the mean leaves the spread alone. If half the distances are 0.1 and half 0.3, the
  // bias is 0.2 and the result 0.1.
  const float bias = GetTracingBias();
  return std::sqrt(MeanOver(m_strokeList, n, [bias](const DrawingRecord& r) {
    return (r.distance - bias) * (r.distance - bias);
  }));
}

float Letter::GetTracingPosDeviation() const {
  const size_t n = SampleCount(m_strokeList);
  if (n <= kMinMetricSamples) return 0;
  // Root mean square about zero, so a constant offset counts in full: the same halves of 0.1 and
  // 0.3 give about 0.22 here.
  return std::sqrt(
      MeanOver(m_strokeList, n, [](const DrawingRecord& r) { return r.distance * r.distance; }));
}

float Letter::GetTracingDirDeviation() const {
  const size_t n = SampleCount(m_strokeList);
  if (n <= kMinMetricSamples) return 0;
  // The last sample of a stroke has no direction of its own.
  double sum = 0;
  // Counted apart from n because each stroke's last sample is left out: 11 samples over two
  // strokes of several samples each are divided by 9.
  size_t count = 0;
  for (const auto& s : m_strokeList) {
    const auto& record = s->drawingRecord();
    // Written as i + 1 so that an empty record, or one with a single sample, contributes nothing.
    for (size_t i = 0; i + 1 < record.size(); ++i) {
      sum += double(record[i].angle) * double(record[i].angle);
      ++count;
    }
  }
  // The count can be 0 even past the threshold, when every stroke holds a single sample; this
  // avoids the division by zero.
  return count > 0 ? float(std::sqrt(sum / double(count))) : 0.0f;
}

}  // namespace tl
