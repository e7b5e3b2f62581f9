/*
 * Reads whole files and finds a resource by trying its path under the root with one extension
 * after another; the first regular file wins. A file that cannot be opened gives nullopt, while an
 * empty one gives an empty value.
 */
#include "platform/resource_store.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace tl {

namespace fs = std::filesystem;

std::optional<std::string> ReadFileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::optional<std::vector<uint8_t>> ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

DirectoryResourceStore::DirectoryResourceStore(std::string root) : m_root(std::move(root)) {}

std::optional<std::string> DirectoryResourceStore::LoadText(std::string_view path) {
  // The order decides when several files share a path; the empty entry admits a path that already
  // carries its extension.
  static const char* kTextExtensions[] = {".csv", ".svg", ".txt", ".json", ".xml", ""};
  for (const char* ext : kTextExtensions) {
    std::string full = m_root + "/" + std::string(path) + ext;
    std::error_code ec;
    if (fs::is_regular_file(full, ec)) return ReadFileText(full);
  }
  return std::nullopt;
}

std::optional<std::vector<uint8_t>> DirectoryResourceStore::LoadBytes(
    std::string_view path, const std::vector<std::string>& extensions, std::string* foundName) {
  for (const std::string& ext : extensions) {
    std::string full = m_root + "/" + std::string(path) + ext;
    // With an error code the test answers false instead of throwing.
    std::error_code ec;
    if (fs::is_regular_file(full, ec)) {
      if (foundName) *foundName = full;
      return ReadFileBytes(full);
    }
  }
  return std::nullopt;
}

std::string DirectoryResourceStore::DefaultRoot(const char* argv0) {
  if (const char* env = std::getenv("TRACELING_ASSETS"); env && *env) return env;
  std::error_code ec;
  // On Linux this link names the running executable. Where it cannot be read, argv0 is made
  // absolute against the working folder, and success there clears ec.
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec && argv0) exe = fs::absolute(argv0, ec);
  if (!ec) {
    fs::path beside = exe.parent_path() / "assets";
    if (fs::is_directory(beside, ec)) return beside.string();
  }
  return "assets";
}

}  // namespace tl
