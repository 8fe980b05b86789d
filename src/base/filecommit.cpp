#include "base/filecommit.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <set>

#include "base/backups.h"
#include "base/fileerror.h"
#include "base/filenames.h"
#include "base/fileops.h"
#include "base/paths.h"
#include "base/recordfile.h"

namespace tavix {
namespace {

constexpr char kJournalHead[] = "tavix journal 1";
constexpr char kStage[] = "stage";
constexpr char kRemove[] = "remove";
constexpr char kCommit[] = "commit";

// Six characters for a fresh temporary's name.
std::string randomtag() {
  static const char kChars[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  unsigned char bytes[6] = {};
  if (::getrandom(bytes, sizeof bytes, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bytes)) {
    // No entropy yet: the time and the process still make a name that is
    // checked by an exclusive create.
    auto seed = static_cast<unsigned long long>(
                    std::chrono::steady_clock::now().time_since_epoch().count()) ^
                static_cast<unsigned long long>(::getpid());
    for (unsigned char& b : bytes) {
      b = static_cast<unsigned char>(seed);
      seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
    }
  }
  std::string tag;
  for (const unsigned char b : bytes) tag.push_back(kChars[b % (sizeof kChars - 1)]);
  return tag;
}

// Whether name is a regular file of this user (a temporary we may rename or
// delete).
bool ownfile(const std::string& name) {
  struct stat st {};
  return ::lstat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid();
}

// The file name stands for, absolute, through symbolic links.
std::string targetof(const std::string& name) { return absolutename(realfile(name)); }

}  // namespace

FileCommit::FileCommit(std::string folder)
    : folder_(std::move(folder)), journal_(absolutename(folder_ + kJournalName)) {}

FileCommit::~FileCommit() {
  if (!committed_) discard();
  if (journalfd_ >= 0) ::close(journalfd_);
}

void FileCommit::startjournal() {
  if (journalfd_ >= 0) return;
  journalfd_ = createnew(journal_);
  appendrecord(journalfd_, journal_, {kJournalHead});
  syncfolder(std::string(folderpart(journal_)));
}

void FileCommit::stage(const std::string& name, const Filler& fill, std::string_view tempname) {
  const std::string target = targetof(name);
  struct stat st {};
  if (::stat(target.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
    errno = EISDIR;
    throwfileerror("open", target);
  }
  const std::string folder(folderpart(target));
  const bool fixed = !tempname.empty();
  std::string temp =
      fixed ? folder + std::string(filenamepart(tempname)) : uniquetemptemplate(target);
  if (!fixed) temp.replace(temp.size() - 6, 6, randomtag());
  // The names go to the journal before the temporary exists, so that a
  // command cut short leaves nothing the next one does not know of.
  startjournal();
  appendrecord(journalfd_, journal_, {kStage, temp, target});

  // A later version of a file staged before replaces the earlier one.
  for (auto it = entries_.begin(); it != entries_.end(); ++it) {
    if (it->target != target) continue;
    if (it->made && it->temp != temp) discardfile(it->temp);
    entries_.erase(it);
    break;
  }

  TextWriter out;
  bool made = false;
  try {
    // A file left at a fixed name by an earlier attempt is taken over; a
    // folder (or anything that appears meanwhile) is not ours and makes the
    // exclusive create fail.
    if (fixed) removeunlessfolder(temp);
    out.attach(createnew(temp), temp);
    made = true;
    copypermissions(out.descriptor(), temp, target);
    fill(out);
    out.sync();
    out.close();
  } catch (...) {
    out.abandon();
    if (made) discardfile(temp);
    throw;
  }
  entries_.push_back({temp, target, true});
}

void FileCommit::stagelines(const std::string& name, const std::vector<std::string>& lines,
                            int extraemptylines, std::string_view tempname) {
  stage(
      name,
      [&lines, extraemptylines](TextWriter& out) {
        for (const std::string& line : lines) out.writeline(line);
        for (int i = 0; i < extraemptylines; ++i) out.endline();
      },
      tempname);
}

void FileCommit::stagecopy(const std::string& name, const std::string& from) {
  stage(name, [&from](TextWriter& out) { (void)copyfileto(out, from); });
}

void FileCommit::stageremoval(const std::string& name) {
  const std::string target = targetof(name);
  startjournal();
  appendrecord(journalfd_, journal_, {kRemove, "", target});
  for (auto it = entries_.begin(); it != entries_.end(); ++it) {
    if (it->target != target) continue;
    if (it->made) discardfile(it->temp);
    entries_.erase(it);
    break;
  }
  entries_.push_back({"", target, false});
}

std::vector<std::string> FileCommit::files() const {
  std::vector<std::string> names;
  for (const Entry& e : entries_) names.push_back(e.target);
  return names;
}

void FileCommit::commit(BackupSession* backups) {
  if (entries_.empty()) {
    discard();
    return;
  }
  try {
    if (backups) {
      for (const Entry& e : entries_) backups->keep(e.target);
    }
    appendrecord(journalfd_, journal_, {kCommit});
  } catch (...) {
    discard();
    throw;
  }
  committed_ = true;  // from here on only forward: the journal stays until done
  std::set<std::string> folders;
  for (const Entry& e : entries_) {
    if (e.temp.empty()) {
      removeunlessfolder(e.target);
    } else {
      renamefile(e.temp, e.target);
    }
    folders.insert(std::string(folderpart(e.target)));
  }
  for (const std::string& f : folders) syncfolder(f);
  entries_.clear();
  closefile(journalfd_, journal_);
  journalfd_ = -1;
  removefile(journal_);
  syncfolder(std::string(folderpart(journal_)));
}

void FileCommit::discard() noexcept {
  for (const Entry& e : entries_) {
    if (e.made) discardfile(e.temp);
  }
  entries_.clear();
  if (journalfd_ >= 0) {
    ::close(journalfd_);
    journalfd_ = -1;
    discardfile(journal_);
  }
}

bool finishinterrupted(ProgressLog& log, const std::string& folder) {
  const std::string journal = absolutename(folder + kJournalName);
  std::vector<Record> records;
  if (!readrecords(journal, records)) return false;
  bool committed = false;
  for (const Record& r : records) {
    if (r.size() == 1 && r[0] == kCommit) committed = true;
  }
  std::set<std::string> folders;
  for (const Record& r : records) {
    if (r.size() != 3 || r[2].empty()) continue;
    const std::string& temp = r[1];
    const std::string& target = r[2];
    if (r[0] == kStage && !temp.empty() && ownfile(temp)) {
      if (committed) {
        renamefile(temp, target);
        logline(log, "", "Completed the interrupted rewrite of " + target, 0);
      } else {
        removefile(temp);
        logline(log, "", "Removed the unfinished new version of " + target, 0);
      }
      folders.insert(std::string(folderpart(target)));
    } else if (r[0] == kRemove && committed && fileexists(target)) {
      removeunlessfolder(target);
      logline(log, "", "Completed the interrupted removal of " + target, 0);
      folders.insert(std::string(folderpart(target)));
    }
  }
  for (const std::string& f : folders) syncfolder(f);
  removefile(journal);
  syncfolder(std::string(folderpart(journal)));
  return true;
}

}  // namespace tavix
