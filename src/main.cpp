// The app: parse flags, create the platform, load the scene, run the loop.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/files.h"
#include "platform/headless/headless_platform.h"
#include "platform/headless/headless_runner.h"
#include "platform/log.h"
#include "platform/node.h"
#include "platform/resource_store.h"
#include "platform/scene_loader.h"

namespace {

const char* kUsage =
    "Usage: traceling [options]\n"
    "\n"
    "A handwriting tutor for young children.\n"
    "\n"
    "Options:\n"
    "  --scene PATH     scene of the assets to open (default Scenes/Main)\n"
    "  --frames N       run N frames, then quit\n"
    "  --help           show this help\n"
    "  --version        show the version\n"
    "\n"
    "Environment: TRACELING_ASSETS (assets folder), TRACELING_DATA (data folder).\n";

bool ParseInt(const char* text, int* out) {
  char* end = nullptr;
  long v = std::strtol(text, &end, 10);
  if (!end || *end || v < 0 || v > 100000000) return false;
  *out = int(v);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::string scenePath = "Scenes/Main";
  int frames = 1;
  for (int i = 1; i < argc; ++i) {
    const char* a = argv[i];
    if (!std::strcmp(a, "--version")) {
      std::printf("traceling %s\n", TRACELING_VERSION);
      return 0;
    }
    if (!std::strcmp(a, "--help")) {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (!std::strcmp(a, "--scene") && i + 1 < argc) {
      scenePath = argv[++i];
    } else if (!std::strcmp(a, "--frames") && i + 1 < argc) {
      if (!ParseInt(argv[++i], &frames)) {
        std::fprintf(stderr, "traceling: --frames needs a whole number, not \"%s\"\n", argv[i]);
        return 2;
      }
    } else {
      std::fprintf(stderr, "traceling: unknown option \"%s\"\n%s", a, kUsage);
      return 2;
    }
  }

  tl::HeadlessPlatform platform(tl::DirectoryResourceStore::DefaultRoot(argv[0]),
                                tl::DirectoryFiles::FolderFromEnvironment(""));
  platform.Install();
  tl::Scene scene;
  scene.MakeActive();
  std::string error;
  if (!tl::SceneLoader::LoadResource(scene, scenePath, &error)) {
    tl::Log::Error("%s", error.c_str());
    return 1;
  }
  tl::HeadlessRunner runner(platform, scene);
  runner.Frames(frames);
  return 0;
}
