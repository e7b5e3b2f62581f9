// Steady UI frames allocate nothing: a full screen of controls, laid out, hit-tested and drawn
// every frame, with a finger resting on a button.
#include <gtest/gtest.h>

#include "platform/headless/recording_renderer.h"
#include "support/alloc_counter.h"
#include "ui_fixture.h"
#include "ui_screen.h"

namespace tl {
namespace {

TEST(UiFrameAlloc, SteadyFramesOfSixtyControlsAllocateNothing) {
  test::UiScreen ui;
  ui.Load(test::SixtyControls());
  const Vec2 on = ui.Centre("/Canvas/List/Grid/B7");
  ui.Touch(ScriptedPointerInput::Phase::Began, on);
  for (int i = 0; i < 80; ++i) ui.Touch(ScriptedPointerInput::Phase::Moved, on);
  ui.Frame(40);  // warm-up: the press has squeezed the button and the spring has settled
  test::AllocCounter::Begin();
  ui.Frame(30);
  EXPECT_EQ(test::AllocCounter::End(), 0u);
  const auto& draws = ui.platform.recordingRenderer().view(0).draws;
  EXPECT_LE(draws.size(), 4u) << "a handful of draws for the whole screen";
}

}  // namespace
}  // namespace tl
