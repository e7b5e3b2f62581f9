#pragma once

#include <optional>
#include <string>

namespace tl {

// The app's persistent data folder: SDL's preference path on a device, TRACELING_DATA when set.
class Files {
 public:
  virtual ~Files() = default;
  // Always ends without a slash; the folder exists once this returns a non-empty path.
  virtual std::string PersistentDataPath() = 0;
};

// A folder on disk, created on first use.
class DirectoryFiles : public Files {
 public:
  explicit DirectoryFiles(std::string folder);
  std::string PersistentDataPath() override;

  // TRACELING_DATA when set, otherwise fallback.
  static std::string FolderFromEnvironment(const std::string& fallback);

 private:
  std::string m_folder;
};

}  // namespace tl
