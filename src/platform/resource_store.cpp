#include "platform/resource_store.h"

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace tl {

namespace fs = std::filesystem;

namespace {

// The whole file in one read where its size is known, so that large files are not taken a
// character at a time; whatever the size did not tell (a pipe, a file that grew) follows in
// blocks.
template <class Buffer>
std::optional<Buffer> ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::error_code ec;
  // Only a regular file's size is a length: a folder's or a device's is not.
  uintmax_t size = fs::is_regular_file(path, ec) ? fs::file_size(path, ec) : 0;
  if (ec) size = 0;
  Buffer out;
  if (size > 0) {
    out.resize(size_t(size));
    in.read(reinterpret_cast<char*>(out.data()), std::streamsize(size));
    out.resize(size_t(in.gcount()));
  }
  char block[4096];
  while (in.read(block, sizeof block) || in.gcount() > 0)
    out.insert(out.end(), block, block + in.gcount());
  return out;
}

}  // namespace

std::optional<std::string> ReadFileText(const std::string& path) {
  return ReadWhole<std::string>(path);
}

std::optional<std::vector<uint8_t>> ReadFileBytes(const std::string& path) {
  return ReadWhole<std::vector<uint8_t>>(path);
}

ResourceStore::ResourceStore() {
  static std::atomic<uint64_t> next{1};
  m_serial = next++;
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
