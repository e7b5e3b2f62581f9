#include "persistence/atomic_file.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#if defined(_WIN32)
#include <io.h>
#include <process.h>
#include <sys/stat.h>
#else
#include <unistd.h>
#endif

#include "platform/private_files.h"

namespace tl {

namespace {

constexpr std::string_view kTempMark = ".tmp";

#if defined(_WIN32)
long ProcessId() {
  return long(::_getpid());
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
long ProcessId() {
  return long(::getpid());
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

std::string FileName(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A new temporary file of its own for path: "NAME.tmp-PID-N", created exclusively, so no
// other writer (another thread, another instance) can open or truncate it. -1 when none can
// be created, with errno set.
int CreateTemp(const std::string& path, std::string* temp) {
  static std::atomic<unsigned> counter{0};
  for (int attempt = 0; attempt < 100; ++attempt) {
    *temp = path + std::string(kTempMark) + "-" + std::to_string(ProcessId()) + "-" +
            std::to_string(counter.fetch_add(1));
    int fd = PrivateFiles::CreateExclusive(*temp);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

}  // namespace

bool AtomicFile::Write(const std::string& path, std::span<const uint8_t> bytes, std::string* error,
                       const BeforeReplace& beforeReplace) {
  std::string temp;
  int fd = CreateTemp(path, &temp);
  auto fail = [&](std::string reason, int openFd) {
    if (openFd >= 0) Close(openFd);
    Remove(temp.c_str());
    if (error) *error = std::move(reason);
    return false;
  };
  if (fd < 0) {
    if (error) *error = Reason("cannot create a temporary file for", FileName(path));
    return false;
  }
  size_t done = 0;
  while (done < bytes.size()) {
    long n = WriteSome(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return fail(Reason("cannot write", FileName(temp)), fd);
    done += size_t(n);
  }
  if (Flush(fd) != 0) return fail(Reason("cannot flush", FileName(temp)), fd);
  if (Close(fd) != 0) return fail(Reason("cannot close", FileName(temp)), -1);
  if (beforeReplace && !beforeReplace(temp)) {
    if (error) *error = "interrupted before replacing " + FileName(path);
    return false;  // the temporary file stays, as after a kill
  }
  std::error_code ec;
  std::filesystem::rename(temp, path, ec);  // replaces the target in one step
  if (ec) {
    errno = ec.value();
    return fail(Reason("cannot replace", FileName(path)), -1);
  }
  FlushFolder(Folder(path));
  return true;
}

bool AtomicFile::IsTempOf(const std::string& name, const std::string& targetName) {
  std::string prefix = targetName + std::string(kTempMark);
  // The bare ".tmp" name is what earlier versions of the app wrote.
  return name == prefix || (name.rfind(prefix + "-", 0) == 0);
}

std::vector<std::string> AtomicFile::RemoveLeftovers(const std::string& path) {
  std::vector<std::string> removed;
  const std::string target = FileName(path);
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(Folder(path), ec)) {
    std::string name = entry.path().filename().string();
    if (!IsTempOf(name, target)) continue;
    std::error_code removeError;
    if (std::filesystem::remove(entry.path(), removeError)) removed.push_back(name);
  }
  return removed;
}

}  // namespace tl
