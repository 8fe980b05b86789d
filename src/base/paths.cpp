/*
 * Helpers for names in a folder: entries lists a directory sorted by byte order, so resolvename
 * and findwithanyextension take the first case-blind match the same way every time, and realfolder
 * resolves folders for sameentryignoringcase. Only ASCII letters are folded. The path splitters
 * work on the text alone, at the last "/", and replaceextension uses them so a dot in a folder
 * name is never taken as an extension.
 */
#include "base/paths.h"

#include <dirent.h>
#include <limits.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

namespace tavix {
namespace {

// Only bytes 'A'..'Z' change, so the bytes of UTF-8 sequences are compared exactly.
char lowerascii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

bool sameignoringcase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (lowerascii(a[i]) != lowerascii(b[i])) return false;
  }
  return true;
}

// Names of the regular entries of dir in byte order.
std::vector<std::string> entries(const std::string& dir) {
  std::vector<std::string> names;
  // A folder that cannot be opened gives an empty list, so callers fall back to the name as given.
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return names;
  while (const dirent* e = ::readdir(d)) {
    const std::string_view n = e->d_name;
    if (n == "." || n == "..") continue;
    names.emplace_back(n);
  }
  ::closedir(d);
  std::sort(names.begin(), names.end());
  return names;
}

// folder (empty or ending with "/") with ".", ".." and links resolved, as
// written when it cannot be (it does not exist).
std::string realfolder(std::string_view folder) {
  const std::string name = folder.empty() ? std::string(".") : std::string(folder);
  char buf[PATH_MAX];
  if (::realpath(name.c_str(), buf) == nullptr) return std::string(folder);
  std::string real = buf;
  // realpath ends with "/" only for the root, so one is added to match the form of folder.
  if (real.back() != '/') real.push_back('/');
  return real;
}

}  // namespace

std::string joinname(const std::string& dir, const std::string& name) {
  if (!name.empty() && name.front() == '/') return name;
  return dir + name;
}

bool sameentryignoringcase(std::string_view a, std::string_view b) {
  if (!sameignoringcase(filenamepart(a), filenamepart(b))) return false;
  // The folders are resolved only when their spellings differ.
  return folderpart(a) == folderpart(b) || realfolder(folderpart(a)) == realfolder(folderpart(b));
}

std::string currentdirectory() {
  std::vector<char> buf(4096);
  while (!::getcwd(buf.data(), buf.size())) {
    // The buffer doubles from 4096; once past 1 MiB, "./" is returned instead.
    if (buf.size() > (1u << 20)) return "./";
    buf.resize(buf.size() * 2);
  }
  std::string dir = buf.data();
  if (dir.empty() || dir.back() != '/') dir.push_back('/');
  return dir;
}

std::string changedirectory(const std::string& dir) {
  if (::chdir(dir.c_str()) != 0) return std::strerror(errno);
  return {};
}

std::string resolvename(const std::string& dir, const std::string& name) {
  for (const std::string& e : entries(dir)) {
    if (sameignoringcase(e, name)) return dir + e;
  }
  return dir + name;
}

std::string findwithanyextension(const std::string& dir, const std::string& stem) {
  for (const std::string& e : entries(dir)) {
    // The size test keeps e[stem.size()] in range; "a." matches stem "a". Unlike resolvename, this
    // returns the entry name without dir.
    if (e.size() > stem.size() && e[stem.size()] == '.' &&
        sameignoringcase(std::string_view(e).substr(0, stem.size()), stem)) {
      return e;
    }
  }
  return {};
}

std::string_view filenamepart(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string_view folderpart(std::string_view path) {
  return path.substr(0, path.size() - filenamepart(path).size());
}

std::string replaceextension(std::string_view path, std::string_view ext) {
  const std::size_t namestart = path.size() - filenamepart(path).size();
  const std::size_t dot = path.rfind('.');
  std::string out;
  // A dot before namestart belongs to a folder: "a.b/c" with ".txt" gives "a.b/c.txt", while
  // "d/x.tar.gz" gives "d/x.tar.txt".
  if (dot != std::string_view::npos && dot >= namestart) {
    out.assign(path.substr(0, dot));
  } else {
    out.assign(path);
  }
  out.append(ext);
  return out;
}

}  // namespace tavix
