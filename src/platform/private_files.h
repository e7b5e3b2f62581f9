#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace tl {

// A child's data stays readable by its user alone: every folder and file the app makes in
// its data folder is created private, and paths that go into logs and reports name files
// relative to the data folder, never the home folder or the user's name.
class PrivateFiles {
 public:
  static constexpr unsigned kFolderMode = 0700;
  static constexpr unsigned kFileMode = 0600;

  // Creates the folder and any missing parents with kFolderMode. True when it exists after;
  // otherwise the reason is in *error.
  static bool CreateFolder(const std::string& folder, std::string* error);
  // Opens a new file for writing with kFileMode; fails (-1, errno set) when it already exists.
  static int CreateExclusive(const std::string& path);
  // Opens a file for appending, created with kFileMode when new; null when it cannot be.
  static std::FILE* OpenForAppend(const std::string& path);

  // path relative to dataFolder when inside it; otherwise with the home folder as "~".
  static std::string ForLog(const std::string& path, const std::string& dataFolder);
  // The text with every mention of dataFolder + "/" removed and the home folder shown as "~".
  static std::string HidePaths(std::string text, const std::string& dataFolder);
};

}  // namespace tl
