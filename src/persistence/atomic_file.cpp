#include "persistence/atomic_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace tl {

namespace {

std::string Reason(const char* step, const std::string& path) {
  return std::string(step) + " " + path + ": " + std::strerror(errno);
}

std::string Folder(const std::string& path) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

bool AtomicFile::Write(const std::string& path, std::span<const uint8_t> bytes, std::string* error,
                       const BeforeReplace& beforeReplace) {
  const std::string temp = TempPath(path);
  auto fail = [&](std::string reason, int fd) {
    if (fd >= 0) ::close(fd);
    ::unlink(temp.c_str());
    if (error) *error = std::move(reason);
    return false;
  };
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return fail(Reason("cannot create", temp), -1);
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return fail(Reason("cannot write", temp), fd);
    done += size_t(n);
  }
  if (::fsync(fd) != 0) return fail(Reason("cannot flush", temp), fd);
  if (::close(fd) != 0) return fail(Reason("cannot close", temp), -1);
  if (beforeReplace && !beforeReplace(temp)) {
    if (error) *error = "interrupted before replacing " + path;
    return false;  // the temporary file stays, as after a kill
  }
  if (std::rename(temp.c_str(), path.c_str()) != 0) return fail(Reason("cannot replace", path), -1);
  // The rename itself lives in the folder; flush it too so it survives a power cut.
  int dir = ::open(Folder(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

}  // namespace tl
