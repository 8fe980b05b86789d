// Backups of the base lists: before a command replaces list files (an
// update of a run, Move/Copy, Make Head Word List, a restore), the version
// of every file it is about to change is kept, so that one slip never costs a
// list.
//
// A backup is a folder $XDG_STATE_HOME/tavix/backups/<date>_<time>/ (the
// state home defaults to ~/.local/state), made by the command's first
// commit, holding a copy of each file ("1-BASEWRD1.txt", ...) and the file
// "manifest" (recordfile.h): the record "tavix backup 1", the command and
// the folder it worked in; then per file "file", the copy's name and the
// original's absolute name, or "absent", "" and the name of a file that did
// not exist before (a new Move/Copy target). A record is added once its copy
// is synced, so a backup cut short lists only whole copies. The folders are
// made readable by the user alone. The newest kKeptBackups backups are kept;
// older ones are deleted as new ones are made.
#ifndef TAVIX_BASE_BACKUPS_H_
#define TAVIX_BASE_BACKUPS_H_

#include <set>
#include <string>
#include <vector>

#include "base/progresslog.h"

namespace tavix {

inline constexpr int kKeptBackups = 50;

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
  ~BackupSession();
  BackupSession(const BackupSession&) = delete;
  BackupSession& operator=(const BackupSession&) = delete;

  // Keeps the present version of file (absolute, links resolved), or its
  // absence, unless this session kept it already. Throws FileError (nothing
  // of the original changes).
  void keep(const std::string& file);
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
  std::set<std::string> kept_;
};

struct BackupFile {
  std::string original;  // absolute name of the file that was replaced
  std::string copy;      // absolute name of the copy; empty: the file did not exist
};

struct Backup {
  std::string name;        // its folder's name: "2026-12-12_18-50-03" (or "..._2")
  std::string folder;      // its folder, absolute, ending with "/"
  std::string command;     // what made it
  std::string workfolder;  // the folder that command worked in
  std::vector<BackupFile> files;
};

// Every backup in the state home, the newest first; folders without a
// readable manifest are passed over.
[[nodiscard]] std::vector<Backup> listbackups();

// Puts the files of backup back: every original gets its copy's bytes, and
// a file recorded as absent is deleted, all together (filecommit.h, with the
// lock of backup.workfolder, through log.screen for a busy folder). The
// versions it replaces are kept in a backup of their own first, so a restore
// can be undone. Logs " Restored " + original + " from the backup of " +
// name (or " Deleted " + original + ", which the backup of ... did not
// have") per file. Throws FileError; nothing changes then.
void restorebackup(ProgressLog& log, const Backup& backup);

}  // namespace tavix

#endif  // TAVIX_BASE_BACKUPS_H_
