#pragma once

#include <array>
#include <functional>
#include <memory>

#include "platform/audio_clip.h"
#include "platform/fields.h"
#include "platform/material.h"
#include "platform/math.h"
#include "platform/node.h"
#include "platform/object.h"

namespace tl {

class Letter;

// Called with the glyph and the layer index once every stroke of that layer has finished its
// forward animation.
using OnAnimationFinished = std::function<void(Letter*, int)>;

// The drawing modes the exercise chooses from; each value stands for a preset of the layers of
// one draw type (LayerInfo::Apply).
enum class DrawingStaticAnimation : int {
  Off = 0,
  On = 1,
  AtTheEnd = 2,
  UntilDrawFinished = 3,
  WithFaultOpacity = 4
};
TL_ENUM_NAMES(DrawingStaticAnimation, Off, On, AtTheEnd, UntilDrawFinished, WithFaultOpacity)

enum class DrawingAutoAnimation : int { Off = 0, On = 1, UntilFinished = 2, FirstTimeOnly = 3 };
TL_ENUM_NAMES(DrawingAutoAnimation, Off, On, UntilFinished, FirstTimeOnly)

enum class DrawingTracingAnimation : int { Off = 0, On = 1, UntilFinished = 2 };
TL_ENUM_NAMES(DrawingTracingAnimation, Off, On, UntilFinished)

enum class DrawingGuideAnimation : int {
  Off = 0,
  On = 1,
  UntilDrawFinished = 2,
  WhileNotDrawing = 3,
  OnDrawFault = 4
};
TL_ENUM_NAMES(DrawingGuideAnimation, Off, On, UntilDrawFinished, WhileNotDrawing, OnDrawFault)

enum class DrawingRecordAnimation : int { None = 0, Delayed = 1, RealTime = 2 };
TL_ENUM_NAMES(DrawingRecordAnimation, None, Delayed, RealTime)

// The configuration of one layer of a glyph, shared by that layer of every stroke. The glyph
// template holds the configured values; run-time adjustments are undone when the glyph is
// cleared and copies its template back.
class LayerInfo {
 public:
  enum class DrawType : int {
    Static = 0,
    AutoAnimated = 1,
    InputAnimated = 2,
    GuideAnimation = 3,
    DrawingRecordAnimation = 4,
    // No layer: waits for nothing, never hidden by another.
    None = 5
  };
  enum class MapType : int {
    Point = 0,
    Global = 1,
    LocalMobile = 2,
    LocalFixed = 3,
    RoundedHead = 4
  };
  enum class EndStrokeType : int { Precise = 0, EasyButFault = 1, EasyNoFault = 2 };

  // The automatic demonstration.
  struct AutoAnimatedParams {
    float m_AnimSpeed = 2;  // glyph units per second; 0 or less draws each stroke at once
    float m_BeginFirstStrokeIdleTime = 0;
    float m_StrokeContinueChangeIdleTime = 0;
    float m_StrokeDirChangeIdleTime = 0.5f;
    float m_StrokePosChangeIdleTime = 1;
    float m_EndLastStrokeIdleTime = 0;
    float m_DrawingFadeIn = 0.5f;
    float m_DrawingFadeOut = 0.5f;
    float m_EndDrawingFadeOut = 0.5f;
    AudioClipPtr m_DrawingSound;
    AudioClipPtr m_FinishSound;

    template <class V>
    void VisitFields(V& v) {
      v.config("m_AnimSpeed", m_AnimSpeed);
      v.config("m_BeginFirstStrokeIdleTime", m_BeginFirstStrokeIdleTime);
      v.config("m_StrokeContinueChangeIdleTime", m_StrokeContinueChangeIdleTime);
      v.config("m_StrokeDirChangeIdleTime", m_StrokeDirChangeIdleTime);
      v.config("m_StrokePosChangeIdleTime", m_StrokePosChangeIdleTime);
      v.config("m_EndLastStrokeIdleTime", m_EndLastStrokeIdleTime);
      v.config("m_DrawingFadeIn", m_DrawingFadeIn);
      v.config("m_DrawingFadeOut", m_DrawingFadeOut);
      v.config("m_EndDrawingFadeOut", m_EndDrawingFadeOut);
      v.config("m_DrawingSound", m_DrawingSound);
      v.config("m_FinishSound", m_FinishSound);
    }
  };

  // The child's tracing.
  struct InputAnimatedParams {
    float m_ForwardSpeed = 2;
    float m_BackwardSpeed = 2;
    float m_TouchMaxDist = 0.5f;  // width of the tolerance band; the finger may stray half
    float m_AssistFactor = 0;
    EndStrokeType m_EndStrokeType = EndStrokeType::EasyButFault;
    float m_DrawingFadeIn = 0.5f;
    float m_DrawingFadeOut = 0.5f;
    AudioClipPtr m_DrawingSound;
    AudioClipPtr m_StrokeEndSound;
    AudioClipPtr m_FinishSound;
    AudioClipPtr m_FailSound;
    AudioClipPtr m_OffSound;

    template <class V>
    void VisitFields(V& v) {
      v.config("m_ForwardSpeed", m_ForwardSpeed);
      v.config("m_BackwardSpeed", m_BackwardSpeed);
      v.config("m_TouchMaxDist", m_TouchMaxDist);
      v.config("m_AssistFactor", m_AssistFactor);
      v.config("m_EndStrokeType", m_EndStrokeType);
      v.config("m_DrawingFadeIn", m_DrawingFadeIn);
      v.config("m_DrawingFadeOut", m_DrawingFadeOut);
      v.config("m_DrawingSound", m_DrawingSound);
      v.config("m_StrokeEndSound", m_StrokeEndSound);
      v.config("m_FinishSound", m_FinishSound);
      v.config("m_FailSound", m_FailSound);
      v.config("m_OffSound", m_OffSound);
    }
  };

  // The guide that runs ahead of the tracing.
  struct GuideAnimationParams {
    float m_FirstAnimSpeed = 4;
    float m_OtherAnimsSpeed = 20;
    bool m_IdealStartCheckpoint = true;
    bool m_StartCheckpoint = true;
    bool m_EndCheckpoint = true;
    float m_CheckpointPulseAmp = 0.25f;
    float m_CheckpointPulseFreq = 1;

    template <class V>
    void VisitFields(V& v) {
      v.config("m_FirstAnimSpeed", m_FirstAnimSpeed);
      v.config("m_OtherAnimsSpeed", m_OtherAnimsSpeed);
      v.config("m_IdealStartCheckpoint", m_IdealStartCheckpoint);
      v.config("m_StartCheckpoint", m_StartCheckpoint);
      v.config("m_EndCheckpoint", m_EndCheckpoint);
      v.config("m_CheckpointPulseAmp", m_CheckpointPulseAmp);
      v.config("m_CheckpointPulseFreq", m_CheckpointPulseFreq);
    }
  };

  // The replay of the child's recorded tracing.
  struct DrawingRecordAnimationParams {
    bool m_spriteRendering = false;
    bool m_fixedSpriteOrientation = false;
    Rgba m_materialColor{1, 1, 1, 1};
    Rgba m_failColor{1, 0, 0, 1};
    int m_skipPoints = 0;

    template <class V>
    void VisitFields(V& v) {
      v.config("m_spriteRendering", m_spriteRendering);
      v.config("m_fixedSpriteOrientation", m_fixedSpriteOrientation);
      v.config("m_materialColor", m_materialColor);
      v.config("m_failColor", m_failColor);
      v.config("m_skipPoints", m_skipPoints);
    }
  };

  bool m_active = true;
  bool m_hidden = false;
  bool m_inactiveOnReplay = false;
  bool m_hideWhileDrawing = false;
  bool m_showWhileDrawFault = false;
  bool m_drawWithFaultOpacity = false;
  float m_showWhileInputIdle = 0;
  float m_hideFadeInTime = 0.3f;
  float m_hideFadeOutTime = 0.3f;
  DrawType m_waitForLayerFinished = DrawType::None;
  DrawType m_hideAfterLayerFinished = DrawType::None;
  OnAnimationFinished m_onAnimationFinished;
  float m_weightMultiplier = 1;
  std::shared_ptr<Material> m_material;
  MapType m_mapType = MapType::Global;
  MapType m_headsMapType = MapType::Global;
  Vec3 m_Offset;
  float m_weight = 0.5f;
  DrawType m_drawType = DrawType::Static;
  Ref<Node> m_handPointer;
  std::array<Ref<Node>, 2> m_checkPoints;  // 0 = start, 1 = end
  std::array<AudioClipPtr, 2> m_checkPointSounds;
  AutoAnimatedParams m_autoAnimatedParams;
  InputAnimatedParams m_inputAnimatedParams;
  GuideAnimationParams m_guideAnimationParams;
  DrawingRecordAnimationParams m_drawingRecordAnimationParams;

  template <class V>
  void VisitFields(V& v) {
    v.config("m_active", m_active);
    v.config("m_hidden", m_hidden);
    v.config("m_inactiveOnReplay", m_inactiveOnReplay);
    v.config("m_hideWhileDrawing", m_hideWhileDrawing);
    v.config("m_showWhileDrawFault", m_showWhileDrawFault);
    v.config("m_drawWithFaultOpacity", m_drawWithFaultOpacity);
    v.config("m_showWhileInputIdle", m_showWhileInputIdle);
    v.config("m_hideFadeInTime", m_hideFadeInTime);
    v.config("m_hideFadeOutTime", m_hideFadeOutTime);
    v.config("m_waitForLayerFinished", m_waitForLayerFinished);
    v.config("m_hideAfterLayerFinished", m_hideAfterLayerFinished);
    v.state("m_onAnimationFinished", m_onAnimationFinished);
    v.config("m_weightMultiplier", m_weightMultiplier);
    v.config("m_material", m_material);
    v.config("m_mapType", m_mapType);
    v.config("m_headsMapType", m_headsMapType);
    v.config("m_Offset", m_Offset);
    v.config("m_weight", m_weight);
    v.config("m_drawType", m_drawType);
    v.config("m_handPointer", m_handPointer);
    v.config("m_checkPoints", m_checkPoints);
    v.config("m_checkPointSounds", m_checkPointSounds);
    v.config("m_autoAnimatedParams", m_autoAnimatedParams);
    v.config("m_inputAnimatedParams", m_inputAnimatedParams);
    v.config("m_guideAnimationParams", m_guideAnimationParams);
    v.config("m_drawingRecordAnimationParams", m_drawingRecordAnimationParams);
    v.state("m_handPointerInst", m_handPointerInst);
    v.state("m_checkPointInst", m_checkPointInst);
  }

  // The width the guide, tracing and replay layers are built with.
  float weight() const { return m_weight * m_weightMultiplier; }
  // While the same glyph is repeated (replay), a layer marked inactive-on-replay sits out.
  bool Active(bool replay) const { return m_active && !(replay && m_inactiveOnReplay); }

  // Hides the hand-pointer template and the checkpoint instances (not the hand instance).
  void Reset();
  // Reset, destroys the instances and restores the run-time switches to their defaults.
  void Clear();

  // The hand pointer, made from its template on first use and reused for every stroke; shown.
  // None without a template.
  Node* AcquireHand();
  void ReleaseHand();
  // The same for checkpoint i (0 = start, 1 = end).
  Node* AcquireCheckPoint(int i);
  void ReleaseCheckPoint(int i);
  // The instance of checkpoint i while it is shown, else none.
  Node* GetCheckPoint(int i) const;
  Node* handPointerInst() const { return m_handPointerInst.get(); }

  // The drawing-mode presets. Values outside a mode's table change nothing.
  void Apply(DrawingStaticAnimation mode, float fadeOutTime);
  void Apply(DrawingAutoAnimation mode, float fadeOutTime);
  void Apply(DrawingTracingAnimation mode, float fadeOutTime);
  void Apply(DrawingGuideAnimation mode, float fadeOutTime, float fadeInTime, float idleTime);
  void Apply(DrawingRecordAnimation mode);

 private:
  Ref<Node> m_handPointerInst;
  std::array<Ref<Node>, 2> m_checkPointInst;
};

TL_ENUM_NAMES(LayerInfo::DrawType, Static, AutoAnimated, InputAnimated, GuideAnimation,
              DrawingRecordAnimation, None)
TL_ENUM_NAMES(LayerInfo::MapType, Point, Global, LocalMobile, LocalFixed, RoundedHead)
TL_ENUM_NAMES(LayerInfo::EndStrokeType, Precise, EasyButFault, EasyNoFault)

// One kind of guide line drawn behind a glyph.
struct LineInfo {
  float m_weight = 0.1f;
  std::shared_ptr<Material> m_material;

  template <class V>
  void VisitFields(V& v) {
    v.config("m_weight", m_weight);
    v.config("m_material", m_material);
  }
};

}  // namespace tl
