#include "base/backups.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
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

// The local date and time as a backup's name has it.
std::string datetime() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%d_%H-%M-%S", &local);
  return buf;
}

// Splits a backup's name into its date and time and its number (1 for none);
// false for a name that is not a backup's.
bool parsename(const std::string& name, std::string& when, int& n) {
  if (name.size() < 19) return false;
  when = name.substr(0, 19);
  n = 1;
  if (name.size() == 19) return true;
  if (name[19] != '_' || name.size() > 26) return false;
  n = 0;
  for (std::size_t i = 20; i < name.size(); ++i) {
    if (name[i] < '0' || name[i] > '9') return false;
    n = n * 10 + (name[i] - '0');
  }
  return n > 1;
}

bool newerfirst(const Backup& a, const Backup& b) {
  std::string wa;
  std::string wb;
  int na = 1;
  int nb = 1;
  parsename(a.name, wa, na);
  parsename(b.name, wb, nb);
  return wa != wb ? wa > wb : na > nb;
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
  if (records.empty() || records[0].size() != 3 || records[0][0] != kManifestHead) return false;
  backup = Backup{name, folder, records[0][1], records[0][2], {}};
  for (std::size_t i = 1; i < records.size(); ++i) {
    const Record& r = records[i];
    if (r.size() != 3 || r[2].empty()) continue;
    if (r[0] == kFile && !r[1].empty() && r[1].find('/') == std::string::npos) {
      backup.files.push_back({r[2], folder + r[1]});
    } else if (r[0] == kAbsent) {
      backup.files.push_back({r[2], ""});
    }
  }
  return true;
}

// Deletes a backup: its copies, its manifest, then its folder (which stays
// when it holds anything else).
void deletebackup(const Backup& backup) noexcept {
  for (const BackupFile& f : backup.files) {
    if (!f.copy.empty()) discardfile(f.copy);
  }
  discardfile(backup.folder + kBackupManifest);
  ::rmdir(backup.folder.c_str());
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
  if (manifestfd_ >= 0) ::close(manifestfd_);
}

void BackupSession::start() {
  const std::string all = backupsfolder(statehome());
  if (const std::string why = makefolders(all); !why.empty()) throw FileError("create", all, why);
  const std::string when = datetime();
  // Numbered after every backup of the same second, so the order of the
  // names stays the order of making even after older ones were deleted.
  int n = 1;
  if (DIR* d = ::opendir(all.c_str())) {
    while (const dirent* e = ::readdir(d)) {
      std::string w;
      int k = 0;
      if (parsename(e->d_name, w, k) && w == when && k >= n) n = k + 1;
    }
    ::closedir(d);
  }
  for (;; ++n) {
    const std::string folder = all + backupname(when, n) + "/";
    if (::mkdir(folder.c_str(), 0700) == 0) {
      folder_ = folder;
      break;
    }
    if (errno != EEXIST) throwfileerror("create", folder);
  }
  manifest_ = folder_ + kBackupManifest;
  manifestfd_ = createnew(manifest_);
  appendrecord(manifestfd_, manifest_, {kManifestHead, command_, workfolder_});
  syncfolder(all);

  // Only the newest are kept.
  std::vector<Backup> backups = listbackups();
  for (std::size_t i = kKeptBackups; i < backups.size(); ++i) {
    if (backups[i].folder != folder_) deletebackup(backups[i]);
  }
}

void BackupSession::keep(const std::string& file) {
  if (kept_.count(file) != 0) return;
  if (manifestfd_ < 0) start();
  if (fileexists(file)) {
    ++count_;
    const std::string copy = backupcopyname(count_, file);
    copyfile(file, folder_ + copy);
    appendrecord(manifestfd_, manifest_, {kFile, copy, file});
  } else {
    appendrecord(manifestfd_, manifest_, {kAbsent, "", file});
  }
  kept_.insert(file);
}

std::vector<Backup> listbackups() {
  std::vector<Backup> backups;
  const std::string all = backupsfolder(statehome());
  DIR* d = ::opendir(all.c_str());
  if (!d) return backups;
  while (const dirent* e = ::readdir(d)) {
    const std::string name = e->d_name;
    std::string when;
    int n = 0;
    if (!parsename(name, when, n)) continue;
    Backup b;
    if (readbackup(all + name + "/", name, b)) backups.push_back(std::move(b));
  }
  ::closedir(d);
  std::sort(backups.begin(), backups.end(), newerfirst);
  return backups;
}

void restorebackup(ProgressLog& log, const Backup& backup) {
  FolderLock lock;
  lock.take(backup.workfolder, log.screen);
  finishinterrupted(log, backup.workfolder);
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
