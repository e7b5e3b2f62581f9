/*
 * Runs a UI scene without a window for the tests. UiScreen installs a headless platform, loads a
 * scene from JSON and advances it by frames. Touches are only queued until Frame runs, and one is
 * used up per frame, so a test must run at least as many frames as it pushed touches. Time and
 * EventSystem are static and shared between tests, so they are reset for each screen.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/device.h"
#include "platform/headless/headless_platform.h"
#include "platform/headless/headless_runner.h"
#include "platform/headless/scripted_input.h"
#include "platform/node.h"
#include "platform/scene_loader.h"
#include "platform/time.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/rect_transform.h"

namespace tl::test {

// A headless screen of a given size with a scene loaded from JSON text, driven frame by frame
// with scripted touches.
struct UiScreen {
  HeadlessPlatform platform;
  Scene scene;
  // Refers to the two members above, so it must be declared after them; it is then also destroyed
  // first.
  HeadlessRunner runner{platform, scene};

  explicit UiScreen(int width = 1080, int height = 1920) {
    platform.Install();
    scene.MakeActive();
    Time::Reset();
    EventSystem::Reset();
    Resize(width, height);
  }
  ~UiScreen() {
    // Done before the nodes go, so the event system is not left referring to them. Destroy only
    // marks a node; ReleaseDestroyed frees it.
    EventSystem::Reset();
    // Counting down keeps the next index valid even if the root list shrinks.
    for (int i = scene.rootCount(); i-- > 0;) Node::Destroy(scene.root(i));
    scene.ReleaseDestroyed();
  }

  void Resize(int width, int height) {
    // Changes only the reported size; the layout follows on the next frame.
    platform.headlessDevice().width = width;
    platform.headlessDevice().height = height;
  }
  bool Load(const std::string& json, std::string* error = nullptr) {
    std::string e;
    bool ok = SceneLoader::LoadText(scene, json, "test.json", &e);
    if (error) *error = e;
    // A failed load fails the test only if the caller did not ask for the error text.
    EXPECT_TRUE(ok || error) << e;
    return ok;
  }
  void Frame(int n = 1) { runner.Frames(n); }
  Node* N(const std::string& path) const {
    Node* n = scene.Find(path);
    EXPECT_NE(n, nullptr) << path;
    return n;
  }
  RectTransform& R(const std::string& path) const {
    return *N(path)->GetBehaviour<RectTransform>();
  }
  RectF Screen(const std::string& path) const {
    // Brings the layout up to date first, so a change made since the last frame already counts.
    Canvas::ForceUpdateCanvases();
    return R(path).screenRect();
  }
  Vec2 Centre(const std::string& path) const { return Screen(path).center(); }

  ScriptedPointerInput& input() { return platform.scriptedInput(); }
  void Touch(ScriptedPointerInput::Phase phase, Vec2 at) { input().Push(phase, at); }
  // Press on one frame, release on the next, at the node's centre.
  void Tap(const std::string& path) {
    Vec2 c = Centre(path);
    Touch(ScriptedPointerInput::Phase::Began, c);
    Touch(ScriptedPointerInput::Phase::Ended, c);
    Frame(2);
  }
  // A press at `from`, moves in `steps` frames to `to`, and a release there.
  void Drag(Vec2 from, Vec2 to, int steps) {
    Touch(ScriptedPointerInput::Phase::Began, from);
    for (int i = 1; i <= steps; ++i)
      Touch(ScriptedPointerInput::Phase::Moved, Vec2::Lerp(from, to, float(i) / float(steps)));
    Touch(ScriptedPointerInput::Phase::Ended, to);
    // One press, `steps` moves and one release: with 4 steps that is 6 frames, and the last move
    // lands exactly on `to`.
    Frame(steps + 2);
  }
};

inline void ExpectRect(const RectF& got, const RectF& want, float tol = 0.05f) {
  EXPECT_NEAR(got.x, want.x, tol);
  EXPECT_NEAR(got.y, want.y, tol);
  EXPECT_NEAR(got.width, want.width, tol);
  EXPECT_NEAR(got.height, want.height, tol);
}

}  // namespace tl::test
