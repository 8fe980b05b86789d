#include "tools/toolfiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "app/fileerror.h"
#include "app/filenames.h"
#include "app/progresslog.h"

namespace tavix {
namespace {

// Whether a and b are one file on disk (hard and symbolic links included).
bool samefile(const std::string& a, const std::string& b) {
  struct stat sa {};
  struct stat sb {};
  if (::stat(a.c_str(), &sa) != 0 || ::stat(b.c_str(), &sb) != 0) return false;
  return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// Whether the non-empty file name ends without a line end (LF).
bool lacksfinallineend(const std::string& name) {
  const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throwfileerror("open", name);
  char last = '\n';
  const off_t size = ::lseek(fd, 0, SEEK_END);
  const bool ok = size >= 0 && (size == 0 || (::lseek(fd, size - 1, SEEK_SET) >= 0 &&
                                              ::read(fd, &last, 1) == 1));
  if (!ok) {
    const int err = errno;
    ::close(fd);
    errno = err;
    throwfileerror("read", name);
  }
  ::close(fd);
  return last != '\n';
}

// The file a name stands for: a symbolic link's target, else name itself.
std::string realfile(const std::string& name) {
  char buf[PATH_MAX];
  return ::realpath(name.c_str(), buf) ? std::string(buf) : name;
}

}  // namespace

bool checktoolfiles(RunState& rs, const std::string& from, const std::string& to,
                    ToolFiles& files) {
  files.sourcename = rs.progdir + from + ".txt";
  files.sourcefile = resolvename(rs.progdir, from + ".txt");
  files.targetname = rs.progdir + to + ".txt";
  files.targetfile = resolvename(rs.progdir, to + ".txt");
  if (!fileexists(files.sourcefile)) {
    logline(rs, "ERROR", files.sourcename + "doesn't exist!", 1);
    return false;
  }
  if (files.sourcefile == files.targetfile || samefile(files.sourcefile, files.targetfile)) {
    logline(rs, "ERROR", "Source and target are the same file: " + files.targetname, 1);
    return false;
  }
  return true;
}

void openforappend(TextWriter& writer, const std::string& name) {
  const bool broken = fileexists(name) && lacksfinallineend(name);
  writer.open(name, TextWriter::Mode::kAppend);
  if (broken) writer.endline();
}

void replacefile(const std::string& name, const std::vector<std::string>& lines,
                 int extraemptylines) {
  const std::string real = realfile(name);
  std::string temp = real + ".XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) throwfileerror("create", temp);
  struct stat st {};
  if (::stat(real.c_str(), &st) == 0) ::fchmod(fd, st.st_mode & 07777);
  ::close(fd);
  TextWriter out;
  try {
    out.open(temp);
    for (const std::string& line : lines) out.writeline(line);
    for (int i = 0; i < extraemptylines; ++i) out.endline();
    out.close();
    if (::rename(temp.c_str(), real.c_str()) != 0) throwfileerror("rename", real);
  } catch (...) {
    out.abandon();
    ::unlink(temp.c_str());
    throw;
  }
}

}  // namespace tavix
