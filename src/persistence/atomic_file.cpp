#include "persistence/atomic_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#if defined(_WIN32)
#include <io.h>
#include <sys/stat.h>
#else
#include <unistd.h>
#endif

namespace tl {

namespace {

#if defined(_WIN32)
int OpenForWriting(const char* path) {
  return ::_open(path, _O_WRONLY | _O_CREAT | _O_TRUNC | _O_BINARY, _S_IREAD | _S_IWRITE);
}
long WriteSome(int fd, const uint8_t* data, size_t size) {
  return ::_write(fd, data, unsigned(size > 0x40000000 ? 0x40000000 : size));
}
int Flush(int fd) {
  return ::_commit(fd);
}
int Close(int fd) {
  return ::_close(fd);
}
int Remove(const char* path) {
  return ::_unlink(path);
}
void FlushFolder(const std::string&) {}  // the rename is durable once it returns
#else
int OpenForWriting(const char* path) {
  return ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
}
long WriteSome(int fd, const uint8_t* data, size_t size) {
  return long(::write(fd, data, size));
}
int Flush(int fd) {
  return ::fsync(fd);
}
int Close(int fd) {
  return ::close(fd);
}
int Remove(const char* path) {
  return ::unlink(path);
}
// The rename itself lives in the folder; flush it too so it survives a power cut.
void FlushFolder(const std::string& folder) {
  int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
}
#endif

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
    if (fd >= 0) Close(fd);
    Remove(temp.c_str());
    if (error) *error = std::move(reason);
    return false;
  };
  int fd = OpenForWriting(temp.c_str());
  if (fd < 0) return fail(Reason("cannot create", temp), -1);
  size_t done = 0;
  while (done < bytes.size()) {
    long n = WriteSome(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return fail(Reason("cannot write", temp), fd);
    done += size_t(n);
  }
  if (Flush(fd) != 0) return fail(Reason("cannot flush", temp), fd);
  if (Close(fd) != 0) return fail(Reason("cannot close", temp), -1);
  if (beforeReplace && !beforeReplace(temp)) {
    if (error) *error = "interrupted before replacing " + path;
    return false;  // the temporary file stays, as after a kill
  }
  std::error_code ec;
  std::filesystem::rename(temp, path, ec);  // replaces the target in one step
  if (ec) {
    errno = ec.value();
    return fail(Reason("cannot replace", path), -1);
  }
  FlushFolder(Folder(path));
  return true;
}

}  // namespace tl
