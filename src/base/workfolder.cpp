#include "base/workfolder.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "base/fileerror.h"
#include "base/fileops.h"
#include "base/paths.h"

namespace tavix {
namespace {

std::string withslash(std::string folder) {
  if (!folder.empty() && folder.back() != '/') folder.push_back('/');
  return folder;
}

bool absolute(const char* path) { return path != nullptr && path[0] == '/'; }

// Copies the file from to a new file to, which must not exist: the bytes go
// to a hidden file beside to that is then linked in under the name to, so no
// reader ever sees half a list and a file that appeared meanwhile is kept.
// Returns false when to existed.
bool copynew(const std::string& from, const std::string& to) {
  std::string temp = std::string(folderpart(to)) + "." + std::string(filenamepart(to)) + ".XXXXXX";
  // Closes what is still open after a failure, quietly: the first error is the one told.
  auto quietclose = [](int& fd, const std::string& name) noexcept {
    try {
      if (fd >= 0) closefile(fd, name);
    } catch (...) {
    }
    fd = -1;
  };
  int in = openfile(from, O_RDONLY, "open");
  int out = -1;
  try {
    out = createunique(temp);
    copypermissions(out, temp, from);
    char buf[65536];
    while (const std::size_t got = readsome(in, buf, sizeof buf, from)) {
      writeall(out, buf, got, temp);
    }
    quietclose(in, from);  // read to the end: nothing left to lose
  } catch (...) {
    quietclose(in, from);
    quietclose(out, temp);
    discardfile(temp);
    throw;
  }
  try {
    closefile(out, temp);
    bool made;
    try {
      made = linknew(temp, to);
    } catch (const FileError&) {
      // A file system without links: a rename, after a look for the name.
      made = !fileexists(to);
      if (made) renamefile(temp, to);
    }
    discardfile(temp);
    return made;
  } catch (...) {
    discardfile(temp);
    throw;
  }
}

// Why name is no folder: the system's reason, or "Not a directory".
std::string notfolderreason(const std::string& name) {
  struct stat st {};
  if (::stat(name.c_str(), &st) != 0) return std::strerror(errno);
  return std::strerror(ENOTDIR);
}

}  // namespace

std::string userworkfolder(const char* xdgdatahome, const char* home) {
  if (absolute(xdgdatahome)) return withslash(xdgdatahome) + "tavix/";
  if (absolute(home)) return withslash(home) + ".local/share/tavix/";
  return {};
}

std::string userworkfolder() {
  const char* home = std::getenv("HOME");
  if (home == nullptr) {
    if (const passwd* pw = ::getpwuid(::getuid())) home = pw->pw_dir;
  }
  return userworkfolder(std::getenv("XDG_DATA_HOME"), home);
}

bool holdsbaselists(const std::string& folder) {
  return fileexists(resolvename(folder, kStarterLists[0]));
}

bool isfolder(const std::string& name) {
  struct stat st {};
  return !name.empty() && ::stat(name.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string makefolders(const std::string& folder) {
  if (isfolder(folder)) return {};
  // Each folder from the top down; the ones that are there are passed.
  try {
    for (std::size_t end = folder.find('/', 1);; end = folder.find('/', end + 1)) {
      const std::string part = folder.substr(0, end);
      if (!part.empty() && !isfolder(part)) makefolder(part, 0700);
      if (end == std::string::npos) break;
    }
  } catch (const FileError& error) {
    return error.reason();
  }
  return {};
}

void copystarterlists(const std::string& starters, const std::string& folder,
                      std::vector<std::string>& copied) {
  for (const char* list : kStarterLists) {
    if (fileexists(resolvename(folder, list))) continue;
    const std::string target = folder + list;
    if (copynew(starters + list, target)) copied.push_back(target);
  }
}

WorkFolder findworkfolder(const WorkFolderRequest& request) {
  WorkFolder result;
  auto note = [&result](const std::string& text) {
    if (!result.problem.empty()) result.problem += "\n";
    result.problem += text;
  };

  if (!request.given.empty()) {
    result.source = WorkFolderSource::kGiven;
    if (isfolder(request.given)) {
      result.folder = withslash(request.given);
    } else {
      note(request.given + ": " + notfolderreason(request.given));
    }
    return result;
  }
  if (holdsbaselists(request.current)) {
    result.folder = request.current;
    result.source = WorkFolderSource::kCurrent;
    return result;
  }
  if (!request.remembered.empty()) {
    if (isfolder(request.remembered)) {
      result.folder = withslash(request.remembered);
      result.source = WorkFolderSource::kRemembered;
      return result;
    }
    result.forgetremembered = true;
    note("The work folder " + request.remembered + " chosen earlier is not there any more.");
  }

  result.folder = request.current;
  result.source = WorkFolderSource::kFallback;
  if (request.user.empty()) {
    note("There is no home folder to keep the base lists in (HOME is not set); Tavix works in " +
         request.current + ".");
    return result;
  }
  if (const std::string reason = makefolders(request.user); !reason.empty()) {
    note("Cannot make the work folder " + request.user + ": " + reason + "; Tavix works in " +
         request.current + ".");
    return result;
  }
  result.folder = request.user;
  result.source = WorkFolderSource::kUser;
  if (holdsbaselists(request.user)) return result;
  try {
    copystarterlists(request.starters, request.user, result.copied);
  } catch (const FileError& error) {
    note(std::string(error.what()) + ".");
  }
  if (!holdsbaselists(request.user)) {
    note("The starter base lists could not be copied into " + request.user +
         "; put base lists (BASEWRD1.txt ...) there before a run.");
  }
  return result;
}

}  // namespace tavix
