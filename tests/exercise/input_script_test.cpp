/*
 * Checks the reading of recorded touch input from JSON and its replay frame by frame. Parse and
 * Load turn text into a list of frames, each with a phase and perhaps a position, and report the
 * first problem with file and place. InputScriptPlayer then yields one frame per Next call and
 * converts its position to screen pixels at that moment, using the glyph's node and the camera
 * when the script is in glyph space.
 */
#include "exercise/input_script.h"

#include <gtest/gtest.h>

#include "platform/camera.h"
#include "platform/headless/headless_platform.h"
#include "platform/node.h"
#include "render/letter.h"
#include "support/paths.h"

namespace tl {
namespace {

using Phase = InputScript::Phase;

// A frame of phase "none" may leave out its position or give one; the other phases need both
// coordinates.
TEST(InputScriptTest, ReadsSpaceClockAndFrames) {
  InputScript s;
  std::string error;
  ASSERT_TRUE(InputScript::Parse(R"({
    // comments are allowed
    "space": "glyph", "dt": 0.02,
    "frames": [{"phase": "none"}, {"phase": "began", "x": 1, "y": -2.5},
               {"phase": "moved", "x": 1.5, "y": -2}, {"phase": "ended", "x": 2, "y": -2},
               {"phase": "none", "x": 9, "y": 9}]})",
                                 "t.json", s, &error))
      << error;
  EXPECT_EQ(s.space, InputScript::Space::Glyph);
  EXPECT_FLOAT_EQ(s.dt, 0.02f);
  ASSERT_EQ(s.frames.size(), 5u);
  EXPECT_EQ(s.frames[1].phase, Phase::Began);
  EXPECT_EQ(s.frames[1].position, Vec2(1, -2.5f));
  EXPECT_EQ(s.frames[3].phase, Phase::Ended);

  // The same script object is read into again, so space and dt must return to their defaults
  // instead of keeping "glyph" and 0.02 from the first text.
  ASSERT_TRUE(InputScript::Parse(R"({"frames": []})", "t.json", s, &error));
  EXPECT_EQ(s.space, InputScript::Space::Pixels) << "pixels unless told";
  EXPECT_FLOAT_EQ(s.dt, 1.0f / 60);
}

// Besides wrong types and unknown keys, the parser checks the order of phases: a finger goes down
// once, may move, and must end before "none" or another "began". Frame indices in the messages
// count from 0, so the second frame is frames[1].
TEST(InputScriptTest, AMalformedScriptNamesTheFileAndThePlace) {
  struct Case {
    const char* text;
    const char* message;
  } cases[] = {
      {R"({"frames": [)", "s.json: [json.exception.parse_error"},
      {R"([])", "s.json: (root): expected an object"},
      {R"({"frames": [], "speed": 2})", "s.json: speed: unknown key"},
      {R"({"space": "world", "frames": []})", "s.json: space: expected \"pixels\" or \"glyph\""},
      {R"({"dt": "fast", "frames": []})", "s.json: dt: expected a number"},
      {R"({"dt": 0, "frames": []})", "s.json: dt: expected seconds"},
      {R"({"dt": 2, "frames": []})", "s.json: dt: out of range"},
      {R"({"space": "glyph"})", "s.json: frames: missing"},
      {R"({"frames": {"phase": "none"}})", "s.json: frames: expected an array"},
      {R"({"frames": [{"phase": "none"}, 3]})", "s.json: frames[1]: expected an object"},
      {R"({"frames": [{"x": 0, "y": 0}]})", "s.json: frames[0].phase: missing"},
      {R"({"frames": [{"phase": "tap", "x": 0, "y": 0}]})", "s.json: frames[0].phase: expected"},
      {R"({"frames": [{"phase": 1}]})", "s.json: frames[0].phase: expected"},
      {R"({"frames": [{"phase": "began", "x": 0}]})", "s.json: frames[0].y: missing"},
      {R"({"frames": [{"phase": "began", "x": 1e300, "y": 0}]})",
       "s.json: frames[0].x: out of range"},
      {R"({"frames": [{"phase": "began", "x": "1", "y": 0}]})",
       "s.json: frames[0].x: expected a number"},
      {R"({"frames": [{"phase": "none", "z": 0}]})", "s.json: frames[0].z: unknown key"},
      {R"({"frames": [{"phase": "moved", "x": 0, "y": 0}]})",
       "s.json: frames[0].phase: the finger is not down"},
      {R"({"frames": [{"phase": "began", "x": 0, "y": 0}, {"phase": "began", "x": 0, "y": 0}]})",
       "s.json: frames[1].phase: the finger is still down"},
      {R"({"frames": [{"phase": "began", "x": 0, "y": 0}, {"phase": "none"}]})",
       "s.json: frames[1].phase: the finger is still down"},
      {R"({"frames": [{"phase": "ended", "x": 0, "y": 0}]})",
       "s.json: frames[0].phase: the finger is not down"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    InputScript s;
    // Frames left from earlier use, so the check below proves that a failed parse empties the
    // list.
    s.frames.resize(3);
    std::string error;
    EXPECT_FALSE(InputScript::Parse(c.text, "s.json", s, &error));
    // Searching backwards from index 0 can match only at the very start, which makes this a prefix
    // test; the rest of the message is free.
    EXPECT_EQ(error.rfind(c.message, 0), 0u) << error;
    EXPECT_TRUE(s.frames.empty()) << "nothing half-read is kept";
  }
  InputScript s;
  std::string error;
  EXPECT_FALSE(InputScript::Load("/nonexistent/trace.json", s, &error));
  EXPECT_EQ(error, "/nonexistent/trace.json: cannot be read");
}

TEST(InputScriptTest, GlyphPositionsFollowTheGlyphOnTheScreen) {
  HeadlessPlatform platform;
  platform.Install();
  Scene scene;
  scene.MakeActive();
  Node* cam = scene.CreateRoot("MainCamera", false);
  Camera* view = cam->AddBehaviour<Camera>();
  view->m_orthographicSize = 5;
  view->m_isMain = true;
  cam->SetActive(true);
  Letter* glyph = scene.CreateRoot("Glyph", false)->AddBehaviour<Letter>();
  // Glyph units go through this position and the scale below: (1, 1) becomes (1 + 2 × 1, -2 + 2 ×
  // 1) = (3, 0).
  glyph->node()->setLocalPosition({1, -2, 0});
  glyph->node()->setLocalScale({2, 2, 1});

  InputScript s;
  std::string error;
  ASSERT_TRUE(InputScript::Parse(
      R"({"space": "glyph", "frames": [{"phase": "began", "x": 1, "y": 1},
          {"phase": "ended", "x": 1, "y": 1}]})",
      "s.json", s, &error));
  InputScriptPlayer player(s);
  Phase phase;
  Vec2 pixel;
  // 1080 x 1920 pixels, 192 per unit: glyph (1, 1) is world (3, 0).
  ASSERT_TRUE(player.Next(glyph, view, phase, pixel));
  EXPECT_EQ(phase, Phase::Began);
  EXPECT_NEAR(pixel.x, 540 + 3 * 192, 1e-3f);
  EXPECT_NEAR(pixel.y, 960, 1e-3f);
  // The glyph refitted between two frames: the next sample lands where it is now.
  glyph->node()->setLocalScale({1, 1, 1});
  ASSERT_TRUE(player.Next(glyph, view, phase, pixel));
  EXPECT_NEAR(pixel.x, 540 + 2 * 192, 1e-3f);
  EXPECT_NEAR(pixel.y, 960 - 192, 1e-3f);
  // Both frames are used up, so Next reports the end by its return value.
  EXPECT_FALSE(player.Next(glyph, view, phase, pixel));
  EXPECT_TRUE(player.finished());

  // Script units are the font's: a glyph of a set that sits higher carries the script along.
  glyph->m_zOffset = 1.5f;
  // The offset lifts the point from world y -1 to 0.5, which is pixel 960 + 96 = 1056; x is not
  // affected.
  EXPECT_NEAR(player.ToPixels({1, 1}, glyph, view).y, 960 - 192 + 1.5f * 192, 1e-3f);
  EXPECT_NEAR(player.ToPixels({1, 1}, glyph, view).x, 540 + 2 * 192, 1e-3f);

  // In pixel space the position passes through unchanged, although a glyph and a camera are given.
  s.space = InputScript::Space::Pixels;
  EXPECT_EQ(InputScriptPlayer(s).ToPixels({10, 20}, glyph, view), Vec2(10, 20));
}

TEST(InputScriptTest, TheShippedCleanTraceReads) {
  InputScript s;
  std::string error;
  ASSERT_TRUE(InputScript::Load(test::TestDataDir() + "/exercise/trace_A.json", s, &error))
      << error;
  EXPECT_EQ(s.space, InputScript::Space::Glyph);
  int strokes = 0;
  // Counting "began" frames counts strokes, because the parser rejects a second one before the
  // finger is lifted.
  for (const auto& f : s.frames) strokes += f.phase == Phase::Began;
  EXPECT_EQ(strokes, 3);
}

}  // namespace
}  // namespace tl
