#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>

namespace tl {

// Replaces a file so that it is never seen half-written: the bytes go to a temporary file in
// the same folder, which is flushed to disk and then renamed over the target. An app killed
// at any moment leaves either the old file or the new one.
class AtomicFile {
 public:
  // Called once the temporary file is complete and on disk, before it replaces the target;
  // returning false stops there, as if the app had been killed (tests use it).
  using BeforeReplace = std::function<bool(const std::string& tempPath)>;

  // False with the reason in *error when the file could not be written; the target is then
  // unchanged and no temporary file is left behind.
  static bool Write(const std::string& path, std::span<const uint8_t> bytes, std::string* error,
                    const BeforeReplace& beforeReplace = {});
  static std::string TempPath(const std::string& path) { return path + ".tmp"; }
};

}  // namespace tl
