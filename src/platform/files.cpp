#include "platform/files.h"

#include <cstdlib>
#include <filesystem>

#include "platform/log.h"

namespace tl {

DirectoryFiles::DirectoryFiles(std::string folder) : m_folder(std::move(folder)) {
  while (m_folder.size() > 1 && m_folder.back() == '/') m_folder.pop_back();
}

std::string DirectoryFiles::PersistentDataPath() {
  std::error_code ec;
  std::filesystem::create_directories(m_folder, ec);
  if (ec)
    Log::Error("Cannot create the data folder %s: %s", m_folder.c_str(), ec.message().c_str());
  return m_folder;
}

std::string DirectoryFiles::FolderFromEnvironment(const std::string& fallback) {
  if (const char* env = std::getenv("TRACELING_DATA"); env && *env) return env;
  return fallback;
}

}  // namespace tl
