/*
 * Turns strokes into a finger path of one frame per time step, and places such frames in the world
 * or on the screen. Each stroke with curves is sampled into a polyline, which Synth walks at the
 * tracing speed while appending frames. Whether the finger is down carries over from stroke to
 * stroke and decides if the next touch begins or moves. EndStroke must follow Stroke, because it
 * rests and lifts at the end point Stroke stored.
 */
#include "trace_synth.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "platform/camera.h"
#include "platform/node.h"
#include "render/letter.h"
#include "render/stroke.h"

namespace tl::test {

namespace {

using Phase = ScriptedPointerInput::Phase;

// A stroke as a dense polyline with the arc length at each point.
struct Path {
  std::vector<Vec2> points;
  std::vector<float> lengths;

  float length() const { return lengths.empty() ? 0 : lengths.back(); }

  // Position and unit left normal at arc length s.
  void At(float s, Vec2& pos, Vec2& normal) const {
    s = std::clamp(s, 0.0f, length());
    // Finds the segment that holds s. With lengths 0, 1, 3 and s = 2, i is 2 and f is 0.5; at s =
    // 3 the search runs off the end and the clamp brings i back to 2, with f = 1. The path needs
    // at least two points.
    size_t i = size_t(std::upper_bound(lengths.begin(), lengths.end(), s) - lengths.begin());
    i = std::clamp<size_t>(i, 1, points.size() - 1);
    const float span = lengths[i] - lengths[i - 1];
    const float f = span > 0 ? (s - lengths[i - 1]) / span : 0;
    pos = points[i - 1] + (points[i] - points[i - 1]) * f;
    Vec2 d = points[i] - points[i - 1];
    const float m = d.magnitude();
    // A segment of no length has no direction, so it counts as pointing up, which makes the left
    // normal (-1, 0).
    d = m > 0 ? d / m : Vec2(0, 1);
    normal = {-d.y, d.x};
  }
};

Path MakePath(const Stroke& stroke) {
  Path p;
  constexpr int kPerSegment = 256;
  for (const auto& c : stroke.curves()) {
    // Later curves skip their first sample, which would repeat the joint: two curves give 257 +
    // 256 points.
    for (int i = p.points.empty() ? 0 : 1; i <= kPerSegment; ++i) {
      const Vec2 q = c->GetPosition(float(i) / kPerSegment).xy();
      const float l = p.points.empty() ? 0 : p.lengths.back() + (q - p.points.back()).magnitude();
      p.points.push_back(q);
      p.lengths.push_back(l);
    }
  }
  if (p.points.size() == 1) {
    p.points.push_back(p.points[0]);
    p.lengths.push_back(0);
  }
  return p;
}

class Synth {
 public:
  explicit Synth(const TraceSettings& s) : m_s(s), m_rng(s.seed) {
    std::uniform_real_distribution<float> phase(0, 2 * kPi);
    for (float& f : m_phase) f = phase(m_rng);
  }

  void Emit(Phase phase, Vec2 pos) {
    m_frames.push_back({phase, pos});
    m_down = phase == Phase::Began || phase == Phase::Moved;
  }
  // Touching: a new touch when the finger is up, else a move.
  void Touch(Vec2 pos) { Emit(m_down ? Phase::Moved : Phase::Began, pos); }
  void Lift(Vec2 pos) {
    // Ended is sent only for a touch that is down, so lifting a raised finger just adds idle
    // frames.
    if (m_down) Emit(Phase::Ended, pos);
    for (int i = 0; i < m_s.liftFrames; ++i) Emit(Phase::None, {});
  }
  // A straight move at the tracing speed.
  void MoveTo(Vec2 from, Vec2 to) {
    const float len = (to - from).magnitude();
    // At the default 0.025 units a frame, a move of 0.31 takes 13 frames. A move of no length
    // still gives one touch.
    const int n = std::max(1, int(std::ceil(len / (m_s.speed * m_s.dt))));
    for (int i = 1; i <= n; ++i) Touch(from + (to - from) * (float(i) / float(n)));
  }
  float Offset(float s) const {
    // The two weights add up to 1, so the offset stays within jitter of drift.
    const float wobble = 0.65f * std::sin(2 * kPi * s / 0.9f + m_phase[0]) +
                         0.35f * std::sin(2 * kPi * s / 0.31f + m_phase[1]);
    return m_s.drift + m_s.jitter * wobble;
  }
  Vec2 Finger(const Path& p, float s) const {
    Vec2 pos, normal;
    p.At(s, pos, normal);
    return pos + normal * Offset(s);
  }

  void Stroke(const Path& p, int index) {
    const Vec2 start = Finger(p, 0);
    if (index == m_s.farTouchStroke) {
      // Ends a touch still running from the stroke before, so that the far touch is a new one. It
      // lasts restFrames + 1 frames, one Began and the rest Moved.
      Lift(start);
      for (int i = 0; i <= m_s.restFrames; ++i) Touch(start + m_s.farOffset);
      Lift(start + m_s.farOffset);
    }
    // A finger that ran on from the last stroke is still down and goes on without a rest.
    if (!m_down) {
      for (int i = 0; i <= m_s.restFrames; ++i) Touch(start);
    }
    if (index == m_s.wrongWayStroke && p.length() > 0) {
      Vec2 pos, normal;
      p.At(0, pos, normal);
      // Turns the left normal back by a quarter, which gives the writing direction again.
      const Vec2 dir(normal.y, -normal.x);
      const Vec2 back = start - dir * m_s.wrongWayLength;
      MoveTo(start, back);
      MoveTo(back, start);
    }
    // True from the start for the other strokes, so the detour happens at most once, on the chosen
    // one.
    bool strayed = index != m_s.strayStroke;
    const float length = p.length();
    float s = 0;
    while (s < length) {
      // The pace must stay above zero for s to reach the end; the default wobble of 0.2 keeps it
      // between 0.8 and 1.2.
      const float pace = 1 + m_s.speedWobble * std::sin(2 * kPi * s / 1.3f + m_phase[2]);
      s = std::min(length, s + m_s.speed * pace * m_s.dt);
      if (!strayed && s >= m_s.strayAt * length) {
        strayed = true;
        Vec2 pos, normal;
        p.At(s, pos, normal);
        const Vec2 here = Finger(p, s);
        const Vec2 away = here + normal * m_s.strayDistance;
        MoveTo(here, away);
        for (int i = 0; i < m_s.strayFrames; ++i) Touch(away);
        MoveTo(away, here);
      }
      Touch(Finger(p, s));
    }
    m_end = Finger(p, length);
  }

  void EndStroke(bool runOn) {
    // The finger stays down, so the next stroke's first touch is a move.
    if (runOn) return;
    for (int i = 0; i < m_s.restFrames; ++i) Touch(m_end);
    Lift(m_end);
  }

  std::vector<TraceFrame> m_frames;

 private:
  TraceSettings m_s;
  std::mt19937 m_rng;
  float m_phase[3] = {};
  bool m_down = false;
  Vec2 m_end;
};

}  // namespace

std::vector<TraceFrame> SynthesiseTrace(const std::vector<const tl::Stroke*>& strokes,
                                        const TraceSettings& settings) {
  Synth synth(settings);
  for (size_t i = 0; i < strokes.size(); ++i) {
    // Skipped strokes still use up an index, so the stroke numbers in the settings refer to the
    // whole list.
    if (strokes[i]->curves().empty()) continue;
    synth.Stroke(MakePath(*strokes[i]), int(i));
    bool runOn = false;
    if (!settings.liftBetweenStrokes && i + 1 < strokes.size() &&
        !strokes[i + 1]->curves().empty() && !strokes[i]->IsPoint() && !strokes[i + 1]->IsPoint()) {
      // The limit is a squared distance, about 0.032 units: a gap of 0.03 runs on, one of 0.04
      // lifts.
      runOn =
          (strokes[i + 1]->GetStartPos() - strokes[i]->GetEndPos()).xy().sqrMagnitude() <= 0.001f;
    }
    synth.EndStroke(runOn);
  }
  return synth.m_frames;
}

std::vector<TraceFrame> SynthesiseTrace(const Letter& letter, const TraceSettings& settings) {
  std::vector<const tl::Stroke*> strokes;
  for (const auto& s : letter.m_strokeList) strokes.push_back(s.get());
  return SynthesiseTrace(strokes, settings);
}

Vec2 ToWorld(const Node& glyphNode, Vec2 local) {
  return glyphNode.TransformPoint(Vec3(local.x, local.y, 0)).xy();
}

std::vector<ScriptedPointerInput::Sample> ToPixels(const std::vector<TraceFrame>& frames,
                                                   const Node& glyphNode, const Camera& camera) {
  std::vector<ScriptedPointerInput::Sample> out;
  out.reserve(frames.size());
  for (const TraceFrame& f : frames) {
    Vec2 pixel;
    // Frames without a finger keep the default pixel but are still passed on, so the timing is
    // unchanged.
    if (f.phase != Phase::None) {
      const Vec2 w = ToWorld(glyphNode, f.position);
      pixel = camera.WorldToScreenPoint(Vec3(w.x, w.y, 0)).xy();
    }
    out.push_back({f.phase, pixel});
  }
  return out;
}

TouchInfo TouchFor(Phase phase, Vec2 world, const TouchInfo& previous) {
  if (phase == Phase::None) return TouchInfo(TouchType::None, false, false, {}, previous.m_crtPos);
  // A new touch gives its own position as the previous one, so it does not seem to jump from where
  // the last touch ended.
  const bool began = phase == Phase::Began;
  return TouchInfo(TouchType::OutsideUI, began, phase == Phase::Ended, world,
                   began ? world : previous.m_crtPos);
}

}  // namespace tl::test
