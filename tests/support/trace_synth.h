#pragma once

#include <cstdint>
#include <vector>

#include "input/touch_input.h"
#include "platform/headless/scripted_input.h"
#include "platform/math.h"

namespace tl {
class Camera;
class Letter;
class Node;
class Stroke;
}  // namespace tl

namespace tl::test {

// How a synthetic child traces a glyph.
struct TraceSettings {
  float dt = 1.0f / 60;
  // Along the path, glyph units per second; the pace wavers by speedWobble around it.
  float speed = 1.5f;
  float speedWobble = 0.2f;
  // A smooth wobble across the path (glyph units), and a steady offset to the left of the
  // writing direction (negative: to the right).
  float jitter = 0;
  float drift = 0;
  // Lift between strokes; when false the finger runs on wherever the next stroke starts at the
  // end of this one (and lifts only where the pen must).
  bool liftBetweenStrokes = true;
  int liftFrames = 4;
  // Frames the finger rests at the start of a stroke and at its end before lifting.
  int restFrames = 3;
  // This stroke is begun by first moving against its direction for wrongWayLength.
  int wrongWayStroke = -1;
  float wrongWayLength = 0.3f;
  // Partway (strayAt of its length) along this stroke the finger leaves the path sideways by
  // strayDistance, stays there strayFrames and comes back.
  int strayStroke = -1;
  float strayAt = 0.5f;
  float strayDistance = 1.5f;
  int strayFrames = 20;
  // Before this stroke the child touches down farOffset away from its start, then lifts.
  int farTouchStroke = -1;
  Vec2 farOffset{3, 0};
  uint32_t seed = 1;
};

// One frame of the finger in glyph-local units.
struct TraceFrame {
  ScriptedPointerInput::Phase phase = ScriptedPointerInput::Phase::None;
  Vec2 position;
};

// A child-like finger path over the strokes, one sample per frame of settings.dt.
std::vector<TraceFrame> SynthesiseTrace(const std::vector<const Stroke*>& strokes,
                                        const TraceSettings& settings);
std::vector<TraceFrame> SynthesiseTrace(const Letter& letter, const TraceSettings& settings);

// Frames placed by the glyph node's transform into world units, or into screen pixels of the
// camera for ScriptedPointerInput.
Vec2 ToWorld(const Node& glyphNode, Vec2 local);
std::vector<ScriptedPointerInput::Sample> ToPixels(const std::vector<TraceFrame>& frames,
                                                   const Node& glyphNode, const Camera& camera);

// The frame's touch sample as touch input makes it from a finger at a world position.
TouchInfo TouchFor(ScriptedPointerInput::Phase phase, Vec2 world, const TouchInfo& previous);

}  // namespace tl::test
