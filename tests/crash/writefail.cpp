// A preloaded library (LD_PRELOAD) that makes a program fail or die at a
// chosen point of its file work, to test what it leaves behind.
//
// It counts the writes to regular files (write, pwrite; standard output and
// error aside) and the steps of file work (those writes, and every rename and
// unlink):
//   TAVIX_FAIL_WRITE=n   the n-th write fails with ENOSPC (a full disk);
//   TAVIX_KILL_AT=n      the process kills itself (SIGKILL) just before the
//                        n-th step;
//   TAVIX_COUNT_FILE=f   at exit, "writes W steps S" is written to f;
//   TAVIX_FAIL_RENAME_TO=s  a rename onto a name ending with s fails with EIO
//                        (TAVIX_FAIL_RENAME_TIMES=n: only the first n of them);
//   TAVIX_FAIL_RENAME_ALL=1  once one rename failed so, every later one fails;
//   TAVIX_FAIL_UNLINK_TO=s  deleting a name ending with s fails with EIO.
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

long failwrite = -1;
const char* failrenameto = nullptr;
long failrenametimes = -1;
bool failrenameall = false;
bool renamefailed = false;
const char* failunlinkto = nullptr;
long killat = -1;
long writes = 0;
long steps = 0;

long envnumber(const char* name) {
  const char* v = std::getenv(name);
  return v && *v ? std::atol(v) : -1;
}

__attribute__((constructor)) void setup() {
  failwrite = envnumber("TAVIX_FAIL_WRITE");
  killat = envnumber("TAVIX_KILL_AT");
  failrenameto = std::getenv("TAVIX_FAIL_RENAME_TO");
  if (failrenameto && !*failrenameto) failrenameto = nullptr;
  failrenametimes = envnumber("TAVIX_FAIL_RENAME_TIMES");
  failrenameall = envnumber("TAVIX_FAIL_RENAME_ALL") == 1;
  failunlinkto = std::getenv("TAVIX_FAIL_UNLINK_TO");
  if (failunlinkto && !*failunlinkto) failunlinkto = nullptr;
}

bool endswith(const char* name, const char* end) {
  const std::size_t n = std::strlen(name);
  const std::size_t m = std::strlen(end);
  return n >= m && std::strcmp(name + n - m, end) == 0;
}

// Whether the rename onto to is one to fail.
bool failrename(const char* to) {
  if (renamefailed && failrenameall) return true;
  if (!failrenameto) return false;
  if (!endswith(to, failrenameto)) return false;
  if (failrenametimes == 0) return false;
  if (failrenametimes > 0) --failrenametimes;
  renamefailed = true;
  return true;
}

__attribute__((destructor)) void report() {
  const char* name = std::getenv("TAVIX_COUNT_FILE");
  if (!name || !*name) return;
  char text[64];
  const int n = std::snprintf(text, sizeof text, "writes %ld steps %ld\n", writes, steps);
  const int fd = static_cast<int>(::syscall(SYS_openat, AT_FDCWD, name,
                                            O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
  if (fd < 0) return;
  ::syscall(SYS_write, fd, text, static_cast<size_t>(n));
  ::syscall(SYS_close, fd);
}

void step() {
  if (++steps == killat) ::kill(::getpid(), SIGKILL);
}

// Whether a write to fd is one the program makes to a file of its own.
bool counted(int fd) {
  struct stat st {};
  return fd > 2 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
}

// Counts a write; true when it is the one to fail.
bool failthis(int fd) {
  if (!counted(fd)) return false;
  step();
  return ++writes == failwrite;
}

template <typename F>
F next(const char* name) {
  return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" {

ssize_t write(int fd, const void* buf, size_t count) {
  static auto real = next<ssize_t (*)(int, const void*, size_t)>("write");
  if (failthis(fd)) {
    errno = ENOSPC;
    return -1;
  }
  return real(fd, buf, count);
}

ssize_t pwrite(int fd, const void* buf, size_t count, off_t offset) {
  static auto real = next<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite");
  if (failthis(fd)) {
    errno = ENOSPC;
    return -1;
  }
  return real(fd, buf, count, offset);
}

ssize_t pwrite64(int fd, const void* buf, size_t count, off64_t offset) {
  static auto real = next<ssize_t (*)(int, const void*, size_t, off64_t)>("pwrite64");
  if (failthis(fd)) {
    errno = ENOSPC;
    return -1;
  }
  return real(fd, buf, count, offset);
}

int rename(const char* from, const char* to) {
  static auto real = next<int (*)(const char*, const char*)>("rename");
  step();
  if (failrename(to)) {
    errno = EIO;
    return -1;
  }
  return real(from, to);
}

int unlink(const char* name) {
  static auto real = next<int (*)(const char*)>("unlink");
  step();
  if (failunlinkto && endswith(name, failunlinkto)) {
    errno = EIO;
    return -1;
  }
  return real(name);
}

}  // extern "C"
