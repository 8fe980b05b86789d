#include "baselists/update.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "app/fileerror.h"
#include "app/progresslog.h"
#include "app/textfile.h"
#include "app/textutil.h"
#include "baselists/baselistformat.h"
#include "baselists/loader.h"
#include "store/famtree.h"

namespace tavix {
namespace {

// The occurrences of word in this run: of the family it heads, else its own.
int32_t runcount(RunState& rs, std::string_view word) {
  const int32_t fam = lookupfamfreq(rs, rootfor(rs.famroot, word), word);
  if (fam != 0) return fam;
  return lookupfreq(rs, rootfor(rs.wordroot, word), word);
}

// Pushes the bytes of name to the disk, so that the rename that follows
// cannot leave an empty list behind after a crash.
void syncfile(const std::string& name) {
  const int fd = ::open(name.c_str(), O_RDONLY);
  if (fd < 0) throwfileerror("open", name);
  if (::fsync(fd) != 0) {
    ::close(fd);
    throwfileerror("write", name);
  }
  ::close(fd);
}

// Removes temp unless it is a directory (a left-over temporary, or a link
// that must not lead the new list elsewhere).
void removetemp(const std::string& temp) {
  struct stat st {};
  if (::lstat(temp.c_str(), &st) == 0 && !S_ISDIR(st.st_mode)) ::unlink(temp.c_str());
}

// Writes lines to temp (each with CR LF), with the permissions of list, and
// renames temp over list. On any failure removes temp and throws FileError.
void replacelist(const std::string& list, const std::string& temp,
                 const std::vector<std::string>& lines) {
  TextWriter out;
  removetemp(temp);
  try {
    out.open(temp);
    for (const std::string& line : lines) out.writeline(line);
    out.close();
    struct stat st {};
    if (::stat(list.c_str(), &st) == 0) ::chmod(temp.c_str(), st.st_mode & 07777);
    syncfile(temp);
    if (std::rename(temp.c_str(), list.c_str()) != 0) throwfileerror("rename", temp);
  } catch (const FileError&) {
    if (out.isopen()) out.abandon();
    removetemp(temp);
    throw;
  }
}

}  // namespace

std::vector<std::string> updatebaselist(RunState& rs, const std::vector<std::string>& lines) {
  rs.depth = 0;
  std::vector<std::string> out;
  out.reserve(lines.size());
  std::string upper;
  std::string word;
  for (const std::string& line : lines) {
    if (trimcontrol(line).empty() || line[0] == '#') {
      out.push_back(line);
      continue;
    }
    upper.assign(line);
    uppercase(upper);
    int32_t count = 0;
    bool ismember = false;
    if (!parseentry(rs, upper, word, count, ismember)) continue;
    const int64_t run = runcount(rs, word);
    int64_t total = rs.Zero_base ? run : count + run;
    if (total > INT32_MAX) total = INT32_MAX;
    std::string entry;
    entry.reserve(word.size() + 13);
    if (ismember) entry.push_back('\t');
    entry += word;
    entry.push_back(' ');
    appendint(entry, total);
    out.push_back(std::move(entry));
  }
  return out;
}

void updatebaselists(RunState& rs) {
  const int32_t last = rs.numlists < kMaxLists ? rs.numlists : kMaxLists;
  for (int32_t i = 1; i <= last; ++i) {
    if (!baselistselected(rs, i)) continue;
    std::string stem = rs.progdir + "basewrd";
    appendint(stem, i);
    const std::string shown = stem + ".txt";
    logline(rs, "", " Updating: " + shown, 0);
    const std::string list = baselistname(rs, i);
    const std::vector<std::string> newlines = updatebaselist(rs, readalllines(list));
    try {
      replacelist(list, stem + ".tmp", newlines);
    } catch (const FileError&) {
      logline(rs, "ERROR", "Couldn't update " + shown, 0);
    }
  }
}

}  // namespace tavix
