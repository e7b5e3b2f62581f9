#pragma once

#include <string>

namespace tl::test {

// The repository's root, for fixtures under tests/data.
std::string SourceDir();
std::string TestDataDir();  // tests/data
std::string BinaryDir();    // the build folder (holds the assembled assets)
// A new empty folder under the system's temporary folder, named after `tag`.
std::string MakeTempDir(const std::string& tag);

}  // namespace tl::test
