#pragma once

#include <string>

namespace tl::test {

// The repository's root, for fixtures under tests/data and the shared test vectors beside it.
std::string SourceDir();
std::string TestDataDir();    // tests/data
std::string SharedTestDir();  // ../shared/testdata, next to the repository
std::string BinaryDir();      // the build folder (holds the assembled assets)

}  // namespace tl::test
