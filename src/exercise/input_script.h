#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input.h"
#include "platform/math.h"
#include "platform/touch_sample.h"

namespace tl {

class Camera;
class Letter;

// A finger played back one sample per frame, for scripted runs of an exercise:
//   {"space": "pixels" | "glyph", "dt": 0.016667,
//    "frames": [{"phase": "none" | "began" | "moved" | "ended", "x": 0, "y": 0}, ...]}
// A frame may also act on the UI by a node's path, in either space: {"tap": "/Canvas/Menu/Play"}
// presses at the centre of the node's rectangle on the screen and releases on the next frame;
// {"drag": "/path", "to": [x, y]} presses there and moves to the pixel (x, y) over
// kDragMoves frames before releasing; {"key": "back" | "return" | "backspace" | "space"}
// releases the key; {"text": "Mia"} types the text into the field taking text input. A node
// missing, hidden or covered when its frame is played stops the
// script with an error naming the frame and the path.
// Pixel positions count from the bottom left of the screen. Glyph positions are in the font's
// own units, as glyphdump prints a glyph's strokes; they follow the glyph's current place on
// the screen, its set's vertical offset included, so a script written from a font's strokes
// works for any glyph at any screen size. dt is the clock step of the run.
struct InputScript {
  enum class Space { Pixels = 0, Glyph = 1 };
  using Phase = TouchSample::Phase;
  enum class Action { Touch = 0, Tap = 1, Drag = 2, Key = 3, Text = 4 };
  static constexpr int kDragMoves = 8;
  struct Frame {
    Frame() = default;
    // A touch.
    Frame(Phase p, Vec2 at) : phase(p), position(at) {}

    Action action = Action::Touch;
    Phase phase = Phase::None;
    Vec2 position;     // a touch's; a drag's end, in pixels
    std::string path;  // the node a tap or drag acts on
    Key key = Key::Escape;
    std::string text;  // typed by a text frame
  };

  Space space = Space::Pixels;
  float dt = 1.0f / 60.0f;
  std::vector<Frame> frames;

  // The script in text, or false with "<fileName>: <JSON path>: <what is wrong>" in *error.
  // A finger must go down ("began") before it moves or lifts, and lift ("ended") before it
  // goes down again or leaves the screen ("none").
  static bool Parse(std::string_view text, const std::string& fileName, InputScript& out,
                    std::string* error);
  static bool Load(const std::string& path, InputScript& out, std::string* error);
  // Frames the script plays: a tap takes two, a drag kDragMoves + 2.
  int playedFrameCount() const;
};

// Plays a script frame by frame, turning each sample into screen pixels at the moment it is
// played.
class InputScriptPlayer {
 public:
  explicit InputScriptPlayer(InputScript script) : m_script(std::move(script)) {}

  // The next frame's sample; false once the script has run out. Glyph positions are raised by
  // the glyph's vertical offset and go through its transform and the view; without a glyph
  // they are taken as world units.
  // A frame acting on a node that cannot take it ends the script with the reason in *error.
  bool Next(const Letter* glyph, const Camera* view, TouchSample& sample, std::string* error);
  // The finger only, for scripts of touches.
  bool Next(const Letter* glyph, const Camera* view, InputScript::Phase& phase, Vec2& pixel) {
    TouchSample s;
    const bool more = Next(glyph, view, s, nullptr);
    phase = s.phase;
    pixel = s.position;
    return more;
  }
  // Where a position of the script lies on the screen now.
  Vec2 ToPixels(Vec2 position, const Letter* glyph, const Camera* view) const;

  const InputScript& script() const { return m_script; }
  size_t played() const { return m_next; }
  bool finished() const { return m_next >= m_script.frames.size() && m_pending.empty(); }

 private:
  // Starts a tap or drag: the press now, the rest queued; false with the reason.
  bool StartOnNode(const InputScript::Frame& f, TouchSample& sample, std::string* error);

  InputScript m_script;
  size_t m_next = 0;
  // The rest of a tap or drag, played before the next frame of the script.
  std::deque<TouchSample> m_pending;
};

}  // namespace tl
