// Replacing a set of files together: the base lists after a run, the source
// and the target of Move/Copy, the files of a restored backup.
//
// A command stages the new version of every file it changes, then commits
// them all at once. No file is ever seen half-written, and whatever moment a
// command is killed at, the files are either all old or, once the next
// command in the folder has started, all new. The protocol:
//
//   1. stage(): the names of the temporary and of the file it will replace
//      are added to the journal, folder + "tavix.journal" (made by the
//      first stage; every record is synced before the next step). Then the
//      temporary is made beside the file (so the rename stays within one
//      file system), written in full and synced.
//   2. commit(): the versions about to be replaced are kept as a backup
//      (backups.h); then the record "commit" is added to the journal and
//      synced. From this record on, the change counts as made.
//   3. Every temporary is renamed over its file (a staged removal deletes
//      its file), the folders are synced, and the journal is deleted.
//
// A command that fails before step 2 deletes its temporaries and the
// journal (discard(), also run by the destructor). The next command in the
// folder calls finishinterrupted() once it holds the folder lock: a journal
// with its "commit" record is rolled forward (the renames still left are
// done; a temporary already renamed is simply gone), a journal without it is
// rolled back (its temporaries are deleted). Only a journal and temporaries
// that belong to the user running the command are acted on.
//
// The journal is a text file of one record a line, fields separated by a
// tab, "\\", tab, CR and LF in names escaped as "\\\\", "\\t", "\\r", "\\n":
//   tavix journal 1
//   stage   <temporary>  <file>      (both absolute)
//   remove  (empty)      <file>
//   commit
//
// Files are named through symbolic links: the file a link names gets the
// new version and the link stays. A file staged twice keeps the later
// version. Requires: the folder lock held (folderlock.h) for the life of a
// FileCommit and around finishinterrupted.
#ifndef TAVIX_BASE_FILECOMMIT_H_
#define TAVIX_BASE_FILECOMMIT_H_

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/progresslog.h"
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
  // the file name stands for. The temporary is tempname's file-name part
  // (a regular file left at that name by an earlier attempt is taken over;
  // anything else there makes the stage fail) or, with tempname empty, the
  // file's name + "." + six random characters. It gets the permissions of
  // the file it replaces (when that exists). On failure the temporary is
  // deleted and FileError thrown; what was staged before stays staged.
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
  // staged temporaries are discarded); a failure after it (a rename)
  // leaves the journal for the next command to finish. Either way
  // FileError is thrown. Nothing staged: only the journal is deleted.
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

  const std::string folder_;
  const std::string journal_;
  int journalfd_ = -1;
  std::vector<Entry> entries_;
  bool committed_ = false;
};

// Finishes or undoes the work of a command in folder that was cut short
// (see above), logging one line per file it changes or temporary it
// deletes. Returns whether a journal was found. Throws FileError when the
// journal cannot be read or belongs to another user (it is then left alone).
bool finishinterrupted(ProgressLog& log, const std::string& folder);

}  // namespace tavix

#endif  // TAVIX_BASE_FILECOMMIT_H_
