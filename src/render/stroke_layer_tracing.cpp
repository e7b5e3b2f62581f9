// Tracing by touch: the tracing layer's head follows the finger along the stroke within the
// tolerance band, the finger's path is recorded one segment length apart, and the guide layer
// leads the way with its checkpoints and hand pointer.

#include <algorithm>
#include <cmath>
#include <limits>

#include "audio/sound_player.h"
#include "input/touch_input.h"
#include "motion/transform_animation.h"
#include "platform/node.h"
#include "platform/time.h"
#include "render/letter.h"
#include "render/stroke.h"
#include "render/stroke_layer.h"

namespace tl {

namespace {

using DrawType = LayerInfo::DrawType;
using EndStrokeType = LayerInfo::EndStrokeType;

constexpr float kSafeEpsilon = 0.01f;
// The search steps along the path this finely.
constexpr float kSearchStep = 0.01f;
// A motion shorter than this records nothing.
constexpr float kMinRecordStep = 0.0001f;
// The next stroke starts where this one ends (squared distance).
constexpr float kJoinedSqr = 0.001f;
// Tangents meeting at a dot product this low or lower make a sharp corner.
constexpr float kSharpCornerDot = 0.7f;
// A finger at a stroke's start that is nearer a later stroke's start by more than this share
// of half the band is taken as tracing that later stroke.
constexpr float kLaterStartMargin = 0.5f;
// The head must be this far along the last segment for the easy end tests.
constexpr float kEndReachT = 0.66f;
// A stroke without velocity here (a dot) gets no start checkpoint and no guide pause.
constexpr float kMinCheckpointVelocity = 0.001f;
constexpr float kGuideStartPause = 0.3f;
constexpr float kHandOffset = 0.5f;
constexpr float kHandZ = -3;
constexpr float kStartCheckpointZ = -3;
constexpr float kEndCheckpointZ = -2;
// A checkpoint pops up from this scale.
constexpr float kPopScale = 0.05f;

float Dist2D(Vec3 a, Vec3 b) {
  return (a - b).xy().magnitude();
}

float Dot2D(Vec3 a, Vec3 b) {
  return a.x * b.x + a.y * b.y;
}

Vec3 PositionAt(const StrokeLayer::CurveList& curves, AnimationPos p) {
  const int last = int(curves.size()) - 1;
  const Curve& c = *curves[size_t(std::clamp(p.n, 0, last))];
  return c.GetPosition(std::clamp(p.t, 0.0f, 1.0f));
}

Vec3 TangentAt(const StrokeLayer::CurveList& curves, AnimationPos p) {
  const int last = int(curves.size()) - 1;
  const Curve& c = *curves[size_t(std::clamp(p.n, 0, last))];
  return c.GetTangentSafe(std::clamp(p.t, 0.0f, 1.0f), kSafeEpsilon);
}

// The point at fraction f between two positions, by the summed parameter n + t.
AnimationPos Between(AnimationPos v, AnimationPos b, float f, int last) {
  const float x0 = float(v.n) + v.t;
  const float x = x0 + f * ((float(b.n) + b.t) - x0);
  AnimationPos p(int(std::floor(x)), 0);
  p.t = x - float(p.n);
  p.CheckBounds(0, last);
  return p;
}

// The end of the probe's segment, where the next one begins, lies within the search's
// remaining reach of the probe and within the band of the finger.
bool CornerAhead(const StrokeLayer::CurveList& curves, AnimationPos probe, Vec3 at, Vec3 finger,
                 float reach, float maxDist) {
  if (probe.n >= int(curves.size()) - 1) return false;
  const Vec3 corner = curves[size_t(probe.n)]->GetPosition(1);
  return Dist2D(at, corner) <= reach && Dist2D(corner, finger) <= maxDist;
}

void PlayOnce(SoundPlayer* sound, const AudioClipPtr& clip) {
  if (sound && clip) sound->PlaySound(clip, false, true);
}

}  // namespace

// ---- Search along the path ----

Vec3 StrokeLayer::ProjectOnSegment(Vec3 p, Vec3 v, Vec3 w, float& t) {
  const Vec3 d = w - v;
  const float l2 = d.x * d.x + d.y * d.y;
  if (l2 == 0) {
    t = 0;
    return w;
  }
  t = std::clamp(Dot2D(p - v, d) / l2, 0.0f, 1.0f);
  return v + d * t;
}

float StrokeLayer::FindClosestPoint(const CurveList& curves, AnimationPos& fromAnimPos,
                                    Vec3 fromPosition, float maxDist, float segmentLength,
                                    float iterateDist, bool justTouched) {
  if (curves.empty()) return std::numeric_limits<float>::infinity();
  const int last = int(curves.size()) - 1;
  const Vec3 F = fromPosition;
  const Vec3 A = PositionAt(curves, fromAnimPos);
  const float d0 = Dist2D(A, F);
  float best = d0;
  if (d0 > maxDist && justTouched) return d0;
  if (!(iterateDist > 0)) return best;

  AnimationPos probe = fromAnimPos;
  Vec3 V = A;
  float remaining = segmentLength;
  while (remaining > 0) {
    const float step = std::min(remaining, iterateDist);
    float left = step;
    const AnimationPos before = probe;
    if (!IteratePosition(curves, probe, left, true) || probe == before) break;
    const Vec3 B = PositionAt(curves, probe);
    float tG;
    const Vec3 G = ProjectOnSegment(F, V, B, tG);
    const float d1 = Dist2D(G, F);
    float tH;
    const Vec3 H = ProjectOnSegment(B, A, F, tH);
    // The path has left the corridor around the straight line from the head to the finger:
    // the head must not jump across a loop to a part that merely lies near the finger.
    if (Dist2D(G, H) > maxDist) break;
    // Moving away behind the finger ends the search, except on the way to a corner within
    // reach and near the finger: past it the path may turn back towards a finger that has
    // already gone round it (cutting the corner a little).
    const bool atCorner = probe.n != before.n || probe.t >= 1;
    if (d1 > d0 && tG <= 0 && !atCorner && !CornerAhead(curves, probe, B, F, remaining, maxDist))
      break;
    if (tG > 0 && d1 <= maxDist && d1 <= best) {
      best = d1;
      fromAnimPos = Between(before, probe, tG, last);
    }
    V = B;
    remaining -= step;
  }
  return best;
}

// ---- Tracing ----

void StrokeLayer::RebuildTraced() {
  BuildFromCurves(m_stroke->curves(), animBeginPos, animEndPos, m_layerInfo->weight(),
                  m_segmentLength, kNoLimit, true);
  BuildTexCoord(0);
  BuildVertexColor();
}

void StrokeLayer::RecordSample(Vec3 q, float signedDist, Vec3 tangent, float maxDist,
                               bool newTouch) {
  Stroke& stroke = *m_stroke;
  const Letter* letter = stroke.letter();
  const float time = letter ? letter->m_drawTime : 0;
  q.z = 0;
  if (newTouch) {
    stroke.AddRecord(time, 0, signedDist, 0, maxDist, q);
    return;
  }
  if (stroke.drawingRecord().empty()) {
    // A trace that runs on from one stroke into the next stays one line.
    const Stroke* prev = letter ? letter->GetPrevStroke(&stroke) : nullptr;
    if (prev && !prev->drawingRecord().empty()) {
      DrawingRecord carried = prev->drawingRecord().back();
      carried.distToPrev = 0;
      carried.angle = 0;
      stroke.AddRecord(carried);
    }
  }
  if (stroke.drawingRecord().empty()) {
    stroke.AddRecord(time, 0, signedDist, 0, maxDist, q);
    return;
  }
  const float seg = m_segmentLength;
  // The newest sample of the previous frame was a partial step: it is replaced.
  {
    const DrawingRecord& newest = stroke.drawingRecord().back();
    if (newest.distToPrev > 0 && newest.distToPrev < seg && stroke.drawingRecord().size() > 1)
      stroke.RemoveLastRecord();
  }
  const DrawingRecord L = stroke.drawingRecord().back();
  const Vec3 D = Vec3(q.x - L.point.x, q.y - L.point.y, 0);
  const float len = D.xy().magnitude();
  if (len <= kMinRecordStep) return;
  const float a1 = Vec3::Cross(D / std::max(len, seg), tangent).z;
  Vec3 prevPoint = L.point;
  for (int i = 1;; ++i) {
    const float f = float(i) * seg / len;
    const float m = std::min(f, 1.0f);
    const Vec3 p = L.point + D * m;
    // The sample that reaches the finger is the last one; only it may be closer than a step.
    const bool final = f >= 1;
    const float distToPrev = final ? Dist2D(p, prevPoint) : seg;
    stroke.AddRecord(time, distToPrev, L.distance + (signedDist - L.distance) * m,
                     L.angle + (a1 - L.angle) * m, maxDist, p);
    if (final) break;
    prevPoint = p;
  }
}

bool StrokeLayer::InputAnimate(float& dt, Node* node, const TouchInfo& touch) {
  if (!m_stroke || !m_layerInfo || m_stroke->curves().empty()) return true;
  if (AnimationFinished(animEndPos, true)) return true;
  FingerStep step = AcceptTouch(touch, dt);
  if (step.accepted) {
    FollowFinger(step, touch, node, dt);
    JudgeStrokeEnd(step, touch);
    if (step.completed || step.dist <= step.maxDist) {
      KeepTrace(step);
      dt = 0;
      return false;
    }
    // Off the path: the move that left it is still recorded.
    if (step.wasAdvancing)
      RecordSample(step.pen, step.dist * step.side, step.tangent, step.maxDist, step.newTouch);
  }
  CountMistake(step);
  Recede(dt);
  dt = 0;
  return false;
}

StrokeLayer::FingerStep StrokeLayer::AcceptTouch(const TouchInfo& touch, float dt) {
  FingerStep step;
  step.maxDist = m_layerInfo->m_inputAnimatedParams.m_TouchMaxDist * 0.5f;
  // Over a control the finger counts only to carry on a trace, or to lift.
  step.accepted = touch.m_touchType == TouchType::OutsideUI ||
                  (touch.m_touchType == TouchType::OverUI && (m_advancing || touch.m_justReleased));
  step.newTouch = touch.m_justTouched && touch.m_touchType == TouchType::OutsideUI;
  step.wasAdvancing = m_advancing;
  Letter* letter = m_stroke->letter();
  if (!letter) return step;
  // The drawing clock runs from the first touch until the glyph is traced; the idle clock from
  // the last accepted touch.
  if (letter->m_drawTime != 0) letter->m_drawTime += dt;
  letter->m_inputIdle += dt;
  if (step.accepted) {
    if (step.newTouch && letter->m_drawTime == 0 && !AnimationStarted(true))
      letter->m_drawTime += dt;
    letter->m_inputIdle = 0;
  }
  return step;
}

void StrokeLayer::FollowFinger(FingerStep& step, const TouchInfo& touch, const Node* node,
                               float dt) {
  const LayerInfo::InputAnimatedParams& P = m_layerInfo->m_inputAnimatedParams;
  const CurveList& curves = m_stroke->curves();
  const Mat4 toLocal = node ? node->worldToLocal() : Mat4::Identity();
  step.finger = toLocal.MultiplyPoint(Vec3(touch.m_crtPos.x, touch.m_crtPos.y, 0));
  step.prevFinger = toLocal.MultiplyPoint(Vec3(touch.m_prevPos.x, touch.m_prevPos.y, 0));
  step.finger.z = step.prevFinger.z = 0;
  step.motion = step.finger - step.prevFinger;
  const bool wasAtStart = animEndPos == AnimationPos(0, 0);

  // A finger that sets off much nearer a later stroke's start than this one's is tracing that
  // stroke: this stroke's head stays and the finger counts as off its path.
  if (wasAtStart && !m_advancing && NearerALaterStart(step))
    step.dist = std::numeric_limits<float>::infinity();
  else
    step.dist = FindClosestPoint(curves, animEndPos, step.finger, step.maxDist,
                                 P.m_ForwardSpeed * dt, kSearchStep, !m_advancing);
  step.onPath = PositionAt(curves, animEndPos);
  step.tangent = TangentAt(curves, animEndPos);

  // A stroke cannot be entered by moving against its direction.
  if (!step.newTouch && wasAtStart && animEndPos != AnimationPos(0, 0) &&
      Dot2D(step.motion, step.tangent) <= 0)
    animEndPos.Clear();

  step.pen = step.finger;
  if (P.m_AssistFactor > 0) {
    // Strongest on the path, fading out smoothly at the edge of the band.
    const float k = step.maxDist > 0 ? std::clamp(step.dist / step.maxDist, 0.0f, 1.0f) : 1.0f;
    const float a = P.m_AssistFactor * (1 - k * k * (3 - 2 * k));
    step.pen = step.finger + (step.onPath - step.finger) * a;
    step.pen.z = 0;
    step.dist *= 1 - a;
  }
  step.side = Vec3::Cross(step.onPath - step.pen, step.tangent).z < 0 ? -1.0f : 1.0f;
}

void StrokeLayer::JudgeStrokeEnd(FingerStep& step, const TouchInfo& touch) {
  const Letter* letter = m_stroke->letter();
  const Stroke* next = letter ? letter->GetNextStroke(m_stroke) : nullptr;
  const bool nextJoins =
      next && !next->curves().empty() &&
      (next->GetStartPos() - m_stroke->GetEndPos()).xy().sqrMagnitude() <= kJoinedSqr;
  if (!AnimationFinished(animEndPos, true)) {
    if (!NearTheEnd(step)) return;
    const bool runOn = !step.newTouch && nextJoins && RunsOnInto(*next, step);
    if (touch.m_justReleased || runOn) {
      animEndPos.Reset(lastIndex(), 1);
      step.completed = true;
    }
  } else if (!touch.m_justReleased) {
    // The end is reached: a stroke followed by a pen lift waits for the finger to be lifted,
    // one that flows on into the next is complete as soon as the finger follows it.
    if (nextJoins && Dist2D(step.finger, next->GetStartPos()) <= step.maxDist)
      step.completed = true;
    else
      animEndPos.t = kHeldT;
  } else {
    step.completed = true;
  }
}

bool StrokeLayer::NearerALaterStart(const FingerStep& step) const {
  const Letter* letter = m_stroke->letter();
  if (!letter) return false;
  const float own = Dist2D(step.finger, m_stroke->GetStartPos());
  bool later = false;
  for (const auto& s : letter->m_strokeList) {
    if (s.get() == m_stroke) {
      later = true;
    } else if (later && !s->curves().empty() &&
               own - Dist2D(step.finger, s->GetStartPos()) > step.maxDist * kLaterStartMargin) {
      return true;
    }
  }
  return false;
}

bool StrokeLayer::NearTheEnd(const FingerStep& step) const {
  const LayerInfo::InputAnimatedParams& P = m_layerInfo->m_inputAnimatedParams;
  // A dot at fault is not finished by lifting the finger on it.
  if (animEndPos.n < lastIndex() || (m_fault && m_stroke->IsPoint())) return false;
  const Vec3 E = m_stroke->GetEndPos();
  // A dot's traced head always sits on it, so the finger itself must be lifted on the dot.
  const bool byFinger = P.m_EndStrokeType == EndStrokeType::Precise || m_stroke->IsPoint();
  const Vec3 X = byFinger ? step.pen : step.onPath;
  // A dot has no length to advance along: the finger within the band has reached its end. An
  // exact match alone would depend on how the screen rounds the finger's position.
  const bool farEnough = animEndPos.t > kEndReachT || m_stroke->IsPoint();
  return (X.x == E.x && X.y == E.y) ||
         ((X - E).xy().sqrMagnitude() <= step.maxDist * step.maxDist && farEnough);
}

bool StrokeLayer::RunsOnInto(const Stroke& next, const FingerStep& step) const {
  // A child may run on through a sharp corner into the next stroke without lifting.
  const Vec3 endT = m_stroke->curves().back()->GetTangentSafe(1, kSafeEpsilon);
  const Vec3 nextT = next.curves().front()->GetTangentSafe(0, kSafeEpsilon);
  const Vec3 S = next.GetStartPos();
  const float towardsNext = Dot2D(step.motion, nextT);
  return Dot2D(endT, nextT) <= kSharpCornerDot &&
         Dist2D(step.finger, S) > Dist2D(step.prevFinger, S) &&
         towardsNext > Dot2D(step.motion, step.tangent) && towardsNext > 0;
}

void StrokeLayer::KeepTrace(const FingerStep& step) {
  RebuildTraced();
  PlayProgressSounds();
  m_advancing = step.dist <= step.maxDist;
  m_fault = !m_advancing;
  if (m_advancing)
    RecordSample(step.pen, step.dist * step.side, step.tangent, step.maxDist, step.newTouch);
}

void StrokeLayer::PlayProgressSounds() {
  const LayerInfo::InputAnimatedParams& P = m_layerInfo->m_inputAnimatedParams;
  SoundPlayer* sound = m_stroke->soundPlayer();
  if (sound && P.m_DrawingSound && AnimationStarted(true))
    sound->PlaySound(P.m_DrawingSound, true, true, P.m_DrawingFadeIn);
  if (LayerAnimationFinished(true)) {
    m_layerInfo->ReleaseCheckPoint(0);
    m_layerInfo->ReleaseCheckPoint(1);
    if (sound && P.m_DrawingSound) sound->Pause(P.m_DrawingSound, P.m_DrawingFadeOut);
    PlayOnce(sound, P.m_FinishSound);
  } else if (AnimationFinished(true)) {
    PlayOnce(sound, P.m_StrokeEndSound);
  }
}

void StrokeLayer::CountMistake(const FingerStep& step) {
  const LayerInfo::InputAnimatedParams& P = m_layerInfo->m_inputAnimatedParams;
  SoundPlayer* sound = m_stroke->soundPlayer();
  if (sound && P.m_DrawingSound) sound->Pause(P.m_DrawingSound, P.m_DrawingFadeOut);
  const bool forgiven = P.m_EndStrokeType == EndStrokeType::EasyNoFault &&
                        (animEndPos.t == kHeldT || animEndPos.t == 0);
  if (step.accepted && (step.wasAdvancing || step.newTouch) && !AnimationFinished(true) &&
      !forgiven) {
    PlayOnce(sound, step.newTouch ? P.m_OffSound : P.m_FailSound);
    Letter* letter = m_stroke->letter();
    if (letter && LayerAnimationStarted(true)) ++letter->m_mistakes;
    m_fault = true;
  }
  m_advancing = false;
}

void StrokeLayer::Recede(float dt) {
  const LayerInfo::InputAnimatedParams& P = m_layerInfo->m_inputAnimatedParams;
  // A reached end waiting for the finger to lift stays where it is.
  const bool held = P.m_EndStrokeType != EndStrokeType::Precise && animEndPos.n >= lastIndex() &&
                    animEndPos.t == kHeldT;
  if (held) return;
  const AnimationPos before = animEndPos;
  float back = P.m_BackwardSpeed * dt;
  IteratePosition(m_stroke->curves(), animEndPos, back, false);
  if (animEndPos == before) return;
  if (animEndPos == AnimationPos(0, 0))
    ClearDrawInfo();
  else
    RebuildTraced();
}

// ---- Guide ----

void StrokeLayer::DisplayCheckPoint(int i, const StrokeLayer* guidedLayer) {
  if (!m_layerInfo || m_layerInfo->GetCheckPoint(i)) return;
  const Stroke* stroke = guidedLayer && guidedLayer->m_stroke ? guidedLayer->m_stroke : m_stroke;
  if (!stroke || stroke->curves().empty()) return;
  Node* cp = m_layerInfo->AcquireCheckPoint(i);
  if (!cp) return;
  if (Node* node = m_stroke->node(); node && cp->parent() != node) cp->SetParent(node);
  const Vec3 at = i == 0 ? stroke->GetStartPos() : stroke->GetEndPos();
  cp->setLocalPosition({at.x, at.y, i == 0 ? kStartCheckpointZ : kEndCheckpointZ});
  if (TransformAnimation* spring = cp->GetBehaviour<TransformAnimation>()) {
    const Node* templ = m_layerInfo->m_checkPoints[size_t(i)].get();
    const Vec3 full = templ ? templ->localScale() : Vec3::one();
    cp->setLocalScale({kPopScale, kPopScale, 1});
    spring->Reset();
    spring->setScale(full.xy());
    PlayOnce(m_stroke->soundPlayer(), m_layerInfo->m_checkPointSounds[size_t(i)]);
  }
}

void StrokeLayer::PlaceCheckPoint(Node* cp, const StrokeLayer& traced) {
  const CurveList& curves = m_stroke->curves();
  Vec3 at = PositionAt(curves, traced.animEndPos);
  const LayerInfo::GuideAnimationParams& G = m_layerInfo->m_guideAnimationParams;
  Vec3 finger;
  if (!G.m_IdealStartCheckpoint && traced.advancing() && traced.GetLastRecordedPos(finger))
    at = finger;
  cp->setLocalPosition({at.x, at.y, cp->localPosition().z});
  cp->setLocalRotation(Quat::LookUp(TangentAt(curves, traced.animEndPos)));
}

bool StrokeLayer::AnimateGuide(float& dt) {
  const CurveList& curves = m_stroke->curves();
  if (curves.empty()) return dt > 0;
  const LayerInfo& info = *m_layerInfo;
  const LayerInfo::GuideAnimationParams& G = info.m_guideAnimationParams;
  Letter* letter = m_stroke->letter();
  StrokeLayer* traced = m_stroke->GetLayerStroke(DrawType::InputAnimated);

  // The demonstration goes first.
  if (const StrokeLayer* demo = m_stroke->GetLayerStroke(DrawType::AutoAnimated)) {
    const bool replay = letter && letter->m_repeatCount > 0;
    if (demo->m_layerInfo && demo->m_layerInfo->Active(replay) &&
        !demo->LayerAnimationFinished(true) && (!traced || !traced->LayerAnimationStarted(true)))
      return true;
  }
  if (!traced) return false;

  const int last = lastIndex();
  if (traced->animEndPos.n >= last && traced->animEndPos.t >= 1) {
    if (traced->animEndPos.t == 1) {
      m_layerInfo->ReleaseCheckPoint(0);
      m_layerInfo->ReleaseCheckPoint(1);
      traced->animEndPos.t = kGuideDoneT;
      ClearDrawInfo();
    }
    return true;
  }

  const Curve& headCurve = *curves[size_t(std::clamp(traced->animEndPos.n, 0, last))];
  if (G.m_StartCheckpoint &&
      headCurve.GetVelocitySafe(std::clamp(traced->animEndPos.t, 0.0f, 1.0f), kSafeEpsilon)
              .magnitude() > kMinCheckpointVelocity) {
    DisplayCheckPoint(0, traced);
    Node* cp = m_layerInfo->GetCheckPoint(0);
    if (cp) PlaceCheckPoint(cp, *traced);
    // A short pause before the guide sets off, so the child sees where to start.
    if (!AnimationStarted(true) && !m_waitServed) {
      m_fWaitT = kGuideStartPause;
      m_waitServed = true;
    }
    if (m_fWaitT > 0) {
      if (m_fWaitT >= dt) {
        m_fWaitT -= dt;
        dt = 0;
        return false;
      }
      dt -= m_fWaitT;
      m_fWaitT = 0;
    }
    if (cp && traced->AnimationStarted(true)) {
      const float a = std::clamp(G.m_CheckpointPulseAmp, 0.0f, 1.0f);
      const float k =
          1 - a + a * (std::sin(2 * kPi * G.m_CheckpointPulseFreq * Time::time()) + 1) * 0.5f;
      const Node* templ = info.m_checkPoints[0].get();
      const Vec3 full = templ ? templ->localScale() : Vec3::one();
      if (TransformAnimation* spring = cp->GetBehaviour<TransformAnimation>())
        spring->setScale({k * full.x, k * full.y});
      else
        cp->setLocalScale({k * full.x, k * full.y, full.z});
    }
  }

  const float speed =
      letter && letter->FirstStroke(m_stroke, true) ? G.m_FirstAnimSpeed : G.m_OtherAnimsSpeed;
  const AnimationPos before = animEndPos;
  float length = speed * dt;
  IteratePosition(length, true);
  if (animEndPos != before || animBeginPos != traced->animEndPos) {
    animBeginPos = traced->animEndPos;
    animBeginPos.CheckBounds(0, last);
    BuildFromCurves(curves, animBeginPos, animEndPos, info.weight(), m_segmentLength, kNoLimit,
                    true);
    BuildTexCoord(0);
    BuildVertexColor();
    if (Node* hand = m_layerInfo->AcquireHand()) {
      if (Node* node = m_stroke->node(); node && hand->parent() != node) hand->SetParent(node);
      const bool left = letter && letter->m_leftHanded;
      const Node* templ = info.m_handPointer.get();
      Vec3 scale = templ ? templ->localScale() : hand->localScale();
      scale.x = left ? -std::fabs(scale.x) : std::fabs(scale.x);
      hand->setLocalScale(scale);
      const Vec3 head = PositionAt(curves, animEndPos);
      hand->setLocalPosition(
          {head.x + (left ? -kHandOffset : kHandOffset), head.y - kHandOffset, kHandZ});
    }
    return false;
  }

  if (G.m_EndCheckpoint) DisplayCheckPoint(1, traced);
  if (LayerAnimationFinished(true)) m_layerInfo->ReleaseHand();
  return false;
}

}  // namespace tl
