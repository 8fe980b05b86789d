// One command at a time in a folder: a run of Process Files, a list tool or a
// restore holds the folder's lock from its start to its end, so that two
// commands never share the scratch files or rewrite the same lists at once.
//
// The lock is an exclusive flock(2) on the file folder + "tavix.lock", made
// when missing and deleted by the holder when it lets go, so a folder keeps
// no file of it between commands. A lock file left by a command that was
// killed is simply taken over (the kernel drops the lock of a dead process).
// Whoever gets the lock checks that the name still leads to the file it
// locked, since the holder before may have deleted it meanwhile; if not, it
// starts again on the new file. flock also works over NFS (Linux maps it to
// a lock of the whole file).
#ifndef TAVIX_BASE_FOLDERLOCK_H_
#define TAVIX_BASE_FOLDERLOCK_H_

#include <string>

#include "base/screen.h"

namespace tavix {

// The reason of the FileError for a folder another command holds.
inline constexpr char kFolderBusy[] = "another Tavix command is working in this folder";

class FolderLock final {
 public:
  FolderLock() = default;
  ~FolderLock() { release(); }
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  // Takes the lock of folder ("" for the current one, else ending with "/").
  // When another command holds it, screen.waitforfolder decides: wait until
  // it lets go, or fail at once with a FileError whose reason is
  // kFolderBusy. A name kLockName that is no
  // regular file (a link, a FIFO) is refused without being followed.
  // Requires: this lock not held.
  void take(const std::string& folder, Screen& screen);
  // Deletes the lock file and lets go; nothing when not held. Never throws.
  void release() noexcept;
  [[nodiscard]] bool held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
  std::string name_;
};

}  // namespace tavix

#endif  // TAVIX_BASE_FOLDERLOCK_H_
