#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace tl {

// An advisory lock on a folder, held while the object lives (and no longer than the process):
// one app instance at a time writes into its data folder. The lock is a file in the folder,
// created private. Where the system has no such locks (a browser) every take succeeds.
class FolderLock {
 public:
  static constexpr std::string_view kFileName = "traceling.lock";
  enum class Outcome { Taken, Busy, Failed };

  virtual ~FolderLock() = default;

  // Takes the lock on folder. With wait, blocks until the holder lets go; without, gives
  // Busy at once when another holds it. Null unless Taken; Failed puts the reason in *error.
  static std::unique_ptr<FolderLock> Take(const std::string& folder, bool wait, Outcome* outcome,
                                          std::string* error);

  const std::string& folder() const { return m_folder; }

 protected:
  explicit FolderLock(std::string folder) : m_folder(std::move(folder)) {}

 private:
  std::string m_folder;
};

}  // namespace tl
