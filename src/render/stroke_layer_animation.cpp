// The per-frame update of a stroke layer: waiting for other layers, the static outline, the
// automatic demonstration with its pauses, hand pointer and sounds, and the visibility rules.
// Tracing and the guide are in stroke_layer_tracing.cpp, the replay in stroke_layer_record.cpp.

#include <cmath>

#include "audio/sound_player.h"
#include "platform/node.h"
#include "render/letter.h"
#include "render/stroke.h"
#include "render/stroke_layer.h"

namespace tl {

namespace {

using DrawType = LayerInfo::DrawType;

// Drawing speed standing for "at once" when the configured speed is 0 or less.
constexpr float kInstantSpeed = 100000;
// Where the hand sits relative to the pen, so the fingertip, not the palm, is on the stroke.
constexpr float kHandOffsetX = 0.55f;
constexpr float kHandOffsetY = 0.58f;
constexpr float kHandZ = -3;
// The pen lifts between two strokes whose end and start are further apart than this (squared).
constexpr float kSamePointSqr = 0.0001f;
// Tangents turning more than about 18 degrees count as a change of direction.
constexpr float kSameDirectionDot = 0.95f;

}  // namespace

bool StrokeLayer::Advance(float& dt, Node* node, const TouchInfo& touch) {
  if (!m_stroke || !m_layerInfo) return dt > 0;
  const LayerInfo& info = *m_layerInfo;
  const Letter* letter = m_stroke->letter();
  const bool replay = letter && letter->m_repeatCount > 0;
  auto layerOfTypeFinished = [this, replay](DrawType type) {
    const StrokeLayer* other = m_stroke->GetLayerStroke(type);
    if (!other) return false;
    // A layer that sits out the replay (a demonstration shown the first time only) is not
    // waited for, or nothing after it would ever start.
    const LayerInfo* otherInfo = other->m_layerInfo;
    if (otherInfo && otherInfo->m_active && !otherInfo->Active(replay)) return true;
    return other->LayerAnimationFinished(true);
  };

  bool free = true;
  if (info.m_waitForLayerFinished == DrawType::None ||
      layerOfTypeFinished(info.m_waitForLayerFinished)) {
    switch (info.m_drawType) {
      case DrawType::InputAnimated:
        free = InputAnimate(dt, node, touch);
        break;
      case DrawType::Static:
      case DrawType::AutoAnimated:
      case DrawType::GuideAnimation:
      case DrawType::DrawingRecordAnimation:
        free = Animate(dt, true);
        break;
      case DrawType::None:
        break;
    }
  }

  if (opacity() != 0 && info.m_hideAfterLayerFinished != DrawType::None &&
      layerOfTypeFinished(info.m_hideAfterLayerFinished))
    setOpacity(0);

  ApplyVisibilityRules();
  return free && dt > 0;
}

void StrokeLayer::ApplyVisibilityRules() {
  const LayerInfo& info = *m_layerInfo;
  if (!info.m_hideWhileDrawing && !info.m_showWhileDrawFault && !info.m_drawWithFaultOpacity)
    return;
  const StrokeLayer* traced = m_stroke->GetLayerStroke(DrawType::InputAnimated);
  if (!traced) return;
  Letter* letter = m_stroke->letter();

  if (info.m_hideWhileDrawing && traced->LayerAnimationStarted(true) && AnimationFinished(true))
    setOpacity(!traced->advancing() && !traced->AnimationFinished(true) ? 1.0f : 0.0f);

  if (info.m_showWhileDrawFault) {
    const bool idle =
        info.m_showWhileInputIdle > 0 && letter && letter->m_inputIdle > info.m_showWhileInputIdle;
    setOpacity(traced->fault() || idle ? 1.0f : 0.0f);
  }

  if (info.m_drawWithFaultOpacity && letter) {
    // Invisible while the finger follows the path, visible as it strays, full when the child
    // is not advancing, gone once the glyph is traced.
    float a = 0;
    for (const auto& s : letter->m_strokeList) {
      const StrokeLayer* t = s->GetLayerStroke(DrawType::InputAnimated);
      if (!t || t->AnimationFinished(true)) continue;
      const auto& record = s->drawingRecord();
      a = !record.empty() && t->advancing() ? std::min(std::sqrt(record.back().outside), 1.0f)
                                            : 1.0f;
      break;
    }
    for (const auto& s : letter->m_strokeList)
      if (StrokeLayer* l = s->GetLayerStroke(info.m_drawType)) l->setOpacity(a);
  }
}

bool StrokeLayer::Animate(float& dt, bool forward) {
  // Every layer of the glyph animates forwards; the backward walk exists for the builders.
  (void)forward;
  if (!m_stroke || !m_layerInfo) return dt > 0;
  switch (m_layerInfo->m_drawType) {
    case DrawType::Static:
      return AnimateStatic(dt);
    case DrawType::AutoAnimated:
      return AnimateAuto(dt);
    case DrawType::GuideAnimation:
      return AnimateGuide(dt);
    case DrawType::DrawingRecordAnimation:
      return AnimateRecord(dt);
    default:
      return dt > 0;
  }
}

bool StrokeLayer::AnimateStatic(float& dt) {
  const Letter* letter = m_stroke->letter();
  const float glyphStep = letter ? letter->m_segmentLength : m_segmentLength;
  if (glyphStep != m_segmentLength) {
    m_segmentLength = glyphStep;
    ReserveCapacity();
  } else if (AnimationFinished(true)) {
    return dt > 0;
  }
  BuildFromCurves(m_stroke->curves(), m_layerInfo->m_weight, m_segmentLength);
  BuildTexCoord(0);
  BuildVertexColor();
  animEndPos.Reset(lastIndex(), 1);
  return dt > 0;
}

void StrokeLayer::PlaceHand(Node* hand, Node* node) const {
  if (hand->parent() != node) hand->SetParent(node);
  const Letter* letter = m_stroke->letter();
  // Mirrored for left-handed children.
  const float c = letter && letter->m_leftHanded ? 1.0f : -1.0f;
  Vec3 scale =
      m_layerInfo->m_handPointer ? m_layerInfo->m_handPointer->localScale() : hand->localScale();
  if (!m_layerInfo->m_handPointer) scale.x = std::fabs(scale.x);
  hand->setLocalScale({-c * scale.x, scale.y, scale.z});
  const Vec3 head = m_stroke->curves()[size_t(animEndPos.n)]->GetPosition(animEndPos.t);
  hand->setLocalPosition({head.x - kHandOffsetX * c, head.y - kHandOffsetY, kHandZ});
}

bool StrokeLayer::AnimateAuto(float& dt) {
  const LayerInfo& info = *m_layerInfo;
  const LayerInfo::AutoAnimatedParams& P = info.m_autoAnimatedParams;
  const CurveList& curves = m_stroke->curves();
  if (curves.empty()) return dt > 0;
  Letter* letter = m_stroke->letter();
  SoundPlayer* sound = m_stroke->soundPlayer();

  // A finished demonstration keeps its hand hidden instead of showing and hiding it again.
  if (P.m_AnimSpeed > 0 && !LayerAnimationFinished(true)) {
    Node* node = m_stroke->node();
    if (Node* hand = m_layerInfo->AcquireHand(); hand && node) PlaceHand(hand, node);
  }

  // The pause before the stroke: set once, then served frame by frame.
  float pause;
  if (AnimationStarted(true) || m_waitServed) {
    pause = m_fWaitT;
  } else {
    pause = LayerAnimationStarted(true)
                ? 0.5f * GetStrokeChangeTime(letter ? letter->GetPrevStroke(m_stroke) : nullptr,
                                             m_stroke)
                : P.m_BeginFirstStrokeIdleTime;
    m_fWaitT = pause;
    m_waitServed = true;
  }
  if (pause > 0) {
    if (pause >= dt) {
      m_fWaitT = pause - dt;
      dt = 0;
      return false;
    }
    dt -= pause;
    m_fWaitT = 0;
  }

  const float speed = P.m_AnimSpeed > 0 ? P.m_AnimSpeed : kInstantSpeed;
  const AnimationPos before = animEndPos;
  const bool wasAtStart = animEndPos == AnimationPos(0, 0);
  float length = speed * dt;
  IteratePosition(length, true);
  if (animEndPos != before) {
    if (wasAtStart && sound && P.m_DrawingSound)
      sound->PlaySound(P.m_DrawingSound, true, true, P.m_DrawingFadeIn);
    dt = length / speed;
    BuildFromCurves(curves, animBeginPos, animEndPos, info.m_weight, m_segmentLength, kNoLimit,
                    true);
    BuildTexCoord(0);
    BuildVertexColor();
    if (AnimationFinished(animEndPos, true)) {
      const bool glyphDone = LayerAnimationFinished(true);
      if (sound) {
        if (glyphDone) {
          if (P.m_DrawingSound) sound->Stop(P.m_DrawingSound, P.m_EndDrawingFadeOut);
          if (P.m_FinishSound) sound->PlaySound(P.m_FinishSound, false, true);
        } else if (P.m_DrawingSound) {
          sound->Pause(P.m_DrawingSound, P.m_DrawingFadeOut);
        }
      }
      // The pause after the stroke is spent from the time left over first.
      const float after =
          glyphDone ? P.m_EndLastStrokeIdleTime
                    : 0.5f * GetStrokeChangeTime(
                                 m_stroke, letter ? letter->GetNextStroke(m_stroke) : nullptr);
      m_fWaitT = after - dt;
      if (m_fWaitT < 0) {
        dt = -m_fWaitT;
        m_fWaitT = 0;
      } else {
        dt = 0;
      }
    }
    if (letter) letter->m_inputIdle = 0;
  }

  if (info.handPointerInst() && LayerAnimationFinished(true)) m_layerInfo->ReleaseHand();
  return dt > 0;
}

float StrokeLayer::GetStrokeChangeTime(const Stroke* from, const Stroke* to) const {
  if (!m_layerInfo) return 0;
  const LayerInfo::AutoAnimatedParams& P = m_layerInfo->m_autoAnimatedParams;
  if (P.m_AnimSpeed <= 0) return 0;
  if (from && to && !from->IsPoint() && !to->IsPoint() &&
      (from->GetEndPos() - to->GetStartPos()).xy().sqrMagnitude() < kSamePointSqr) {
    return Vec3::Dot(from->GetEndDir(), to->GetStartDir()) <= kSameDirectionDot
               ? P.m_StrokeDirChangeIdleTime
               : P.m_StrokeContinueChangeIdleTime;
  }
  return P.m_StrokePosChangeIdleTime;
}

bool StrokeLayer::AnimationStarted(bool forward) const {
  return AnimationStarted(forward ? animEndPos : animBeginPos, forward);
}

bool StrokeLayer::AnimationFinished(bool forward) const {
  return AnimationFinished(forward ? animEndPos : animBeginPos, forward);
}

bool StrokeLayer::AnimationStarted(AnimationPos p, bool forward) const {
  if (m_fWaitT > 0) return true;
  return forward ? (p.n >= 1 || p.t > 0) : (p.n < lastIndex() || p.t < 1);
}

bool StrokeLayer::AnimationFinished(AnimationPos p, bool forward) const {
  if (m_fWaitT > 0) return false;
  return forward ? (p.n >= lastIndex() && p.t >= 1) : (p.n < 1 && p.t <= 0);
}

bool StrokeLayer::LayerAnimationStarted(bool forward) const {
  const Letter* letter = m_stroke ? m_stroke->letter() : nullptr;
  if (!letter) return AnimationStarted(forward);
  return letter->AnimationStarted(m_stroke->GetLayerIndex(this), forward);
}

bool StrokeLayer::LayerAnimationFinished(bool forward) const {
  const Letter* letter = m_stroke ? m_stroke->letter() : nullptr;
  if (!letter) return AnimationFinished(forward);
  return letter->AnimationFinished(m_stroke->GetLayerIndex(this), forward);
}

}  // namespace tl
