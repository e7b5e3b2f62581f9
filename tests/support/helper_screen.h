#pragma once

#include <gtest/gtest.h>

#include <string>

#include "app/scene_controller.h"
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
#include "support/paths.h"
#include "util/debug_helper.h"

namespace tl::test {

// A headless phone screen over the controller's small test tables (English and French), with a
// scene loaded from JSON text and run frame by frame.
struct HelperScreen {
  HeadlessPlatform platform{TestDataDir() + "/controller"};
  Scene scene;
  HeadlessRunner runner;

  explicit HelperScreen(float dt = 1.0f / 60.0f, int width = 1080, int height = 1920)
      : runner(platform, scene, dt) {
    platform.Install();
    scene.MakeActive();
    Time::Reset();
    EventSystem::Reset();
    platform.headlessDevice().width = width;
    platform.headlessDevice().height = height;
  }
  ~HelperScreen() {
    EventSystem::Reset();
    DebugHelper::StopCrashReports();
    for (int i = scene.rootCount(); i-- > 0;) Node::Destroy(scene.root(i));
    scene.ReleaseDestroyed();
  }

  void Load(const std::string& json) {
    std::string error;
    ASSERT_TRUE(SceneLoader::LoadText(scene, json, "test.json", &error)) << error;
  }
  void Frame(int n = 1) { runner.Frames(n); }
  Node* N(const std::string& path) const {
    Node* n = scene.Find(path);
    EXPECT_NE(n, nullptr) << path;
    return n;
  }
  template <class T>
  T& B(const std::string& path) const {
    T* b = N(path)->GetBehaviour<T>();
    EXPECT_NE(b, nullptr) << path;
    return *b;
  }
  SceneController& controller() const { return *SceneController::instance(); }
  HeadlessDevice& device() { return platform.headlessDevice(); }

  // A press on one frame and a release on the next, at the node's centre.
  void Tap(const std::string& path) {
    Canvas::ForceUpdateCanvases();
    const Vec2 c = B<RectTransform>(path).screenRect().center();
    platform.scriptedInput().Push(ScriptedPointerInput::Phase::Began, c);
    platform.scriptedInput().Push(ScriptedPointerInput::Phase::Ended, c);
    Frame(2);
  }
};

}  // namespace tl::test
