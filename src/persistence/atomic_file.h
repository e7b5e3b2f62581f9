#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace tl {

// Replaces a file so that it is never seen half-written: the bytes go to a temporary file of
// its own, with a name no other writer uses, in the same folder (created exclusively and
// private), which is flushed to disk and then renamed over the target. An app killed at any
// moment leaves either the old file or the new one, and two writers each publish their own
// whole bytes, the later rename winning.
class AtomicFile {
 public:
  // Called once the temporary file is complete and on disk, before it replaces the target;
  // returning false stops there, as if the app had been killed (tests use it).
  using BeforeReplace = std::function<bool(const std::string& tempPath)>;

  // False with the reason in *error when the file could not be written; the target is then
  // unchanged and no temporary file is left behind.
  static bool Write(const std::string& path, std::span<const uint8_t> bytes, std::string* error,
                    const BeforeReplace& beforeReplace = {});

  // Whether name (a file name in the target's folder) is a temporary file of the target
  // named targetName, as Write makes them.
  static bool IsTempOf(const std::string& name, const std::string& targetName);
  // Removes temporary files of path left by writers that were killed; only safe while no
  // other writer can be running (the data folder's lock is held). The names removed.
  static std::vector<std::string> RemoveLeftovers(const std::string& path);
};

}  // namespace tl
