/*
 * Wraps POSIX calls on descriptors and names, retrying EINTR and turning failures into FileError
 * through throwfileerror, which reads errno. Because of that, each error path that closes a
 * descriptor saves errno and restores it before throwing. Opens that must refuse non-regular files
 * open without blocking, check the type on the descriptor, then clear O_NONBLOCK. A test's
 * FileFaultScope installs a callback that createnew, renamefile and removefile consult first,
 * failing with the errno it returns. Piece reads open, read and close in one call, closing on any
 * exception.
 */
#include "base/fileops.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "base/fileerror.h"

namespace tavix {
namespace {

// The callback of the live FileFaultScope, owned by it; null when none is in force.
FileFault* activefault = nullptr;

// Whether a test's fault fails op on name (errno set).
bool faulted(const char* op, const std::string& name) {
  if (activefault == nullptr) return false;
  // A nonzero result is the errno the operation is to fail with.
  const int err = (*activefault)(op, name);
  if (err == 0) return false;
  errno = err;
  return true;
}

}  // namespace

FileFaultScope::FileFaultScope(FileFault fault) { activefault = new FileFault(std::move(fault)); }

FileFaultScope::~FileFaultScope() {
  delete activefault;
  activefault = nullptr;
}

int openfile(const std::string& name, int flags, const char* op) {
  int fd;
  do {
    // Mode 0666 applies only when flags hold O_CREAT, and the umask narrows it.
    fd = ::open(name.c_str(), flags | O_CLOEXEC, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) throwfileerror(op, name);
  return fd;
}

int openinput(const std::string& name) {
  // O_NONBLOCK: a FIFO opens at once instead of waiting for a writer, and is
  // then refused with everything else that is not a regular file.
  const int fd = openfile(name, O_RDONLY | O_NONBLOCK, "open");
  // The type is checked on the open descriptor, so it is the very file opened, not whatever is at
  // the name later.
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    // close can change errno, so the fstat error is kept and restored for throwfileerror.
    const int err = errno;
    ::close(fd);
    errno = err;
    throwfileerror("open", name);
  }
  // A FIFO gets here too, because O_NONBLOCK let it open without a writer.
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    throw FileError("open", name,
                    "it is not a regular file (a FIFO, a device or a folder); Tavix reads only "
                    "regular files");
  }
  // O_NONBLOCK is cleared so later reads on the descriptor have normal blocking behaviour.
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    const int err = errno;
    ::close(fd);
    errno = err;
    throwfileerror("open", name);
  }
  return fd;
}

int createunique(std::string& templ) {
  // mkostemp replaces the X's in place, so templ afterwards holds the name made.
  const int fd = ::mkostemp(templ.data(), O_CLOEXEC);
  if (fd < 0) throwfileerror("create", templ);
  return fd;
}

int createnew(const std::string& name) {
  // The test fault is asked before the open, and throwfileerror uses the errno it set.
  if (faulted("create", name)) throwfileerror("create", name);
  // O_EXCL with O_NOFOLLOW fails on any existing entry, a dangling link included.
  return openfile(name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, "create");
}

bool leftscratch(const std::string& name) {
  struct stat st {};
  // The mask 07777 keeps setuid, setgid and sticky bits, so only exactly 0600 passes.
  return ::lstat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
         (st.st_mode & 07777) == 0600;
}

int createscratch(const std::string& name) {
  struct stat st {};
  // lstat rather than stat: a link at name is judged itself and never followed.
  if (::lstat(name.c_str(), &st) == 0) {
    if (!S_ISREG(st.st_mode)) {
      throw FileError("create", name,
                      "something that is not a regular file (a link, a FIFO, a device or a "
                      "folder) is in the way; remove it");
    }
    if (!leftscratch(name)) {
      throw FileError("create", name,
                      "a file that Tavix did not make has the name of its scratch file; it is "
                      "left as it is: move or rename it");
    }
    // Only a file passing leftscratch reaches this; the O_EXCL open below still fails if something
    // appears at name in between.
    removefile(name);
  }
  int fd;
  do {
    // O_RDWR lets the run read back what it writes; O_EXCL and O_NOFOLLOW refuse anything already
    // at name.
    fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) throwfileerror("create", name);
  return fd;
}

int openoutput(const std::string& name) {
  int fd;
  do {
    // Without O_TRUNC: a file is emptied only once it is known to be a
    // regular file. O_NONBLOCK: a FIFO without a reader fails at once.
    fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    // err is kept because islink's lstat can overwrite errno.
    const int err = errno;
    // O_NOFOLLOW makes the open fail on a link, so a link is reported as such.
    if (islink(name)) {
      throw FileError("create", name, "it is a symbolic link, which Tavix does not write through");
    }
    // ENXIO is what O_NONBLOCK gives for a FIFO with no reader.
    if (err == ENXIO) throw FileError("create", name, "it is not a regular file");
    errno = err;
    throwfileerror("create", name);
  }
  struct stat st {};
  // A FIFO with a reader or a device does open; fstat catches it before anything is truncated.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    throw FileError("create", name, "it is not a regular file");
  }
  const int flags = ::fcntl(fd, F_GETFL);
  // The file is emptied only here, after the type check, and the short-circuit skips ftruncate
  // when an fcntl failed.
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0 || ::ftruncate(fd, 0) != 0) {
    const int err = errno;
    ::close(fd);
    errno = err;
    throwfileerror("create", name);
  }
  return fd;
}

int duplicate(int fd, const std::string& name) {
  // F_DUPFD_CLOEXEC duplicates and sets close-on-exec in one call; the copy shares position and
  // status flags.
  const int copy = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
  if (copy < 0) throwfileerror("open", name);
  return copy;
}

std::size_t readsome(int fd, char* buf, std::size_t size, const std::string& name) {
  for (;;) {
    const ssize_t got = ::read(fd, buf, size);
    // A single read: a short count is returned as is, for the caller to loop on.
    if (got >= 0) return static_cast<std::size_t>(got);
    if (errno != EINTR) throwfileerror("read", name);
  }
}

std::size_t readat(int fd, void* buf, std::size_t size, off_t offset, const std::string& name) {
  char* out = static_cast<char*>(buf);
  std::size_t done = 0;
  while (done < size) {
    // pread leaves the file position alone, so reads through a shared descriptor are unaffected.
    const ssize_t got = ::pread(fd, out + done, size - done, offset + static_cast<off_t>(done));
    if (got < 0) {
      if (errno == EINTR) continue;
      throwfileerror("read", name);
    }
    // A count of 0 is the end of the file, and done is then less than size.
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  return done;
}

namespace {

// n bytes of name from offset from (or from n bytes before its end).
std::string readpiece(const std::string& name, std::size_t n, bool fromend) {
  const int fd = openinput(name);
  // The buffer is sized for n and shrunk to what was read, so a shorter file gives fewer bytes.
  std::string bytes(n, '\0');
  try {
    off_t at = 0;
    if (fromend) {
      const off_t size = filesize(fd, name);
      // For example, size 10 and n 4 give at 6 (bytes 6 to 9), while a file shorter than n is read
      // from 0.
      at = size > static_cast<off_t>(n) ? size - static_cast<off_t>(n) : 0;
    }
    bytes.resize(readat(fd, bytes.data(), n, at, name));
  } catch (...) {
    ::close(fd);
    // The descriptor is closed unchecked so the first error is the one that rises.
    throw;
  }
  // Outside the try, so a failing close is reported rather than swallowed.
  closefile(fd, name);
  return bytes;
}

}  // namespace

std::string firstbytes(const std::string& name, std::size_t n) { return readpiece(name, n, false); }

std::string lastbytes(const std::string& name, std::size_t n) { return readpiece(name, n, true); }

void writeall(int fd, const char* data, std::size_t size, const std::string& name) {
  std::size_t done = 0;
  while (done < size) {
    // A short write advances done, and the loop writes the rest.
    const ssize_t put = ::write(fd, data + done, size - done);
    if (put < 0) {
      if (errno == EINTR) continue;
      throwfileerror("write", name);
    }
    done += static_cast<std::size_t>(put);
  }
}

void writeat(int fd, const void* data, std::size_t size, off_t offset, const std::string& name) {
  const char* in = static_cast<const char*>(data);
  std::size_t done = 0;
  while (done < size) {
    const ssize_t put = ::pwrite(fd, in + done, size - done, offset + static_cast<off_t>(done));
    if (put < 0) {
      if (errno == EINTR) continue;
      throwfileerror("write", name);
    }
    // A pwrite taking 0 bytes would loop forever, so it is an error.
    if (put == 0) throw FileError("write", name, "no space written");
    done += static_cast<std::size_t>(put);
  }
}

void seekstart(int fd, const std::string& name) {
  if (::lseek(fd, 0, SEEK_SET) < 0) throwfileerror("seek", name);
}

off_t filesize(int fd, const std::string& name) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) throwfileerror("read", name);
  return st.st_size;
}

void syncfile(int fd, const std::string& name) {
  // fsync is retried on EINTR until it succeeds or fails otherwise.
  while (::fsync(fd) != 0) {
    if (errno != EINTR) throwfileerror("write", name);
  }
}

void closefile(int fd, const std::string& name) {
  // EINTR from close is not reported: on Linux the descriptor is released even then.
  if (::close(fd) != 0 && errno != EINTR) throwfileerror("close", name);
}

void removefile(const std::string& name) {
  if (faulted("delete", name)) throwfileerror("delete", name);
  // ENOENT means the file is already gone, which counts as removed.
  if (::unlink(name.c_str()) != 0 && errno != ENOENT) throwfileerror("delete", name);
}

void removeunlessfolder(const std::string& name) {
  struct stat st {};
  // lstat means a link is removed itself, even one that names a folder.
  if (::lstat(name.c_str(), &st) == 0 && !S_ISDIR(st.st_mode)) removefile(name);
}

// The result is ignored so clean-up never throws over the error that caused it.
void discardfile(const std::string& name) noexcept { ::unlink(name.c_str()); }

void renamefile(const std::string& from, const std::string& to) {
  // The fault is asked with the target name, while the error names the source.
  if (faulted("rename", to)) throwfileerror("rename", from);
  if (std::rename(from.c_str(), to.c_str()) != 0) throwfileerror("rename", from);
}

bool renamenew(const std::string& from, const std::string& to) {
#ifndef TAVIX_WEB  // the browser's file system has no renameat2, and no other process
  // RENAME_NOREPLACE makes the existence check and the rename one step.
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno == EEXIST) return false;
  // EINVAL or ENOSYS means the file system or kernel lacks the flag, so the code below is used.
  if (errno != EINVAL && errno != ENOSYS) throwfileerror("rename", from);
#endif
  // A file system without the flag: a look, then the rename.
  struct stat st {};
  // lstat also finds a dangling link at to, which counts as existing.
  if (::lstat(to.c_str(), &st) == 0) return false;
  renamefile(from, to);
  return true;
}

bool linknew(const std::string& from, const std::string& to) {
  // link fails with EEXIST on any existing entry, leaving it untouched.
  if (::link(from.c_str(), to.c_str()) == 0) return true;
  if (errno == EEXIST) return false;
  throwfileerror("create", to);
}

void makefolder(const std::string& name, mode_t mode) {
  if (::mkdir(name.c_str(), mode) == 0) return;
  struct stat st {};
  // An existing folder, links followed, is accepted; anything else already at name is an error.
  if (errno == EEXIST && ::stat(name.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return;
  throwfileerror("create", name);
}

void copypermissions(int fd, const std::string& file, const std::string& model) {
  struct stat st {};
  // A model that cannot be read leaves the mode as created.
  if (::stat(model.c_str(), &st) != 0) return;
  // Only the permission, setuid, setgid and sticky bits are copied.
  if (::fchmod(fd, st.st_mode & 07777) != 0) throwfileerror("write", file);
}

void syncfolder(const std::string& folder) noexcept {
  // An empty name means the current directory, and every failure here is ignored.
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  while (::fsync(fd) != 0 && errno == EINTR) {
  }
  ::close(fd);
}

bool fileexists(const std::string& name) {
  struct stat st {};
  // stat follows links, so a dangling link counts as absent.
  return !name.empty() && ::stat(name.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool readablefile(const std::string& name) {
  struct stat st {};
  // access checks with the real user ID, not the effective one.
  return !name.empty() && ::stat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
         ::access(name.c_str(), R_OK) == 0;
}

bool islink(const std::string& name) {
  struct stat st {};
  return ::lstat(name.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

FileKind filekind(const std::string& name) {
  struct stat st {};
  if (::lstat(name.c_str(), &st) != 0) return FileKind::kNone;
  return S_ISREG(st.st_mode) ? FileKind::kRegular : FileKind::kOther;
}

bool samefile(const std::string& a, const std::string& b) {
  // Equal strings count as one file without a look at the disk, even when it does not exist.
  if (a == b) return true;
  struct stat sa {};
  struct stat sb {};
  // Device plus inode identify one file across paths and links.
  return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}

std::string realfile(const std::string& name) {
  char buf[PATH_MAX];
  // When realpath fails, for example on a missing file, name comes back unchanged.
  return ::realpath(name.c_str(), buf) ? std::string(buf) : name;
}

std::string absolutename(const std::string& name) {
  if (!name.empty() && name[0] == '/') return name;
  std::vector<char> buf(4096);
  // getcwd fails with ERANGE on a short buffer, so the buffer doubles until the path fits.
  while (!::getcwd(buf.data(), buf.size())) {
    // Any other failure gives back the relative name as it was.
    if (errno != ERANGE) return name;
    buf.resize(buf.size() * 2);
  }
  std::string dir = buf.data();
  // A slash is added unless the directory already ends with one, as "/" does.
  if (dir.empty() || dir.back() != '/') dir.push_back('/');
  return dir + name;
}

bool fileid(const std::string& name, FileId& id) {
  struct stat st {};
  // stat follows links; on failure id is left as it was.
  if (::stat(name.c_str(), &st) != 0) return false;
  id.device = st.st_dev;
  id.inode = st.st_ino;
  return true;
}

}  // namespace tavix
