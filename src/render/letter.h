#pragma once

#include <memory>
#include <string>
#include <vector>

#include "geometry/svg.h"
#include "platform/behaviour.h"
#include "platform/fields.h"
#include "platform/math.h"
#include "render/layer_info.h"
#include "render/static_line.h"
#include "render/stroke.h"

namespace tl {

class SoundPlayer;
class StrokeLayer;

// The glyph object: shows one glyph of a glyph font as a stack of layers (outline,
// demonstration, guide, tracing, replay), each drawn stroke by stroke. Made from a template
// and recycled; clearing restores the template's configuration.
class Letter : public Behaviour {
  TL_BEHAVIOUR(Letter)

 public:
  using DrawType = LayerInfo::DrawType;

  Letter() = default;
  ~Letter() override;

  std::string m_id;
  float m_segmentLength = 0.1f;
  // Despite its name a vertical offset, added to every y read from the font.
  float m_zOffset = 0;
  // Guide-line kinds, indexed by line type.
  std::vector<LineInfo> m_Lines;
  // In drawing and index order. Strokes point at these records: the list keeps its size while
  // the glyph is set up.
  std::vector<LayerInfo> m_Layers;
  std::shared_ptr<SVG> m_fontSVG;
  std::string m_letterFormation;
  bool m_leftHanded = false;
  // None plays no sound.
  SoundPlayer* m_soundPlayer = nullptr;
  // The guide-line name of the glyph's set; empty: no guide lines.
  std::string m_lineGuides;
  int m_mistakes = 0;
  // Seconds of tracing since the first touch; 0 = not started.
  float m_drawTime = 0;
  float m_inputIdle = 0;
  Ref<Letter> m_template;
  Aabb m_bounds;
  int m_repeatCount = 0;
  // Owned run-time structure, rebuilt by loading; not part of the copy.
  std::vector<std::unique_ptr<Stroke>> m_strokeList;
  std::vector<std::unique_ptr<StaticLine>> m_lineList;

  template <class V>
  void VisitFields(V& v) {
    v.config("m_id", m_id);
    v.config("m_segmentLength", m_segmentLength);
    v.config("m_zOffset", m_zOffset);
    v.config("m_Lines", m_Lines);
    v.config("m_Layers", m_Layers);
    v.state("m_fontSVG", m_fontSVG);
    v.config("m_letterFormation", m_letterFormation);
    v.config("m_leftHanded", m_leftHanded);
    v.state("m_soundPlayer", m_soundPlayer);
    v.config("m_lineGuides", m_lineGuides);
    v.state("m_mistakes", m_mistakes);
    v.state("m_drawTime", m_drawTime);
    v.state("m_inputIdle", m_inputIdle);
    v.state("m_template", m_template);
    v.state("m_bounds", m_bounds);
    v.state("m_repeatCount", m_repeatCount);
  }

  // Starting: on every activation, load when there are no strokes yet, build the guide lines
  // and set up every stroke's layers.
  void OnEnable() override;
  // Updates and draws every active layer in order, stroke by stroke.
  void Update() override;

  // ---- Loading ----
  void Load();
  void LoadLetter(const GlyphDef& glyph);
  void LoadLineGuides(const GlyphDef& glyph, int lineType);
  StaticLine* AddNewStaticLine();

  void Restart();
  void Clear();
  // Every field of other, in place, keeping this glyph's template and its own references.
  bool CopyFrom(const Letter& other);

  // ---- Animation over the whole glyph ----
  bool AnimationStarted(int layer, bool forward) const;
  bool AnimationFinished(int layer, bool forward) const;
  bool AnimationAdvancing(int layer) const;
  void ResetAnimation(int layer);
  void ResetDrawingRecord();
  void ActivateAnimation(DrawType type, bool active);
  LayerInfo* FindLayer(DrawType type);
  int GetLayerIndex(DrawType type) const;
  bool FirstStroke(const Stroke* s, bool forward) const;
  bool LastStroke(const Stroke* s, bool forward) const;
  Stroke* GetPrevStroke(const Stroke* s) const;
  Stroke* GetNextStroke(const Stroke* s) const;

  // ---- Layer setters ----
  void SetEndStrokeType(LayerInfo::EndStrokeType type);
  void SetBackwardSpeed(float speed);
  void SetAssistFactor(float factor);
  void SetMaxTouchDistance(float distance);
  void SetStrokeEndSound(const AudioClipPtr& clip);
  void IdealStartCheckpoint(bool ideal);
  void ShowStartCheckpoint(bool show);
  void ShowEndCheckpoint(bool show);
  void SetAutoAnimationSpeed(float speed);
  void SetDrawingStaticAnimation(DrawingStaticAnimation mode, float fadeOutTime);
  void SetDrawingAutoAnimation(DrawingAutoAnimation mode, float fadeOutTime);
  void SetDrawingTracingAnimation(DrawingTracingAnimation mode, float fadeOutTime);
  void SetDrawingGuideAnimation(DrawingGuideAnimation mode, float fadeOutTime, float fadeInTime,
                                float idleTime);
  void SetDrawingRecordAnimType(DrawingRecordAnimation mode);
  void SetDrawingRecordAnimColors(Rgba color, Rgba failColor, bool meshRendering);
  void SetDrawingRecordSkipPoints(int skip);
  void SetDrawingRecordFixedSpriteDir(bool fixed);
  void SetOnAutoAnimationFinished(const OnAnimationFinished& callback);
  void SetOnInputAnimationFinished(const OnAnimationFinished& callback);
  void SetAnimationMaterial(DrawType type, std::shared_ptr<Material> material);
  void SetAnimationMapType(DrawType type, LayerInfo::MapType mapType);
  void SetAnimationHeadsMapType(DrawType type, LayerInfo::MapType mapType);
  void SetAnimationWeightMultiplier(DrawType type, float multiplier);
  std::shared_ptr<Material> GetAnimationMaterial(DrawType type) const;

  // ---- Tracing metrics over every stroke's samples; 0 with 10 samples or fewer ----
  float GetTracingBias() const;
  float GetTracingImprecision() const;
  float GetTracingPosDeviation() const;
  float GetTracingDirDeviation() const;

 private:
  template <class F>
  void ForEachLayer(DrawType type, F&& f) {
    for (LayerInfo& info : m_Layers)
      if (info.m_drawType == type) f(info);
  }
  StrokeLayer* StrokeLayerAt(size_t stroke, int layer) const;
};

}  // namespace tl
