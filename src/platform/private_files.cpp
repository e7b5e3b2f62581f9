/*
 * Creates folders and files that only their owner can use, and shortens paths in text meant for
 * logs. On POSIX systems the rights go into the creating call itself, so a new item is at no
 * moment open wider; an item that already exists keeps its rights.
 */
#include "platform/private_files.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#if defined(_WIN32)
#include <direct.h>
#include <io.h>
#else
#include <unistd.h>
#endif

namespace tl {

namespace {

#if defined(_WIN32)
int MakeFolder(const char* path) {
  return ::_mkdir(path);
}
#else
int MakeFolder(const char* path) {
  return ::mkdir(path, PrivateFiles::kFolderMode);
}
#endif

bool IsFolder(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The search resumes behind the inserted text, so a replacement containing the searched text
// cannot loop forever.
void ReplaceAll(std::string& text, std::string_view what, std::string_view with) {
  if (what.empty()) return;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
    text.replace(at, what.size(), with);
}

// Empty when HOME is unset or is just "/", since replacing "/" would turn every separator into
// "~".
std::string HomeFolder() {
  const char* home = std::getenv("HOME");
  std::string h = home ? home : "";
  while (h.size() > 1 && h.back() == '/') h.pop_back();
  return h.size() > 1 ? h : std::string();
}

}  // namespace

bool PrivateFiles::CreateFolder(const std::string& folder, std::string* error) {
  // Each missing folder on the way is made here, so none is made with wider rights.
  for (size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
    // For "/a/b" the parts are "/a" and then "/a/b"; the search starts at 1 to pass over the root.
    std::string part = folder.substr(0, slash);
    // EEXIST is accepted because another process may make the folder between the test and the
    // call. If a plain file has the name, the test after the loop reports it.
    if (!part.empty() && !IsFolder(part) && MakeFolder(part.c_str()) != 0 && errno != EEXIST) {
      if (error) *error = part + ": " + std::strerror(errno);
      return false;
    }
    if (slash == std::string::npos) break;
  }
  if (!IsFolder(folder)) {
    if (error) *error = folder + ": not a folder";
    return false;
  }
  return true;
}

int PrivateFiles::CreateExclusive(const std::string& path) {
#if defined(_WIN32)
  return ::_open(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
#else
  return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kFileMode);
#endif
}

std::FILE* PrivateFiles::OpenForAppend(const std::string& path) {
#if defined(_WIN32)
  return std::fopen(path.c_str(), "a");
#else
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, kFileMode);
  if (fd < 0) return nullptr;
  std::FILE* f = ::fdopen(fd, "a");
  // fdopen takes over the descriptor only when it succeeds.
  if (!f) ::close(fd);
  return f;
#endif
}

std::string PrivateFiles::ForLog(const std::string& path, const std::string& dataFolder) {
  return HidePaths(path, dataFolder);
}

std::string PrivateFiles::HidePaths(std::string text, const std::string& dataFolder) {
  std::string folder = dataFolder;
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  // The data folder goes first: it may lie inside the home folder and would no longer match once
  // that part had become "~".
  if (!folder.empty() && folder != "/") ReplaceAll(text, folder + "/", "");
  if (std::string home = HomeFolder(); !home.empty()) ReplaceAll(text, home, "~");
  return text;
}

}  // namespace tl
