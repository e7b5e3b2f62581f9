#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"
#include "platform/touch_sample.h"

namespace tl {

class Camera;
class Letter;

// A finger played back one sample per frame, for scripted runs of an exercise:
//   {"space": "pixels" | "glyph", "dt": 0.016667,
//    "frames": [{"phase": "none" | "began" | "moved" | "ended", "x": 0, "y": 0}, ...]}
// Pixel positions count from the bottom left of the screen. Glyph positions are in the font's
// own units, as glyphdump prints a glyph's strokes; they follow the glyph's current place on
// the screen, its set's vertical offset included, so a script written from a font's strokes
// works for any glyph at any screen size. dt is the clock step of the run.
struct InputScript {
  enum class Space { Pixels = 0, Glyph = 1 };
  using Phase = TouchSample::Phase;
  struct Frame {
    Phase phase = Phase::None;
    Vec2 position;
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
};

// Plays a script frame by frame, turning each sample into screen pixels at the moment it is
// played.
class InputScriptPlayer {
 public:
  explicit InputScriptPlayer(InputScript script) : m_script(std::move(script)) {}

  // The next frame's sample; false once the script has run out. Glyph positions are raised by
  // the glyph's vertical offset and go through its transform and the view; without a glyph
  // they are taken as world units.
  bool Next(const Letter* glyph, const Camera* view, InputScript::Phase& phase, Vec2& pixel);
  // Where a position of the script lies on the screen now.
  Vec2 ToPixels(Vec2 position, const Letter* glyph, const Camera* view) const;

  const InputScript& script() const { return m_script; }
  size_t played() const { return m_next; }
  bool finished() const { return m_next >= m_script.frames.size(); }

 private:
  InputScript m_script;
  size_t m_next = 0;
};

}  // namespace tl
