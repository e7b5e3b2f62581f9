#include "platform/folder_lock.h"

#include <cerrno>
#include <cstring>

#include "platform/private_files.h"

#if !defined(_WIN32)
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace tl {

namespace {

#if defined(_WIN32)
// Windows keeps no advisory locks the same way; the app there runs one instance anyway.
class NoFolderLock : public FolderLock {
 public:
  explicit NoFolderLock(std::string folder) : FolderLock(std::move(folder)) {}
};
#else
// flock on a file in the folder: released by the system when the process ends, however.
class PosixFolderLock : public FolderLock {
 public:
  PosixFolderLock(std::string folder, int fd) : FolderLock(std::move(folder)), m_fd(fd) {}
  ~PosixFolderLock() override {
    ::flock(m_fd, LOCK_UN);
    ::close(m_fd);
  }

 private:
  int m_fd;  // open and locked for the object's life
};
#endif

}  // namespace

std::unique_ptr<FolderLock> FolderLock::Take(const std::string& folder, bool wait, Outcome* outcome,
                                             std::string* error) {
  auto result = [&](Outcome o, std::string reason) -> std::unique_ptr<FolderLock> {
    if (outcome) *outcome = o;
    if (error) *error = std::move(reason);
    return nullptr;
  };
#if defined(_WIN32)
  (void)wait;
  if (outcome) *outcome = Outcome::Taken;
  return std::make_unique<NoFolderLock>(folder);
#else
  const std::string path = folder + "/" + std::string(kFileName);
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, PrivateFiles::kFileMode);
  if (fd < 0) return result(Outcome::Failed, std::string(kFileName) + ": " + std::strerror(errno));
  int rc;
  do {
    rc = ::flock(fd, LOCK_EX | (wait ? 0 : LOCK_NB));
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    int e = errno;
    ::close(fd);
    if (e == EWOULDBLOCK) return result(Outcome::Busy, "held by another instance");
    return result(Outcome::Failed, std::string(kFileName) + ": " + std::strerror(e));
  }
  if (outcome) *outcome = Outcome::Taken;
  return std::make_unique<PosixFolderLock>(folder, fd);
#endif
}

}  // namespace tl
