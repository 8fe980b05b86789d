#include "base/backups.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <ctime>

#include "base/filecommit.h"
#include "base/fileerror.h"
#include "base/filenames.h"
#include "base/fileops.h"
#include "base/folderlock.h"
#include "base/paths.h"
#include "base/recordfile.h"
#include "base/workfolder.h"

namespace tavix {
namespace {

constexpr char kManifestHead[] = "tavix backup 1";
constexpr char kFile[] = "file";
constexpr char kAbsent[] = "absent";

constexpr char kIncomplete[] = ".incomplete-";
// How old a folder without a manifest must be before pruning takes it for
// the leftover of a command that died (one being made has its manifest a
// moment later).
constexpr std::time_t kLeftoverAge = 60;

// The date and time in UTC as a backup's name has it.
std::string datetime() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  ::gmtime_r(&now, &utc);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%d_%H-%M-%SZ", &utc);
  return buf;
}

// Digits of name from at, count of them, as a number; -1 when not digits.
int digits(const std::string& name, std::size_t at, std::size_t count) {
  int v = 0;
  for (std::size_t i = at; i < at + count; ++i) {
    if (i >= name.size() || name[i] < '0' || name[i] > '9') return -1;
    v = v * 10 + (name[i] - '0');
  }
  return v;
}

bool newerfirst(const Backup& a, const Backup& b) {
  int64_t ta = 0;
  int64_t tb = 0;
  int na = 1;
  int nb = 1;
  (void)parsebackupname(a.name, ta, na);
  (void)parsebackupname(b.name, tb, nb);
  if (ta != tb) return ta > tb;
  if (na != nb) return na > nb;
  return a.name > b.name;
}

// Deletes a backup's folder: every file in it, then the folder. The folder
// is opened without following a link and its files deleted through it, so
// nothing outside the backups is ever touched.
void deletefolder(const std::string& folder) noexcept {
  const std::string path = folder.substr(0, folder.size() - 1);
  const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return;
  const int scan = ::dup(fd);
  if (DIR* d = scan >= 0 ? ::fdopendir(scan) : nullptr) {
    while (const dirent* e = ::readdir(d)) {
      const std::string name = e->d_name;
      if (name != "." && name != "..") (void)::unlinkat(fd, name.c_str(), 0);
    }
    ::closedir(d);
  } else if (scan >= 0) {
    ::close(scan);
  }
  ::close(fd);
  (void)::unlinkat(AT_FDCWD, path.c_str(), AT_REMOVEDIR);
}

// The bytes of the files of folder.
long long foldersize(const std::string& folder) {
  long long total = 0;
  if (DIR* d = ::opendir(folder.c_str())) {
    while (const dirent* e = ::readdir(d)) {
      struct stat st {};
      if (::lstat((folder + e->d_name).c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
        total += st.st_size;
      }
    }
    ::closedir(d);
  }
  return total;
}

bool oldenough(const std::string& folder) {
  struct stat st {};
  return ::lstat(folder.c_str(), &st) == 0 && st.st_mtime + kLeftoverAge < std::time(nullptr);
}

// Whether the incomplete backup folder is a dead command's: its manifest
// not locked (or, long made, missing).
bool abandoned(const std::string& folder) {
  const std::string manifest = folder + kBackupManifest;
  const int fd = ::open(manifest.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT && oldenough(folder);
  const bool free = ::flock(fd, LOCK_SH | LOCK_NB) == 0;
  ::close(fd);
  return free;
}

// The backup in folder (absolute, ending with "/") named name; false when
// its manifest is missing or not one of ours.
bool readbackup(const std::string& folder, const std::string& name, Backup& backup) {
  std::vector<Record> records;
  try {
    if (!readrecords(folder + kBackupManifest, records)) return false;
  } catch (const FileError&) {
    return false;
  }
  return parsemanifest(records, folder, name, backup);
}

// Deletes what a backup folder should not hold any more (see backups.h);
// keep is the folder just finished. Best effort.
void prunebackups(const std::string& all, const std::string& keep) noexcept {
  try {
    DIR* d = ::opendir(all.c_str());
    if (!d) return;
    std::vector<std::string> names;
    while (const dirent* e = ::readdir(d)) names.emplace_back(e->d_name);
    ::closedir(d);
    std::vector<Backup> complete;
    for (const std::string& name : names) {
      const std::string folder = all + name + "/";
      int64_t made = 0;
      int n = 0;
      if (name.rfind(kIncomplete, 0) == 0) {
        if (abandoned(folder)) deletefolder(folder);
        continue;
      }
      if (!parsebackupname(name, made, n)) continue;
      Backup b;
      if (readbackup(folder, name, b)) {
        complete.push_back(std::move(b));
      } else if (folder != keep && oldenough(folder)) {
        deletefolder(folder);  // a backup of an earlier version, cut short
      }
    }
    std::sort(complete.begin(), complete.end(), newerfirst);
    long long bytes = 0;
    int kept = 0;
    for (const Backup& b : complete) {
      const long long size = foldersize(b.folder);
      if (b.folder == keep || (kept < kKeptBackups && bytes + size <= kKeptBackupBytes)) {
        bytes += size;
        ++kept;
      } else {
        deletefolder(b.folder);
      }
    }
  } catch (...) {
    // Pruning is tidying: the backup just made is there either way.
  }
}

// Copies the bytes of from into the new file to and syncs it.
void copyfile(const std::string& from, const std::string& to) {
  const int in = openfile(from, O_RDONLY, "open");
  int out = -1;
  try {
    out = createnew(to);
    char buf[1 << 16];
    for (;;) {
      const std::size_t got = readsome(in, buf, sizeof buf, from);
      if (got == 0) break;
      writeall(out, buf, got, to);
    }
    syncfile(out, to);
    const int fd = out;
    out = -1;
    closefile(fd, to);
  } catch (...) {
    ::close(in);
    if (out >= 0) {
      ::close(out);
      discardfile(to);
    }
    throw;
  }
  closefile(in, from);
}

}  // namespace

std::string statehome() {
  const char* xdg = std::getenv("XDG_STATE_HOME");
  if (xdg && xdg[0] == '/') {
    std::string home = xdg;
    if (home.back() != '/') home.push_back('/');
    return home;
  }
  std::string home;
  if (const char* h = std::getenv("HOME"); h && h[0] == '/') {
    home = h;
  } else if (const passwd* pw = ::getpwuid(::geteuid()); pw && pw->pw_dir && pw->pw_dir[0] == '/') {
    home = pw->pw_dir;
  } else {
    throw FileError("create", "~/.local/state", "the user has no home folder");
  }
  if (home.back() != '/') home.push_back('/');
  return home + ".local/state/";
}

BackupSession::BackupSession(std::string command, std::string folder)
    : command_(std::move(command)), workfolder_(absolutename(folder.empty() ? "./" : folder)) {}

BackupSession::~BackupSession() {
  try {
    finish();
  } catch (...) {
    // Left incomplete: the next pruning deletes it.
  }
  prune();
  if (manifestfd_ >= 0) ::close(manifestfd_);
}

void BackupSession::start() {
  const std::string all = backupsfolder(statehome());
  if (const std::string why = makefolders(all); !why.empty()) throw FileError("create", all, why);
  std::string folder = all + kIncomplete + "XXXXXX";
  if (!::mkdtemp(folder.data())) throwfileerror("create", folder);
  folder_ = folder + "/";
  manifest_ = folder_ + kBackupManifest;
  manifestfd_ = createnew(manifest_);
  // Held while the backup is made: pruning leaves it alone.
  if (::flock(manifestfd_, LOCK_EX | LOCK_NB) != 0) throwfileerror("lock", manifest_);
  appendrecord(manifestfd_, manifest_, {kManifestHead, command_, workfolder_});
}

void BackupSession::keep(const std::string& file) {
  if (kept_.count(file) != 0) return;
  if (manifestfd_ < 0) start();
  std::string copy;
  if (fileexists(file)) {
    ++count_;
    copy = backupcopyname(count_, file);
    copyfile(file, folder_ + copy);
    appendrecord(manifestfd_, manifest_, {kFile, copy, file});
  } else {
    appendrecord(manifestfd_, manifest_, {kAbsent, "", file});
  }
  kept_[file] = copy;
}

void BackupSession::finish() {
  if (manifestfd_ < 0 || finished_) return;
  const std::string all = backupsfolder(statehome());
  const std::string made = folder_.substr(0, folder_.size() - 1);
  syncfolder(folder_);
  const std::string when = datetime();
  // Numbered after every backup of the same second, so the order of the
  // names stays the order of making even after older ones were deleted.
  int n = 1;
  if (DIR* d = ::opendir(all.c_str())) {
    while (const dirent* e = ::readdir(d)) {
      int64_t t = 0;
      int k = 0;
      if (std::string(e->d_name).rfind(when, 0) == 0 && parsebackupname(e->d_name, t, k) &&
          k >= n) {
        n = k + 1;
      }
    }
    ::closedir(d);
  }
  for (;; ++n) {
    const std::string name = all + backupname(when, n);
    if (renamenew(made, name)) {
      folder_ = name + "/";
      break;
    }
  }
  manifest_ = folder_ + kBackupManifest;
  finished_ = true;
  (void)::flock(manifestfd_, LOCK_UN);
  syncfolder(all);
}

void BackupSession::prune() noexcept {
  if (!finished_ || pruned_) return;
  pruned_ = true;
  try {
    prunebackups(backupsfolder(statehome()), folder_);
  } catch (...) {
  }
}

bool BackupSession::copyof(const std::string& file, std::string& copy) const {
  const auto it = kept_.find(file);
  if (it == kept_.end()) return false;
  copy = it->second.empty() ? std::string() : folder_ + it->second;
  return true;
}

bool parsebackupname(const std::string& name, int64_t& made, int& n) {
  // YYYY-MM-DD_HH-MM-SS, then Z for UTC, then maybe _n (n from 2).
  if (name.size() < 19 || name[4] != '-' || name[7] != '-' || name[10] != '_' ||
      name[13] != '-' || name[16] != '-') {
    return false;
  }
  std::tm tm{};
  const int year = digits(name, 0, 4);
  const int fields[] = {digits(name, 5, 2), digits(name, 8, 2), digits(name, 11, 2),
                        digits(name, 14, 2), digits(name, 17, 2)};
  if (year < 0) return false;
  for (const int f : fields) {
    if (f < 0) return false;
  }
  tm.tm_year = year - 1900;
  tm.tm_mon = fields[0] - 1;
  tm.tm_mday = fields[1];
  tm.tm_hour = fields[2];
  tm.tm_min = fields[3];
  tm.tm_sec = fields[4];
  std::size_t at = 19;
  const bool utc = at < name.size() && name[at] == 'Z';
  if (utc) ++at;
  n = 1;
  if (at < name.size()) {
    if (name[at] != '_' || name.size() - at < 2 || name.size() - at > 7) return false;
    const int k = digits(name, at + 1, name.size() - at - 1);
    if (k < 2) return false;
    n = k;
  }
  if (utc) {
    made = static_cast<int64_t>(::timegm(&tm));
  } else {
    tm.tm_isdst = -1;
    made = static_cast<int64_t>(std::mktime(&tm));
  }
  return true;
}

bool parsemanifest(const std::vector<Record>& records, const std::string& folder,
                   const std::string& name, Backup& backup) {
  if (records.empty() || records[0].size() != 3 || records[0][0] != kManifestHead) return false;
  backup = Backup{name, 0, folder, records[0][1], records[0][2], {}};
  int n = 1;
  (void)parsebackupname(name, backup.made, n);
  for (std::size_t i = 1; i < records.size(); ++i) {
    const Record& r = records[i];
    if (r.size() != 3 || r[2].empty()) continue;
    if (r[0] == kFile && !r[1].empty() && r[1] != "." && r[1] != ".." &&
        r[1].find('/') == std::string::npos) {
      backup.files.push_back({r[2], folder + r[1]});
    } else if (r[0] == kAbsent && r[1].empty()) {
      backup.files.push_back({r[2], ""});
    }
  }
  return true;
}

std::vector<Backup> listbackups() {
  std::vector<Backup> backups;
  const std::string all = backupsfolder(statehome());
  DIR* d = ::opendir(all.c_str());
  if (!d) {
    if (errno == ENOENT) return backups;
    throwfileerror("open", all);
  }
  while (const dirent* e = ::readdir(d)) {
    const std::string name = e->d_name;
    int64_t made = 0;
    int n = 0;
    if (!parsebackupname(name, made, n)) continue;
    Backup b;
    if (readbackup(all + name + "/", name, b)) backups.push_back(std::move(b));
  }
  ::closedir(d);
  std::sort(backups.begin(), backups.end(), newerfirst);
  return backups;
}

void settlefolder(ProgressLog& log, const std::string& folder) {
  FolderLock lock;
  lock.take(folder, log.screen);
  finishinterrupted(log, folder);
  removestalescratch(log, folder);
}

void restorebackup(ProgressLog& log, const Backup& backup) {
  FolderLock lock;
  lock.take(backup.workfolder, log.screen);
  finishinterrupted(log, backup.workfolder);
  removestalescratch(log, backup.workfolder);
  FileCommit files(backup.workfolder);
  for (const BackupFile& f : backup.files) {
    if (f.copy.empty()) {
      files.stageremoval(f.original);
    } else {
      files.stagecopy(f.original, f.copy);
    }
  }
  BackupSession before("restore", backup.workfolder);
  files.commit(&before);
  for (const BackupFile& f : backup.files) {
    if (f.copy.empty()) {
      logline(log, "",
              "Deleted " + f.original + ", which the backup of " + backup.name + " did not have",
              0);
    } else {
      logline(log, "", "Restored " + f.original + " from the backup of " + backup.name, 0);
    }
  }
}

}  // namespace tavix
