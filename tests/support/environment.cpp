// Test binaries find the build's assembled assets unless told otherwise, and stop at the first
// undefined behaviour with a stack trace.
#include <cstdlib>

#include "paths.h"

extern "C" const char* __ubsan_default_options() {
  return "print_stacktrace=1:halt_on_error=1";
}

namespace {
const bool kAssetsSet = [] {
  std::string assets = tl::test::BinaryDir() + "/assets";
  setenv("TRACELING_ASSETS", assets.c_str(), /*overwrite=*/0);
  return true;
}();
}  // namespace
