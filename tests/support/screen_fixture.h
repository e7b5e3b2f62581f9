#pragma once
// A controller over the small test tables (English and French) on a headless platform, for
// tests of screens built node by node, with the screens' analytics events at hand.

#include <gtest/gtest.h>

#include <string>

#include "app/scene_controller.h"
#include "app/scene_screen.h"
#include "platform/analytics.h"
#include "platform/headless/headless_platform.h"
#include "platform/node.h"
#include "platform/time.h"
#include "support/paths.h"
#include "util/debug_helper.h"

namespace tl::test {

class ScreenFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::Reset();
    platform.Install();
    Node* n = scene.CreateRoot("SceneController", false);
    controller = n->AddBehaviour<SceneController>();
    n->SetActive(true);
  }
  void TearDown() override { DebugHelper::StopCrashReports(); }

  // A new inactive root with a behaviour of type T.
  template <class T>
  T* Root(const std::string& name) {
    return scene.CreateRoot(name, false)->AddBehaviour<T>();
  }
  template <class T>
  static T* Child(Node* parent, const std::string& name) {
    return parent->CreateChild(name)->AddBehaviour<T>();
  }
  std::string Current() const { return controller->currentScreen()->node()->name(); }
  // The last event of that name; fails the test when there is none.
  AnalyticsParams Last(const std::string& name) {
    const auto& events = platform.recordedAnalytics().events;
    for (auto it = events.rbegin(); it != events.rend(); ++it)
      if (it->name == name) return it->params;
    ADD_FAILURE() << "no event " << name;
    return {};
  }
  static bool Flag(const AnalyticsParams& p, const std::string& key) {
    auto it = p.find(key);
    return it != p.end() && std::get<bool>(it->second);
  }

  HeadlessPlatform platform{TestDataDir() + "/controller"};
  Scene scene;
  SceneController* controller = nullptr;
};

}  // namespace tl::test
