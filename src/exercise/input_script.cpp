/*
 * Reads a JSON script into checked frames and plays them back as touch, key and text samples.
 * Parsing reports problems by exception down to Parse, which turns them into an error string and
 * an empty script. During playback, Next hands out queued samples before it takes another frame,
 * because one tap or drag frame expands into several samples. Nodes and glyph positions are
 * resolved when their frame is played, so they follow the scene as it is then.
 */
#include "exercise/input_script.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/camera.h"
#include "platform/json_depth.h"
#include "platform/node.h"
#include "platform/resource_store.h"
#include "platform/ui/event_system.h"
#include "render/letter.h"

namespace tl {

namespace {

using Json = nlohmann::json;

// Carries the JSON path and the complaint; Parse catches it as std::exception together with the
// JSON library's own errors.
struct ScriptError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Being noreturn lets functions such as ParsePhase end in this call without returning a value.
[[noreturn]] void Fail(const std::string& path, const std::string& what) {
  throw ScriptError(path + ": " + what);
}

// Positions far beyond any screen are a mistake in the script, not a place to touch.
constexpr double kMaxCoordinate = 1e6;

// Both limits are inclusive, and they are tested on the double, before narrowing to float could
// overflow.
float Number(const Json& v, const std::string& path, double min, double max) {
  if (!v.is_number()) Fail(path, "expected a number");
  const double d = v.get<double>();
  if (!std::isfinite(d) || d < min || d > max) Fail(path, "out of range");
  return float(d);
}

// A value that is no string and an unknown word both fall through to the same error.
InputScript::Phase ParsePhase(const Json& v, const std::string& path) {
  using P = InputScript::Phase;
  if (v.is_string()) {
    const std::string& s = v.get_ref<const std::string&>();
    if (s == "none") return P::None;
    if (s == "began") return P::Began;
    if (s == "moved") return P::Moved;
    if (s == "ended") return P::Ended;
  }
  Fail(path, "expected \"none\", \"began\", \"moved\" or \"ended\"");
}

// Returns false instead of throwing, leaving *out unchanged, so that the caller words the error
// with its own path.
bool ParseKey(const Json& v, Key* out) {
  if (!v.is_string()) return false;
  const std::string& s = v.get_ref<const std::string&>();
  if (s == "back")
    *out = Key::Escape;
  else if (s == "return")
    *out = Key::Return;
  else if (s == "backspace")
    *out = Key::Backspace;
  else if (s == "space")
    *out = Key::Space;
  else
    return false;
  return true;
}

std::string NodePath(const Json& v, const std::string& path) {
  // rfind with position 0 can match only at the start, so this is a prefix test that an empty
  // string fails too. Whether the node exists is found out only at playback.
  if (!v.is_string() || v.get_ref<const std::string&>().rfind('/', 0) != 0)
    Fail(path, "expected a node path \"/Root/Child\"");
  return v.get<std::string>();
}

// {"tap": path}, {"drag": path, "to": [x, y]}, {"key": name} or {"text": typed}; the finger
// must be up.
InputScript::Frame ParseAction(const Json& f, const std::string& at, bool down) {
  using A = InputScript::Action;
  InputScript::Frame frame;
  const bool tap = f.contains("tap"), drag = f.contains("drag"), text = f.contains("text");
  // With several action names in one frame, the first in the order tap, drag, text, key wins and
  // the loop below rejects the others: {"tap": "/A", "key": "back"} as the first frame fails at
  // frames[0].key.
  const std::string key = tap ? "tap" : drag ? "drag" : text ? "text" : "key";
  for (const auto& [k, value] : f.items())
    if (k != key && !(drag && k == "to"))
      Fail(at + "." + k, drag ? "unknown key (expected \"drag\" and \"to\")"
                              : "unknown key (expected only \"" + key + "\")");
  // Keys and text are refused during a touch as well. The caller's finger state needs no update
  // after an action, since a tap or drag brings its own release.
  if (down) Fail(at + "." + key, "the finger is still down (a touch ends with \"ended\")");
  if (tap) {
    frame.action = A::Tap;
    frame.path = NodePath(f["tap"], at + ".tap");
  } else if (drag) {
    frame.action = A::Drag;
    frame.path = NodePath(f["drag"], at + ".drag");
    auto to = f.find("to");
    if (to == f.end()) Fail(at + ".to", "missing");
    if (!to->is_array() || to->size() != 2) Fail(at + ".to", "expected [x, y] in pixels");
    // The end point is in pixels even in a script whose space is glyph; StartOnNode uses it
    // without ToPixels.
    frame.position.x = Number((*to)[0], at + ".to[0]", -kMaxCoordinate, kMaxCoordinate);
    frame.position.y = Number((*to)[1], at + ".to[1]", -kMaxCoordinate, kMaxCoordinate);
  } else if (text) {
    frame.action = A::Text;
    if (!f["text"].is_string() || f["text"].get_ref<const std::string&>().empty())
      Fail(at + ".text", "expected the typed text as a string");
    frame.text = f["text"].get<std::string>();
  } else {
    frame.action = A::Key;
    if (!ParseKey(f["key"], &frame.key))
      Fail(at + ".key", "expected \"back\", \"return\", \"backspace\" or \"space\"");
  }
  return frame;
}

void ParseScript(const Json& doc, InputScript& out) {
  using P = InputScript::Phase;
  if (!doc.is_object()) Fail("(root)", "expected an object with \"frames\"");
  // A misspelt key is an error here, so it cannot silently leave a default in force.
  for (const auto& [key, value] : doc.items())
    if (key != "space" && key != "dt" && key != "frames")
      Fail(key, "unknown key (expected \"space\", \"dt\" or \"frames\")");

  if (auto it = doc.find("space"); it != doc.end()) {
    // A value of another JSON type compares unequal to both strings and ends in the same error.
    if (*it == "pixels")
      out.space = InputScript::Space::Pixels;
    else if (*it == "glyph")
      out.space = InputScript::Space::Glyph;
    else
      Fail("space", "expected \"pixels\" or \"glyph\"");
  }
  if (auto it = doc.find("dt"); it != doc.end()) {
    out.dt = Number(*it, "dt", 0, 1);
    // Tested after narrowing: Number lets 0 through, and a tiny value such as 1e-60 turns into 0
    // as a float.
    if (!(out.dt > 0)) Fail("dt", "expected seconds above 0, at most 1");
  }

  auto frames = doc.find("frames");
  if (frames == doc.end()) Fail("frames", "missing");
  if (!frames->is_array()) Fail("frames", "expected an array");
  out.frames.reserve(frames->size());
  // Whether the finger is down after the frames read so far; each touch frame is checked against
  // it and then updates it.
  bool down = false;
  for (size_t i = 0; i < frames->size(); ++i) {
    const Json& f = (*frames)[i];
    const std::string at = "frames[" + std::to_string(i) + "]";
    if (!f.is_object()) Fail(at, "expected an object with \"phase\"");
    if (f.contains("tap") || f.contains("drag") || f.contains("key") || f.contains("text")) {
      out.frames.push_back(ParseAction(f, at, down));
      continue;
    }
    for (const auto& [key, value] : f.items())
      if (key != "phase" && key != "x" && key != "y")
        Fail(at + "." + key, "unknown key (expected \"phase\", \"x\" or \"y\")");
    auto phase = f.find("phase");
    if (phase == f.end()) Fail(at + ".phase", "missing");
    InputScript::Frame frame;
    frame.phase = ParsePhase(*phase, at + ".phase");

    // The sequence began, moved, ended, none passes; a second began straight after the first
    // fails, as does moved after ended.
    const bool needsDown = frame.phase == P::Moved || frame.phase == P::Ended;
    if (needsDown && !down)
      Fail(at + ".phase", "the finger is not down (a touch starts with \"began\")");
    if (!needsDown && down)
      Fail(at + ".phase", "the finger is still down (a touch ends with \"ended\")");
    down = frame.phase == P::Began || frame.phase == P::Moved;

    // Only a "none" frame may omit coordinates, which then stay at their defaults; those it does
    // give are still checked.
    for (const char* axis : {"x", "y"}) {
      auto v = f.find(axis);
      if (v == f.end()) {
        if (frame.phase != P::None) Fail(at + "." + axis, "missing");
        continue;
      }
      float& c = axis[0] == 'x' ? frame.position.x : frame.position.y;
      c = Number(*v, at + "." + axis, -kMaxCoordinate, kMaxCoordinate);
    }
    out.frames.push_back(frame);
  }
}

}  // namespace

bool InputScript::Parse(std::string_view text, const std::string& fileName, InputScript& out,
                        std::string* error) {
  out = InputScript();
  try {
    // The nesting depth is checked before the parser sees the text, and a complaint takes the same
    // route out as a parse error.
    if (auto tooDeep = JsonDepth::Check(text)) throw std::runtime_error(*tooDeep);
    Json doc = Json::parse(text.begin(), text.end(), nullptr, true, /*ignore_comments=*/true);
    ParseScript(doc, out);
  } catch (const std::exception& e) {
    if (error) *error = fileName + ": " + e.what();
    // ParseScript may have filled in some frames before it threw; the reset keeps a partial script
    // from reaching the caller.
    out = InputScript();
    return false;
  }
  return true;
}

// An unreadable file leaves out as it was, whereas a failed Parse resets it.
bool InputScript::Load(const std::string& path, InputScript& out, std::string* error) {
  std::optional<std::string> text = ReadFileText(path);
  if (!text) {
    if (error) *error = path + ": cannot be read";
    return false;
  }
  return Parse(*text, path, out, error);
}

int InputScript::playedFrameCount() const {
  int n = 0;
  // One touch, one tap and one drag give 1 + 2 + 10 = 13 samples.
  for (const Frame& f : frames)
    n += f.action == Action::Tap ? 2 : f.action == Action::Drag ? kDragMoves + 2 : 1;
  return n;
}

Vec2 InputScriptPlayer::ToPixels(Vec2 position, const Letter* glyph, const Camera* view) const {
  if (m_script.space == InputScript::Space::Pixels) return position;
  Vec3 world(position, 0);
  // The offset is in the glyph's own units, so it has to be added before the node's transform
  // scales and moves the point.
  if (glyph) world.y += glyph->m_zOffset;
  if (glyph && glyph->node()) world = glyph->node()->TransformPoint(world);
  return view ? view->WorldToScreenPoint(world).xy() : world.xy();
}

bool InputScriptPlayer::StartOnNode(const InputScript::Frame& f, TouchSample& sample,
                                    std::string* error) {
  const bool tap = f.action == InputScript::Action::Tap;
  Scene* scene = Scene::Active();
  const Node* node = scene ? scene->Find(f.path) : nullptr;
  Vec2 centre;
  // An empty reason means that centre holds a point to press.
  const std::string why = EventSystem::TapPoint(node, &centre);
  if (!why.empty()) {
    if (error)
      *error = "frames[" + std::to_string(m_next - 1) + "]: " + (tap ? "tap" : "drag") + " \"" +
               f.path + "\": " + why;
    // Skipping to the end with nothing queued makes finished() true, so later calls to Next return
    // false. The message above needs m_next as it was: Next has already advanced it, hence the -
    // 1.
    m_next = m_script.frames.size();
    m_pending.clear();
    return false;
  }
  sample.phase = InputScript::Phase::Began;
  sample.position = centre;
  if (tap) {
    m_pending.push_back({InputScript::Phase::Ended, centre});
    return true;
  }
  // The press stays at the centre and the first move already covers an eighth of the way: from x =
  // 100 to 900 the moves are at 200, 300 and so on to 900, where the release follows.
  for (int i = 1; i <= InputScript::kDragMoves; ++i)
    m_pending.push_back({InputScript::Phase::Moved,
                         Vec2::Lerp(centre, f.position, float(i) / InputScript::kDragMoves)});
  m_pending.push_back({InputScript::Phase::Ended, f.position});
  return true;
}

bool InputScriptPlayer::Next(const Letter* glyph, const Camera* view, TouchSample& sample,
                             std::string* error) {
  sample = TouchSample();
  // The queue goes first, or the release of a tap would come after the next frame's sample.
  if (!m_pending.empty()) {
    sample = m_pending.front();
    m_pending.pop_front();
    return true;
  }
  if (finished()) return false;
  const InputScript::Frame& f = m_script.frames[m_next++];
  switch (f.action) {
    case InputScript::Action::Tap:
    case InputScript::Action::Drag:
      return StartOnNode(f, sample, error);
    case InputScript::Action::Key:
      sample.keyUp = true;
      sample.key = f.key;
      return true;
    case InputScript::Action::Text:
      sample.text = f.text;
      return true;
    case InputScript::Action::Touch:
      break;
  }
  sample.phase = f.phase;
  // Converted now rather than at load, so a glyph that has moved or been rescaled since the last
  // frame is still hit.
  sample.position = ToPixels(f.position, glyph, view);
  return true;
}

}  // namespace tl
