// Replacing a set of files together: the base lists after a run, the source
// and the target of Move/Copy, the files of a restored backup.
//
// A command stages the new version of every file it changes, then commits
// them all at once. No file is ever seen half-written; as the user sees the
// command end, the files are either all old (it failed) or all new (it
// succeeded), and whatever moment it is killed at, they are all old or, once
// the next command in the folder has started, all new. The protocol:
//
//   1. stage(): the names of the temporary and of the file it will replace
//      are added to the journal, folder + "tavix.journal" (made by the
//      first stage; every record is synced before the next step). Then the
//      temporary is made beside the file (so the rename stays within one
//      file system) by an exclusive create under a name with a random part
//      (another name is tried while one is taken), its identity (device
//      and inode) added to the journal, and it is written in full and synced.
//   2. commit(): the versions about to be replaced are kept as a backup
//      (backups.h), which is complete before the record "commit" is added
//      to the journal and synced. From this record on, the change counts as
//      made.
//   3. Every temporary is renamed over its file (a staged removal deletes
//      its file), a failing step tried again a few times, the folders are
//      synced, and the journal is deleted.
//
// When a step of 3 still fails, the files already replaced are put back
// from the backup, each new version going back to its temporary, so the
// journal still describes a change that can be finished; once all are back,
// the record "rolledback" is added, the temporaries and the journal deleted,
// and the command fails with every file as it was. When that fails too,
// CommitUnfinished says which files are new: the next command finishes the
// change.
//
// A command that fails before step 2 deletes its temporaries and the
// journal (discard(), also run by the destructor). The next command in the
// folder calls finishinterrupted() once it holds the folder lock: a journal
// with its "commit" record (and without "rolledback") is rolled forward (the
// renames still left are done; a temporary already renamed is simply gone),
// any other is rolled back (its temporaries are deleted). A temporary is
// acted on only when it is the file the journal recorded (device and inode),
// or, named but not yet recorded, an empty regular file of the user: a file
// of the user's that happens to have its name is never taken for one.
//
// The journal is a text file of one record a line (recordfile.h):
//   tavix journal 2
//   stage    <temporary>  <file>      (both absolute; before the create)
//   made     <temporary>  <device>:<inode>
//   undo     <temporary>  <file>      (a backup's copy on its way back)
//   remove   (empty)      <file>
//   commit
//   rolledback
// A journal "tavix journal 1" (no identities) is still finished: its
// temporaries are the regular files of the user at the names it gives.
//
// Files are named through symbolic links: the file a link names gets the
// new version and the link stays. A file staged twice keeps the later
// version. Requires: the folder lock held (folderlock.h) for the life of a
// FileCommit and around finishinterrupted.
#ifndef TAVIX_BASE_FILECOMMIT_H_
#define TAVIX_BASE_FILECOMMIT_H_

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "base/progresslog.h"
#include "base/recordfile.h"
#include "base/textfile.h"

namespace tavix {

class BackupSession;

class FileCommit final {
 public:
  // Writes a new version into the temporary.
  using Filler = std::function<void(TextWriter&)>;

  // folder: where the journal goes, "" or ending with "/".
  explicit FileCommit(std::string folder);
  ~FileCommit();  // discard() unless committed
  FileCommit(const FileCommit&) = delete;
  FileCommit& operator=(const FileCommit&) = delete;

  // Stages the new version of name: fill writes it into a temporary beside
  // the file name stands for, named after that file (or, when tempname is
  // given, after tempname's file-name part) + "." + six random characters,
  // a new file no other command shares. It gets the permissions of the file
  // it replaces (when that exists). On failure the temporary is deleted and
  // FileError thrown; what was staged before stays staged.
  void stage(const std::string& name, const Filler& fill, std::string_view tempname = {});
  // Stages lines, each followed by CR LF, then extraemptylines empty lines.
  void stagelines(const std::string& name, const std::vector<std::string>& lines,
                  int extraemptylines = 0, std::string_view tempname = {});
  // Stages a copy of the bytes of the file from, unchanged.
  void stagecopy(const std::string& name, const std::string& from);
  // Stages the deletion of name (nothing when it does not exist then).
  void stageremoval(const std::string& name);

  [[nodiscard]] bool empty() const { return entries_.empty(); }
  // The files staged (absolute, links resolved), in the order staged.
  [[nodiscard]] std::vector<std::string> files() const;

  // Puts every staged version in place (steps 2 and 3 above), keeping the
  // versions it replaces in backups first (when backups is not null). A
  // failure before the "commit" record leaves every file as it was (the
  // staged temporaries are discarded), and so does a failure after it that
  // could be undone from the backup: FileError is thrown. A failure that
  // could not be undone (or without backups) throws CommitUnfinished and
  // leaves the journal for the next command to finish. Nothing staged: only
  // the journal is deleted. Whatever cannot be tidied once every file is
  // new (the journal's deletion) is left to the next command, silently.
  void commit(BackupSession* backups);
  // Deletes the temporaries staged and the journal. Never throws.
  void discard() noexcept;

 private:
  struct Entry {
    std::string temp;    // empty for a removal
    std::string target;  // absolute, links resolved
    bool made = false;   // the temporary is ours to delete
  };
  // Makes the journal with its first record, unless made.
  void startjournal();
  // Makes a new temporary beside target (named after base), recorded in
  // the journal under kind; returns its descriptor.
  int maketemp(const std::string& base, const char* kind, const std::string& target,
               std::string& temp);
  // Puts e's version in place, trying again a few times.
  static void replace(const Entry& e);
  // Puts the version e replaced back from backups, e's new version going back
  // to its temporary.
  void putback(const Entry& e, BackupSession& backups);
  // Deletes the journal once its work is done; a failure is left to the next
  // command (which finds nothing to do but delete it).
  void endjournal() noexcept;

  const std::string folder_;
  const std::string journal_;
  int journalfd_ = -1;
  std::vector<Entry> entries_;
  bool committed_ = false;
};

// A change committed that could be neither finished nor undone: the files
// newfiles are new, the others of the change still old, and the journal is
// left for the next command, which finishes the change.
class CommitUnfinished final : public std::runtime_error {
 public:
  CommitUnfinished(const std::string& cause, std::vector<std::string> newfiles,
                   std::vector<std::string> oldfiles);
  [[nodiscard]] const std::vector<std::string>& newfiles() const { return newfiles_; }
  [[nodiscard]] const std::vector<std::string>& oldfiles() const { return oldfiles_; }

 private:
  std::vector<std::string> newfiles_;
  std::vector<std::string> oldfiles_;
};

// What finishinterrupted does with a journal's records: the temporaries to
// rename over their files (in order), the files to delete, the temporaries
// to delete. Pure: the files are looked at by finishinterrupted.
struct JournalStep {
  enum Kind { kRename, kRemove, kDiscard } kind = kDiscard;
  std::string temp;     // empty for kRemove
  std::string target;   // the file temp was to replace (or kRemove deletes)
  std::string id;       // "<device>:<inode>" temp was made with; empty: not recorded
  bool legacy = false;  // a journal without identities: any regular file of the user
};
struct JournalPlan {
  bool valid = false;      // the head is a journal's
  bool forward = false;    // committed and not rolled back
  std::vector<JournalStep> steps;
};
[[nodiscard]] JournalPlan planrecovery(const std::vector<Record>& records);

// Finishes or undoes the work of a command in folder that was cut short
// (see above), logging one line per file it changes or temporary it
// deletes; when it changed a file it also tells the user through
// log.screen.message. Returns whether a journal was found. Throws FileError
// when the journal cannot be read, is not a journal or belongs to another
// user (it is then left alone).
bool finishinterrupted(ProgressLog& log, const std::string& folder);

// Deletes the scratch files of a run (tree.dvp, temp$$$.dvp) that a command
// in folder left when it was killed, logging each: a regular file of the
// user with the permissions the run makes them with (0600). Anything else at
// those names is left alone. Requires the folder lock.
void removestalescratch(ProgressLog& log, const std::string& folder);

}  // namespace tavix

#endif  // TAVIX_BASE_FILECOMMIT_H_
