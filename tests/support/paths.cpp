/*
 * Builds folder paths from two macros that the build must define.
 */
#include "paths.h"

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

}  // namespace tl::test
