/*
 * Runs the built app through a shell with popen and collects its output and exit code.
 */
#include "support/app_run.h"

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>

#include "platform/headless/headless_platform.h"
#include "support/paths.h"

namespace tl::test {

AppRun RunApp(const std::string& args, const std::string& dataFolder) {
  const std::string data = dataFolder.empty() ? MakeTempFolder("traceling-app-") : dataFolder;
  const std::string command = "TRACELING_DATA=" + data + " SDL_VIDEODRIVER=offscreen " +
                              BinaryDir() + "/traceling " + args + " 2>&1";
  AppRun r;
  if (std::FILE* p = popen(command.c_str(), "r")) {
    char buf[512];
    while (size_t n = std::fread(buf, 1, sizeof buf, p)) r.output.append(buf, n);
    const int s = pclose(p);
    // An exit with code 3 gives 3; an abnormal end gives -1.
    r.status = WIFEXITED(s) ? WEXITSTATUS(s) : -1;
  }
  if (dataFolder.empty()) std::filesystem::remove_all(data);
  return r;
}

}  // namespace tl::test
