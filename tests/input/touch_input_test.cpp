/*
 * Feeds scripted pointer events through a headless platform and checks the TouchInfo that
 * TouchInput samples from them: position in world units, previous position, and whether the press
 * is over a UI rectangle or the world. State carries over from step to step, so the order of the
 * steps within a test matters.
 */
#include <gtest/gtest.h>

#include "input/touch_input.h"
#include "platform/camera.h"
#include "platform/device.h"
#include "platform/headless/headless_platform.h"
#include "platform/headless/scripted_input.h"
#include "platform/input.h"
#include "platform/node.h"

namespace tl {
namespace {

using Phase = ScriptedPointerInput::Phase;

class TouchInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform.Install();
    platform.headlessDevice().width = 200;
    platform.headlessDevice().height = 100;
    Camera* cam = scene.CreateRoot("MainCamera")->AddBehaviour<Camera>();
    cam->m_isMain = true;
    // The visible height is 2 × 5 = 10 units over 100 pixels. Pixel (150, 60) lies (50, 10) from
    // the centre (100, 50), hence world (5, 1).
    cam->m_orthographicSize = 5;  // 10 pixels per unit, origin at the screen centre
    platform.uiRects().rects.push_back(RectF(0, 0, 50, 50));  // a button, bottom left
    TouchInput::Init();
  }
  // One call stands for one frame: Poll has to take in the pushed event before Sample reads the
  // pointer.
  TouchInfo Step(Phase phase, Vec2 pixel) {
    platform.scriptedInput().Push(phase, pixel);
    platform.scriptedInput().Poll();
    TouchInput::Sample();
    return TouchInput::GetTouchInfo();
  }
  HeadlessPlatform platform;
  Scene scene;
};

TEST_F(TouchInputTest, AFingerLandsMovesAndLiftsInWorldUnits) {
  TouchInfo down = Step(Phase::Began, {150, 60});
  EXPECT_TRUE(down.JustTouched(TouchType::OutsideUI));
  EXPECT_EQ(down.position(), Vec2(5, 1));
  EXPECT_EQ(down.prevpos(), down.position()) << "a new press has no past";
  TouchInfo moved = Step(Phase::Moved, {160, 60});
  EXPECT_FALSE(moved.m_justTouched);
  EXPECT_EQ(moved.prevpos(), Vec2(5, 1));
  EXPECT_EQ(moved.position(), Vec2(6, 1));
  TouchInfo up = Step(Phase::Ended, {170, 60});
  EXPECT_TRUE(up.JustReleased(TouchType::OutsideUI));
  EXPECT_EQ(up.position(), Vec2(7, 1));
  // On the frame after a release the position falls back to zero, but prevpos still holds the last
  // one, (7, 1).
  TouchInfo after = Step(Phase::None, {});
  EXPECT_EQ(after.m_touchType, TouchType::None);
  EXPECT_EQ(after.position(), Vec2(0, 0));
  EXPECT_EQ(after.prevpos(), Vec2(7, 1));
}

TEST_F(TouchInputTest, MasksTellControlsFromTheWorld) {
  TouchInfo onButton = Step(Phase::Began, {10, 10});
  // A mask matches if it contains the kind of the current touch, so the two kinds joined accept
  // either.
  EXPECT_TRUE(onButton.Touched(TouchType::OutsideUI | TouchType::OverUI));
  EXPECT_TRUE(onButton.Touched(TouchType::OverUI));
  EXPECT_FALSE(onButton.Touched(TouchType::OutsideUI));
  EXPECT_FALSE(onButton.JustTouched(TouchType::OutsideUI));
}

TEST_F(TouchInputTest, AMousePressDraggedOffAButtonEndsWithoutARelease) {
  platform.scriptedInput().asMouse = true;
  EXPECT_TRUE(Step(Phase::Began, {10, 10}).JustTouched(TouchType::OverUI));
  EXPECT_TRUE(Step(Phase::Moved, {20, 10}).Touched(TouchType::OverUI));
  // Released over the world after the last frame held over the button.
  TouchInfo up = Step(Phase::Ended, {150, 60});
  EXPECT_FALSE(up.JustReleased(TouchType::OutsideUI | TouchType::OverUI));
  EXPECT_EQ(up.m_touchType, TouchType::None);

  // A second press, made and released over the world, shows that the swallowed release leaves
  // nothing behind.
  Step(Phase::Began, {150, 60});
  TouchInfo clean = Step(Phase::Ended, {155, 60});
  EXPECT_TRUE(clean.JustReleased(TouchType::OutsideUI));
  EXPECT_EQ(clean.position(), Vec2(5.5f, 1));
}

}  // namespace
}  // namespace tl
