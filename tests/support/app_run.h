#pragma once

#include <string>

namespace tl::test {

struct AppRun {
  int status = -1;
  std::string output;  // stdout and stderr together
};

// Runs the built app with the arguments, on SDL's offscreen driver, with `dataFolder` as its data
// folder (a fresh one, removed afterwards, when empty), so no saved profile changes the run.
AppRun RunApp(const std::string& args, const std::string& dataFolder = {});

}  // namespace tl::test
