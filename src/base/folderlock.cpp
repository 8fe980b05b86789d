#include "base/folderlock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "base/fileerror.h"
#include "base/filenames.h"

namespace tavix {
namespace {

// flock that goes on after a signal.
int lockfile(int fd, int how) {
  int r;
  do {
    r = ::flock(fd, how);
  } while (r != 0 && errno == EINTR);
  return r;
}

}  // namespace

void FolderLock::take(const std::string& folder, Screen& screen) {
  const std::string name = folder + kLockName;
  bool asked = false;
  for (;;) {
    int fd;
    do {
      fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
      if (errno == ELOOP) throw FileError("lock", name, "it is a symbolic link; remove it");
      throwfileerror("lock", name);
    }
    struct stat held {};
    if (::fstat(fd, &held) != 0 || !S_ISREG(held.st_mode)) {
      ::close(fd);
      throw FileError("lock", name, "it is not a regular file; remove it");
    }
    if (lockfile(fd, LOCK_EX | LOCK_NB) != 0) {
      const int err = errno;
      if (err != EWOULDBLOCK) {
        ::close(fd);
        errno = err;
        throwfileerror("lock", name);
      }
      if (!asked && !screen.waitforfolder(std::string(kFolderBusy) + " (" + name +
                                          "); waiting for it to finish")) {
        ::close(fd);
        throw FileError("lock", name, kFolderBusy);
      }
      asked = true;
      if (lockfile(fd, LOCK_EX) != 0) {
        const int e = errno;
        ::close(fd);
        errno = e;
        throwfileerror("lock", name);
      }
    }
    // The holder before may have deleted the file (or another command made
    // a new one): only a lock on the file the name leads to counts.
    struct stat now {};
    if (::lstat(name.c_str(), &now) == 0 && now.st_dev == held.st_dev &&
        now.st_ino == held.st_ino) {
      fd_ = fd;
      name_ = name;
      return;
    }
    ::close(fd);
  }
}

void FolderLock::release() noexcept {
  if (fd_ < 0) return;
  ::unlink(name_.c_str());  // while still held, so nobody locks a deleted file for good
  ::close(fd_);
  fd_ = -1;
}

}  // namespace tavix
