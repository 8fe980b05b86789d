// Backups of the base lists: before a command replaces list files (an
// update of a run, Move/Copy, Make Head Word List, a restore), the version
// of every file it is about to change is kept, so that one slip never costs a
// list.
//
// A backup is a folder $XDG_STATE_HOME/tavix/backups/<date>_<time>Z/ (the
// state home defaults to ~/.local/state; the date and time are UTC, so the
// names keep the order of making whatever the time zone), holding a copy of
// each file ("1-BASEWRD1.txt", ...) and the file "manifest" (recordfile.h):
// the record "tavix backup 1", the command and the folder it worked in; then
// per file "file", the copy's name and the original's absolute name, or
// "absent", "" and the name of a file that did not exist before (a new
// Move/Copy target). A record is added once its copy is synced, so a backup
// lists only whole copies. A backup is made in a hidden folder
// ".incomplete-XXXXXX" (its manifest locked with flock while it is made) and
// takes its name only when complete, before the change it keeps is
// committed: a backup is there whole or not at all. The folders are made
// readable by the user alone. Folders named by local time ("<date>_<time>",
// without the Z) of earlier versions are still read.
//
// Once a backup is complete and its change made, the others are pruned: the incomplete ones of
// commands that died and the folders without a manifest are deleted, and of
// the complete ones only the newest kKeptBackups are kept, and of those only
// as many as fit in kKeptBackupBytes (the newest always stays).
#ifndef TAVIX_BASE_BACKUPS_H_
#define TAVIX_BASE_BACKUPS_H_

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "base/progresslog.h"
#include "base/recordfile.h"

namespace tavix {

inline constexpr int kKeptBackups = 50;
inline constexpr long long kKeptBackupBytes = 512LL << 20;

// The state home: $XDG_STATE_HOME when it is an absolute name, else
// $HOME/.local/state (HOME from the user database when unset); ends with
// "/". Throws FileError when there is no home at all.
[[nodiscard]] std::string statehome();

// The backup of one command. It starts empty and makes its folder at the
// first keep().
class BackupSession final {
 public:
  // command: what the manifest says made the backup ("update",
  // "move-copy", "headwords", "restore"); folder: where it works.
  BackupSession(std::string command, std::string folder);
  ~BackupSession();  // finish() when something was kept, quietly
  BackupSession(const BackupSession&) = delete;
  BackupSession& operator=(const BackupSession&) = delete;

  // Keeps the present version of file (absolute, links resolved), or its
  // absence, unless this session kept it already. Throws FileError (nothing
  // of the original changes).
  void keep(const std::string& file);
  // Gives the backup its name: from now on it is listed, complete. Nothing
  // when nothing was kept or already finished. Throws FileError (the
  // backup stays incomplete, for pruning).
  void finish();
  // Once finished, prunes the other backups (see above), once; the
  // destructor does it too. Best effort.
  void prune() noexcept;
  // The copy of file in the backup (empty: file did not exist then); false
  // when file was not kept. The name is final once finish() ran.
  [[nodiscard]] bool copyof(const std::string& file, std::string& copy) const;
  // The backup's folder; empty until the first keep.
  [[nodiscard]] const std::string& folder() const { return folder_; }

 private:
  void start();

  const std::string command_;
  const std::string workfolder_;
  std::string folder_;
  std::string manifest_;
  int manifestfd_ = -1;
  int count_ = 0;
  bool finished_ = false;
  bool pruned_ = false;
  std::map<std::string, std::string> kept_;  // file -> its copy's name ("" when absent)
};

struct BackupFile {
  std::string original;  // absolute name of the file that was replaced
  std::string copy;      // absolute name of the copy; empty: the file did not exist
};

struct Backup {
  std::string name;        // its folder's name: "2026-12-12_18-50-03Z" (or "..._2")
  int64_t made = 0;        // when, in seconds since 1970 (UTC)
  std::string folder;      // its folder, absolute, ending with "/"
  std::string command;     // what made it
  std::string workfolder;  // the folder that command worked in
  std::vector<BackupFile> files;
};

// Every backup in the state home, the newest first; folders without a
// readable manifest, and incomplete ones, are passed over. No backups folder
// is no backup; one that cannot be read throws FileError.
[[nodiscard]] std::vector<Backup> listbackups();

// The backup in folder (absolute, ending with "/") named name, from the
// records of its manifest; false when they are not a backup's. A copy is
// always a file of folder itself.
[[nodiscard]] bool parsemanifest(const std::vector<Record>& records, const std::string& folder,
                                 const std::string& name, Backup& backup);
// When a backup named name was made (seconds since 1970, UTC; a name of
// local time read as local time), and its number within its second; false
// for a name that is no backup's.
[[nodiscard]] bool parsebackupname(const std::string& name, int64_t& made, int& n);

// Puts the files of backup back: every original gets its copy's bytes, and
// a file recorded as absent is deleted, all together (filecommit.h, with the
// lock of backup.workfolder, through log.screen for a busy folder). The
// versions it replaces are kept in a backup of their own first, so a restore
// can be undone. Logs " Restored " + original + " from the backup of " +
// name (or " Deleted " + original + ", which the backup of ... did not
// have") per file. Throws FileError; nothing changes then.
void restorebackup(ProgressLog& log, const Backup& backup);

// What every command does first in the folder it works in (ending with "/"),
// for one that touches no list there (a listing of the backups): takes its
// lock (through log.screen for a busy folder), finishes the work of a
// command there that was cut short (finishinterrupted), removes the scratch
// files a killed run left (removestalescratch) and lets go. Throws FileError.
void settlefolder(ProgressLog& log, const std::string& folder);

}  // namespace tavix

#endif  // TAVIX_BASE_BACKUPS_H_
