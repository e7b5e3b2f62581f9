/*
 * Holds one difficulty setting as plain data with working defaults, and turns a measured value
 * into a partial score. PartialScore reads one field itself, m_maxScore, and takes the value, its
 * two bounds and the worst score from the caller, so the same formula can serve different
 * measurements. VisitFields offers the fields to a visitor by reference, which lets the visitor
 * read them or replace the defaults. Nothing here checks that a lower bound lies under its upper
 * one; PartialScore copes with that case on its own.
 */
#pragma once

#include <algorithm>
#include <memory>
#include <string>

#include "platform/audio_clip.h"
#include "platform/fields.h"
#include "platform/texture.h"
#include "render/layer_info.h"

namespace tl {

// How much help a child gets and how strictly a trace is judged: the layers shown, the
// tolerance, and the ranges the partial scores run over.
struct DifficultyLevel {
  enum class RecordAnimDrawType { Mesh = 0, Sprite = 1, Any = 2 };

  std::string m_id;
  int m_maxStars = 5;
  int m_maxScore = 50;
  // With these defaults as bounds and worst score, PartialScore gives 50 for 0 mistakes, 30 for 2
  // (f = 0.4, so 0.6 * 50) and 0 for 5 or more.
  int m_minMistakes = 0;
  int m_maxMistakes = 5;
  int m_maxMistakesScore = 0;
  float m_minPosDeviation = 0.1f;
  float m_maxPosDeviation = 0.35f;
  int m_maxPosDeviationScore = 0;
  float m_minDirDeviation = 0.1f;
  float m_maxDirDeviation = 0.35f;
  int m_maxDirDeviationScore = 0;
  // Equal bounds switch a measurement off: given 0 and 0, PartialScore returns the full m_maxScore
  // for whatever time is passed.
  float m_minTime = 0;
  float m_maxTime = 0;
  int m_maxTimeScore = 0;
  float m_assistFactor = 0;
  float m_detectionWidth = 2;
  std::shared_ptr<Picture> m_StarSprite;
  DrawingStaticAnimation m_staticLayer = DrawingStaticAnimation::On;
  float m_staticAnimFadeOut = 0.3f;
  DrawingAutoAnimation m_autoAnimation = DrawingAutoAnimation::On;
  float m_autoAnimSpeed = 8;
  float m_autoAnimFadeOut = 0.3f;
  DrawingTracingAnimation m_tracingAnimation = DrawingTracingAnimation::On;
  float m_tracingAnimFadeOut = 0.3f;
  float m_tracingWithdrawalSpeed = 0;
  DrawingGuideAnimation m_guideAnimation = DrawingGuideAnimation::On;
  float m_guideAnimFadeIn = 0.3f;
  float m_guideAnimFadeOut = 0.3f;
  float m_guideAfterIdleTime = 0;
  bool m_idealStartCheckpoint = true;
  bool m_showStartCheckpoint = true;
  bool m_showEndCheckpoint = true;
  LayerInfo::EndStrokeType m_strokeEndType = LayerInfo::EndStrokeType::EasyButFault;
  AudioClipPtr m_strokeEndSound;
  DrawingRecordAnimation m_recordAnimation = DrawingRecordAnimation::Delayed;
  RecordAnimDrawType m_recordDrawType = RecordAnimDrawType::Mesh;

  // The partial score of a value between its bounds: the full m_maxScore up to the lower
  // bound, falling linearly to worstScore at the upper bound; bounds that are not in order
  // cost nothing.
  float PartialScore(float value, float lower, float upper, int worstScore) const {
    // The comparison comes first because equal bounds would divide by zero and std::clamp requires
    // its low limit not to exceed its high one. Example: value 0.225 between 0.1 and 0.35 gives f
    // = 0.125 / 0.25 = 0.5; a value of 0.9 is clamped to 0.35 and gives f = 1.
    float f = lower < upper ? (std::clamp(value, lower, upper) - lower) / (upper - lower) : 0;
    // A weighted mean of the two scores, so f = 0.5 with worstScore 0 and m_maxScore 50 gives 25.
    // The result is not rounded; a caller that needs whole points has to do that.
    return f * float(worstScore) + (1 - f) * float(m_maxScore);
  }

  // The visitor sees just the fields listed here, each under the key in quotes. A new field needs
  // its own line, and changing a key changes the name under which the visitor knows the value.
  template <class V>
  void VisitFields(V& v) {
    v.config("m_id", m_id);
    v.config("m_maxStars", m_maxStars);
    v.config("m_maxScore", m_maxScore);
    v.config("m_minMistakes", m_minMistakes);
    v.config("m_maxMistakes", m_maxMistakes);
    v.config("m_maxMistakesScore", m_maxMistakesScore);
    v.config("m_minPosDeviation", m_minPosDeviation);
    v.config("m_maxPosDeviation", m_maxPosDeviation);
    v.config("m_maxPosDeviationScore", m_maxPosDeviationScore);
    v.config("m_minDirDeviation", m_minDirDeviation);
    v.config("m_maxDirDeviation", m_maxDirDeviation);
    v.config("m_maxDirDeviationScore", m_maxDirDeviationScore);
    v.config("m_minTime", m_minTime);
    v.config("m_maxTime", m_maxTime);
    v.config("m_maxTimeScore", m_maxTimeScore);
    v.config("m_assistFactor", m_assistFactor);
    v.config("m_detectionWidth", m_detectionWidth);
    v.config("m_StarSprite", m_StarSprite);
    v.config("m_staticLayer", m_staticLayer);
    v.config("m_staticAnimFadeOut", m_staticAnimFadeOut);
    v.config("m_autoAnimation", m_autoAnimation);
    v.config("m_autoAnimSpeed", m_autoAnimSpeed);
    v.config("m_autoAnimFadeOut", m_autoAnimFadeOut);
    v.config("m_tracingAnimation", m_tracingAnimation);
    v.config("m_tracingAnimFadeOut", m_tracingAnimFadeOut);
    v.config("m_tracingWithdrawalSpeed", m_tracingWithdrawalSpeed);
    v.config("m_guideAnimation", m_guideAnimation);
    v.config("m_guideAnimFadeIn", m_guideAnimFadeIn);
    v.config("m_guideAnimFadeOut", m_guideAnimFadeOut);
    v.config("m_guideAfterIdleTime", m_guideAfterIdleTime);
    v.config("m_idealStartCheckpoint", m_idealStartCheckpoint);
    v.config("m_showStartCheckpoint", m_showStartCheckpoint);
    v.config("m_showEndCheckpoint", m_showEndCheckpoint);
    v.config("m_strokeEndType", m_strokeEndType);
    v.config("m_strokeEndSound", m_strokeEndSound);
    v.config("m_recordAnimation", m_recordAnimation);
    v.config("m_recordDrawType", m_recordDrawType);
  }
};
TL_ENUM_NAMES(DifficultyLevel::RecordAnimDrawType, Mesh, Sprite, Any)

}  // namespace tl
