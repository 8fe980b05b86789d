#include "base/filecommit.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <map>
#include <optional>
#include <set>
#include <thread>
#include <vector>

#include "base/backups.h"
#include "base/fileerror.h"
#include "base/filenames.h"
#include "base/fileops.h"
#include "base/paths.h"
#include "base/recordfile.h"

namespace tavix {
namespace {

constexpr char kJournalHead1[] = "tavix journal 1";
constexpr char kJournalHead[] = "tavix journal 2";
constexpr char kStage[] = "stage";
constexpr char kMade[] = "made";
constexpr char kUndo[] = "undo";
constexpr char kRemove[] = "remove";
constexpr char kCommit[] = "commit";
constexpr char kRolledBack[] = "rolledback";

// How often a step after the commit is tried, and the pauses between.
constexpr int kAttempts = 3;
constexpr std::chrono::milliseconds kPause{50};

// Six characters for a fresh temporary's name.
std::string randomtag() {
  static const char kChars[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  unsigned char bytes[6] = {};
#ifdef TAVIX_WEB  // no getrandom in the browser, whose files belong to one run alone
  const bool random = false;
#else
  const bool random =
      ::getrandom(bytes, sizeof bytes, GRND_NONBLOCK) == static_cast<ssize_t>(sizeof bytes);
#endif
  if (!random) {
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

std::string idtext(dev_t device, ino_t inode) {
  return std::to_string(static_cast<unsigned long long>(device)) + ":" +
         std::to_string(static_cast<unsigned long long>(inode));
}

// Whether name is the temporary step names: a regular file of this user
// with the identity recorded (or, not recorded, an empty one, which a
// command killed between the create and the record leaves; a legacy
// journal's temporaries are any regular file of the user).
bool ourtemp(const JournalStep& step) {
  struct stat st {};
  if (::lstat(step.temp.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) {
    return false;
  }
  if (step.legacy) return true;
  if (step.id.empty()) return st.st_size == 0;
  return step.id == idtext(st.st_dev, st.st_ino);
}

// The file name stands for, absolute, through symbolic links; for a link
// that leads to no file yet, the file it would name, so that the new file
// is made there and the link stays.
std::string targetof(const std::string& name) {
  std::string file = absolutename(name);
  for (int hops = 0; hops < 40; ++hops) {
    const std::string real = realfile(file);
    if (real != file || !islink(file)) return absolutename(real);
    std::vector<char> buf(4096);
    const ssize_t n = ::readlink(file.c_str(), buf.data(), buf.size());
    if (n <= 0 || static_cast<std::size_t>(n) >= buf.size()) return file;
    const std::string to(buf.data(), static_cast<std::size_t>(n));
    file = to[0] == '/' ? to : std::string(folderpart(file)) + to;
  }
  return file;
}

// Runs op, trying again after a pause while it throws FileError.
template <typename Op>
void persist(const Op& op) {
  for (int attempt = 1;; ++attempt) {
    try {
      op();
      return;
    } catch (const FileError&) {
      if (attempt >= kAttempts) throw;
    }
    std::this_thread::sleep_for(kPause * attempt);
  }
}

std::string joined(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& n : names) {
    if (!text.empty()) text += ", ";
    text += n;
  }
  return text.empty() ? "none" : text;
}

}  // namespace

CommitUnfinished::CommitUnfinished(const std::string& cause, std::vector<std::string> newfiles,
                                   std::vector<std::string> oldfiles)
    : std::runtime_error(cause + "; the change is not finished: new: " + joined(newfiles) +
                         "; still old: " + joined(oldfiles) +
                         ". The next Tavix command in this folder finishes it"),
      newfiles_(std::move(newfiles)),
      oldfiles_(std::move(oldfiles)) {}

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

int FileCommit::maketemp(const std::string& base, const char* kind, const std::string& target,
                         std::string& temp) {
  startjournal();
  for (int attempt = 0;; ++attempt) {
    temp = uniquetemptemplate(base);
    temp.replace(temp.size() - 6, 6, randomtag());
    // The name goes to the journal before the file exists, so that a
    // command cut short leaves nothing the next one does not know of.
    appendrecord(journalfd_, journal_, {kind, temp, target});
    int fd;
    try {
      fd = createnew(temp);
    } catch (const FileError&) {
      // Taken (by anything at all, which is left alone): another name.
      struct stat taken {};
      if (::lstat(temp.c_str(), &taken) != 0 || attempt >= 100) throw;
      continue;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
      const int err = errno;
      ::close(fd);
      discardfile(temp);
      errno = err;
      throwfileerror("create", temp);
    }
    try {
      appendrecord(journalfd_, journal_, {kMade, temp, idtext(st.st_dev, st.st_ino)});
    } catch (...) {
      ::close(fd);
      discardfile(temp);
      throw;
    }
    return fd;
  }
}

void FileCommit::stage(const std::string& name, const Filler& fill, std::string_view tempname) {
  const std::string target = targetof(name);
  struct stat st {};
  if (::stat(target.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
    errno = EISDIR;
    throwfileerror("open", target);
  }
  const std::string folder(folderpart(target));
  const std::string base =
      tempname.empty() ? target : folder + std::string(filenamepart(tempname));

  // A later version of a file staged before replaces the earlier one.
  for (auto it = entries_.begin(); it != entries_.end(); ++it) {
    if (it->target != target) continue;
    if (it->made) discardfile(it->temp);
    entries_.erase(it);
    break;
  }

  std::string temp;
  TextWriter out;
  bool made = false;
  try {
    out.attach(maketemp(base, kStage, target, temp), temp);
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

void FileCommit::replace(const Entry& e) {
  persist([&e] {
    if (e.temp.empty()) {
      removeunlessfolder(e.target);
    } else {
      renamefile(e.temp, e.target);
    }
  });
}

void FileCommit::putback(const Entry& e, BackupSession& backups) {
  std::string copy;
  if (!backups.copyof(e.target, copy)) throw FileError("restore", e.target, "no backup of it");
  std::string old;
  if (!copy.empty()) {
    // The old version, whole, beside the file before anything moves.
    TextWriter out;
    try {
      out.attach(maketemp(e.target, kUndo, e.target, old), old);
      copypermissions(out.descriptor(), old, e.temp.empty() ? copy : e.target);
      (void)copyfileto(out, copy);
      out.sync();
      out.close();
    } catch (...) {
      out.abandon();
      if (!old.empty()) discardfile(old);
      throw;
    }
  }
  try {
    // The new version back to its temporary: the journal still finishes it.
    if (!e.temp.empty()) persist([&e] { renamefile(e.target, e.temp); });
    if (!old.empty()) persist([&] { renamefile(old, e.target); });
  } catch (...) {
    if (!old.empty()) discardfile(old);
    throw;
  }
}

void FileCommit::endjournal() noexcept {
  if (journalfd_ >= 0) ::close(journalfd_);  // every record is synced already
  journalfd_ = -1;
  try {
    removefile(journal_);
  } catch (const FileError&) {
    return;  // every file is new: the next command finds nothing to do but delete it
  }
  syncfolder(std::string(folderpart(journal_)));
}

void FileCommit::commit(BackupSession* backups) {
  if (entries_.empty()) {
    discard();
    return;
  }
  try {
    if (backups) {
      for (const Entry& e : entries_) backups->keep(e.target);
      backups->finish();
    }
    appendrecord(journalfd_, journal_, {kCommit});
  } catch (...) {
    discard();
    throw;
  }
  committed_ = true;  // from here on the journal stays until the change is whole
  std::set<std::string> folders;
  for (const Entry& e : entries_) folders.insert(std::string(folderpart(e.target)));
  std::size_t done = 0;
  std::optional<FileError> failure;
  for (; done < entries_.size(); ++done) {
    try {
      replace(entries_[done]);
    } catch (const FileError& error) {
      failure.emplace(error);
      break;
    }
  }
  if (done == entries_.size()) {
    for (const std::string& f : folders) syncfolder(f);
    entries_.clear();
    endjournal();
    if (backups) backups->prune();
    return;
  }

  // A step failed for good: the files replaced go back, newest first.
  std::size_t left = done;
  if (backups) {
    try {
      for (; left > 0; --left) putback(entries_[left - 1], *backups);
    } catch (const FileError&) {
      // What is still new is said below.
    }
  }
  for (const std::string& f : folders) syncfolder(f);
  if (left == 0) {
    bool undone = true;
    try {
      appendrecord(journalfd_, journal_, {kRolledBack});
    } catch (const FileError&) {
      // Without its last record the journal must not outlive the temporaries.
      ::close(journalfd_);
      journalfd_ = -1;
      undone = ::unlink(journal_.c_str()) == 0;
    }
    if (undone) {
      for (const Entry& e : entries_) {
        if (e.made) discardfile(e.temp);
      }
      entries_.clear();
      endjournal();
      throw FileError(failure->op(), failure->name(),
                      failure->reason() + "; every file of the change is as it was");
    }
  }
  std::vector<std::string> newfiles;
  std::vector<std::string> oldfiles;
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    (i < left ? newfiles : oldfiles).push_back(entries_[i].target);
  }
  entries_.clear();
  if (journalfd_ >= 0) ::close(journalfd_);
  journalfd_ = -1;
  throw CommitUnfinished(failure->what(), std::move(newfiles), std::move(oldfiles));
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

JournalPlan planrecovery(const std::vector<Record>& records) {
  JournalPlan plan;
  if (records.empty()) {  // cut short before its first record
    plan.valid = true;
    return plan;
  }
  const bool legacy = records[0].size() == 1 && records[0][0] == kJournalHead1;
  if (!legacy && !(records[0].size() == 1 && records[0][0] == kJournalHead)) return plan;
  plan.valid = true;
  bool committed = false;
  bool rolledback = false;
  std::map<std::string, std::string> ids;  // temporary -> identity
  for (const Record& r : records) {
    if (r.size() == 1 && r[0] == kCommit) committed = true;
    if (r.size() == 1 && r[0] == kRolledBack) rolledback = true;
    if (r.size() == 3 && r[0] == kMade && !r[1].empty()) ids[r[1]] = r[2];
  }
  plan.forward = committed && !rolledback;
  // The last record of each file is the version that counts.
  std::map<std::string, std::size_t> last;
  for (std::size_t i = 1; i < records.size(); ++i) {
    const Record& r = records[i];
    if (r.size() == 3 && !r[2].empty() && r[2][0] == '/' &&
        ((r[0] == kStage && !r[1].empty()) || (r[0] == kRemove && r[1].empty()))) {
      last[r[2]] = i;
    }
  }
  std::set<std::string> seen;
  for (std::size_t i = 1; i < records.size(); ++i) {
    const Record& r = records[i];
    if (r.size() != 3 || r[2].empty()) continue;
    const bool stage = r[0] == kStage || r[0] == kUndo;
    if (stage && (r[1].empty() || r[1][0] != '/' || !seen.insert(r[1]).second)) continue;
    JournalStep step;
    step.temp = r[1];
    step.target = r[2];
    step.legacy = legacy;
    if (const auto it = ids.find(r[1]); it != ids.end()) step.id = it->second;
    const auto lastit = last.find(r[2]);
    const bool counts = plan.forward && lastit != last.end() && lastit->second == i;
    if (r[0] == kStage) {
      step.kind = counts ? JournalStep::kRename : JournalStep::kDiscard;
    } else if (r[0] == kUndo) {
      step.kind = JournalStep::kDiscard;
    } else if (r[0] == kRemove && r[1].empty() && counts) {
      step.kind = JournalStep::kRemove;
    } else {
      continue;
    }
    // A rename needs the temporary's identity: one never recorded was never
    // written in full.
    if (step.kind == JournalStep::kRename && step.id.empty() && !legacy) {
      step.kind = JournalStep::kDiscard;
    }
    plan.steps.push_back(std::move(step));
  }
  return plan;
}

bool finishinterrupted(ProgressLog& log, const std::string& folder) {
  const std::string journal = absolutename(folder + kJournalName);
  std::vector<Record> records;
  if (!readrecords(journal, records)) return false;
  const JournalPlan plan = planrecovery(records);
  if (!plan.valid) {
    throw FileError("open", journal, "it is not a journal of Tavix; remove it");
  }
  std::set<std::string> folders;
  std::vector<std::string> told;
  for (const JournalStep& step : plan.steps) {
    std::string line;
    if (step.kind == JournalStep::kRename && ourtemp(step)) {
      persist([&step] { renamefile(step.temp, step.target); });
      line = "Completed the interrupted rewrite of " + step.target;
    } else if (step.kind == JournalStep::kRemove && fileexists(step.target)) {
      persist([&step] { removeunlessfolder(step.target); });
      line = "Completed the interrupted removal of " + step.target;
    } else if (step.kind == JournalStep::kDiscard && ourtemp(step)) {
      persist([&step] { removefile(step.temp); });
      line = "Removed the unfinished new version of " + step.target;
    } else {
      continue;
    }
    logline(log, "", line, 0);
    told.push_back(line);
    folders.insert(std::string(folderpart(step.target)));
  }
  for (const std::string& f : folders) syncfolder(f);
  removefile(journal);
  syncfolder(std::string(folderpart(journal)));
  if (!told.empty()) {
    std::string text = "A Tavix command in this folder was cut short:";
    for (const std::string& line : told) text += "\n" + line;
    (void)log.screen.message(text);
  }
  return true;
}

void removestalescratch(ProgressLog& log, const std::string& folder) {
  for (const char* scratch : {kTreeName, kScratchName}) {
    const std::string name = folder + scratch;
    if (!leftscratch(name)) continue;
    removefile(name);
    logline(log, "", "Removed " + name + ", a scratch file left by a command cut short", 0);
  }
}

}  // namespace tavix
