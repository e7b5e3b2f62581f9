#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "platform/sdl/sdl_pointer_input.h"

namespace tl {
namespace {

using K = PointerEvent::Kind;

// A window of 540 x 960 points on a drawable of 1080 x 1920 pixels (a density of 2).
class SdlInputTest : public ::testing::Test {
 protected:
  void SetUp() override { input.SetScale(1080, 1920, 540, 960); }
  void Frame(std::initializer_list<PointerEvent> events) {
    input.BeginFrame();
    for (const PointerEvent& e : events) input.Apply(e);
  }
  SdlPointerInput input;
};

TEST_F(SdlInputTest, PositionsArePixelsFromTheBottomLeft) {
  Frame({{K::MouseMove, 10, 0}});
  EXPECT_EQ(input.mousePosition(), Vec2(20, 1920));
  Frame({{K::MouseMove, 540, 960}});
  EXPECT_EQ(input.mousePosition(), Vec2(1080, 0));
  Frame({{K::FingerDown, 0.25f, 0.75f, 7}});
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).position, Vec2(270, 480));
}

TEST_F(SdlInputTest, ClickInsideOneFrameIsAPressThenARelease) {
  Frame({{K::MouseDown, 100, 100}, {K::MouseUp, 100, 100}});
  EXPECT_TRUE(input.GetMouseButtonDown(0));
  EXPECT_TRUE(input.GetMouseButton(0));
  EXPECT_FALSE(input.GetMouseButtonUp(0));
  Frame({});
  EXPECT_FALSE(input.GetMouseButtonDown(0));
  EXPECT_FALSE(input.GetMouseButton(0));
  EXPECT_TRUE(input.GetMouseButtonUp(0));
  Frame({});
  EXPECT_FALSE(input.GetMouseButtonUp(0));
}

TEST_F(SdlInputTest, FirstFingerGoesThroughItsPhases) {
  struct Step {
    std::vector<PointerEvent> events;
    int count;
    TouchPhase phase;
  };
  const Step steps[] = {
      {{{K::FingerDown, 0.5f, 0.5f, 1}}, 1, TouchPhase::Began},
      // A second finger is not the first one: ignored, also when it moves and lifts.
      {{{K::FingerDown, 0.1f, 0.1f, 2}, {K::FingerMove, 0.2f, 0.2f, 2}}, 1, TouchPhase::Stationary},
      {{{K::FingerMove, 0.6f, 0.5f, 1}}, 1, TouchPhase::Moved},
      {{{K::FingerUp, 0.1f, 0.1f, 2}}, 1, TouchPhase::Stationary},
      {{{K::FingerUp, 0.6f, 0.5f, 1}}, 1, TouchPhase::Ended},
      {{}, 0, TouchPhase::Began},
      // A tap inside one frame: began now, ended the next frame.
      {{{K::FingerDown, 0.3f, 0.3f, 3}, {K::FingerUp, 0.3f, 0.3f, 3}}, 1, TouchPhase::Began},
      {{}, 1, TouchPhase::Ended},
      {{}, 0, TouchPhase::Began},
  };
  int i = 0;
  for (const Step& s : steps) {
    input.BeginFrame();
    for (const PointerEvent& e : s.events) input.Apply(e);
    ASSERT_EQ(input.touchCount(), s.count) << "step " << i;
    if (s.count) {
      EXPECT_EQ(input.GetTouch(0).phase, s.phase) << "step " << i;
    }
    ++i;
  }
}

// A fed finger (a script's) is already in drawable pixels and goes through the same phases as
// SDL's fingers; a real finger that is down first keeps the touch.
TEST_F(SdlInputTest, AFedFingerIsTakenInPixelsAsOneMoreFinger) {
  using P = TouchSample::Phase;
  input.BeginFrame();
  input.ApplyTouch({P::None, {1, 1}});
  EXPECT_EQ(input.touchCount(), 0);
  input.ApplyTouch({P::Began, {333.5f, 1234.25f}});
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(input.GetTouch(0).position, Vec2(333.5f, 1234.25f));
  input.BeginFrame();
  input.ApplyTouch({P::Moved, {340, 1200}});
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(input.GetTouch(0).position, Vec2(340, 1200));
  input.BeginFrame();
  input.ApplyTouch({P::Ended, {341, 1190}});
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
  input.BeginFrame();
  EXPECT_EQ(input.touchCount(), 0);

  Frame({{K::FingerDown, 0.5f, 0.5f, 1}});
  input.ApplyTouch({P::Began, {10, 10}});
  input.BeginFrame();
  input.ApplyTouch({P::Moved, {20, 20}});
  EXPECT_EQ(input.GetTouch(0).position, Vec2(540, 960));
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Stationary);
}

TEST_F(SdlInputTest, KeyReleaseLastsOneFrame) {
  PointerEvent escape{K::KeyUp};
  escape.key = Key::Escape;
  Frame({escape});
  EXPECT_TRUE(input.GetKeyUp(Key::Escape));
  EXPECT_FALSE(input.GetKeyUp(Key::Space));
  Frame({});
  EXPECT_FALSE(input.GetKeyUp(Key::Escape));
}

// Typed text reaches the app only while a field has asked for it, and only for its frame.
TEST_F(SdlInputTest, TypedTextCountsWhileAFieldTakesItAndLastsTheFrame) {
  SDL_Event typed{};
  typed.type = SDL_TEXTINPUT;
  std::snprintf(typed.text.text, sizeof typed.text.text, "%s", "h\xc3\xa9");
  input.BeginFrame();
  input.HandleEvent(typed);
  EXPECT_EQ(input.typedText(), "") << "no field is editing";
  input.StartTextInput(RectF(100, 100, 400, 80));
  EXPECT_TRUE(input.textInputActive());
  input.BeginFrame();
  input.HandleEvent(typed);
  input.HandleEvent(typed);
  EXPECT_EQ(input.typedText(), "h\xc3\xa9h\xc3\xa9");
  input.BeginFrame();
  EXPECT_EQ(input.typedText(), "");
  input.HandleEvent(typed);
  input.StopTextInput();
  EXPECT_FALSE(input.textInputActive());
  EXPECT_EQ(input.typedText(), "") << "what was typed as the field let go is dropped";
}

}  // namespace
}  // namespace tl
