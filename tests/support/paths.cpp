/*
 * Resolves test folders from roots fixed at compile time, and creates uniquely named temporary
 * folders.
 */
#include "paths.h"

#include <stdlib.h>

#include <filesystem>

namespace tl::test {

std::string SourceDir() {
  return TRACELING_SOURCE_DIR;
}
std::string TestDataDir() {
  return SourceDir() + "/tests/data";
}
std::string BinaryDir() {
  return TRACELING_BINARY_DIR;
}
std::string MakeTempDir(const std::string& tag) {
  std::string pattern =
      (std::filesystem::temp_directory_path() / ("traceling-" + tag + "-XXXXXX")).string();
  // mkdtemp writes the unique name over the X's in place, so pattern must be mutable; a failure
  // gives an empty string.
  return mkdtemp(pattern.data()) ? pattern : std::string();
}

}  // namespace tl::test
