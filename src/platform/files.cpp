/*
 * Keeps one folder path, trimmed of trailing slashes at construction, and tries to create that
 * folder each time the path is asked for.
 */
#include "platform/files.h"

#include <cstdlib>

#include "platform/log.h"
#include "platform/private_files.h"

namespace tl {

// A lone "/" survives because the loop stops at one character; "/data//" becomes "/data".
DirectoryFiles::DirectoryFiles(std::string folder) : m_folder(std::move(folder)) {
  while (m_folder.size() > 1 && m_folder.back() == '/') m_folder.pop_back();
}

std::string DirectoryFiles::PersistentDataPath() {
  std::string error;
  if (!PrivateFiles::CreateFolder(m_folder, &error))
    Log::Error("Cannot create the data folder: %s",
               PrivateFiles::HidePaths(error, std::string()).c_str());
  return m_folder;
}

std::string DirectoryFiles::FolderFromEnvironment(const std::string& fallback) {
  // A variable set to nothing counts as unset.
  if (const char* env = std::getenv("TRACELING_DATA"); env && *env) return env;
  return fallback;
}

}  // namespace tl
