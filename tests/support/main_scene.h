#pragma once
// The app's main scene loaded on a headless platform, as the app starts it.

#include <string>

#include "platform/headless/headless_platform.h"
#include "platform/node.h"
#include "platform/scene_loader.h"
#include "platform/time.h"

namespace tl::test {

struct HeadlessMainScene {
  HeadlessPlatform platform;  // outlives the scene: declared first, destroyed last
  Scene scene;
  std::string error;  // why Load failed

  bool Load() {
    Time::Reset();
    platform.Install();
    scene.MakeActive();
    return SceneLoader::LoadResource(scene, "Scenes/Main", &error);
  }
};

}  // namespace tl::test
