// The file operations of the program, in one place: each call does one
// operation on a descriptor or a name and turns every failure into a
// FileError that names the operation, the file and the system's reason.
// Interrupted calls are retried. Nothing above this layer calls the system's
// file functions itself.
#ifndef TAVIX_BASE_FILEOPS_H_
#define TAVIX_BASE_FILEOPS_H_

#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <string>

namespace tavix {

// Opens name with flags (O_CLOEXEC is added; a file it creates gets mode
// 0666 less the umask) and returns the descriptor. op is the operation the
// error names: "open" or "create".
[[nodiscard]] int openfile(const std::string& name, int flags, const char* op);

// Opens name for reading as an input (a text, a list, a stop list, the
// character classes): a regular file, through links. Anything else (a FIFO,
// a device, a socket, a folder) is refused at once, without waiting for a
// writer or reading anything, with a FileError that says so.
[[nodiscard]] int openinput(const std::string& name);

// Creates a new file from templ, a name ending with "XXXXXX" that is
// replaced by a name no file has (mode 0600); returns the descriptor.
[[nodiscard]] int createunique(std::string& templ);

// Creates name for writing as a new file (mode 0666 less the umask): fails
// when anything exists at name, a symbolic link included, which is neither
// followed nor touched.
[[nodiscard]] int createnew(const std::string& name);

// Creates a scratch file of a run for reading and writing (mode 0600), new
// and empty. A scratch file a killed run left at name (see leftscratch) is
// removed first. Anything else at name (a file of the user's, a symbolic
// link, a FIFO, a device, a folder) is not the program's: the creation fails
// with a FileError naming it, without following, opening or removing it.
[[nodiscard]] int createscratch(const std::string& name);

// Whether name is a file as a run makes its scratch files: a regular file
// (not a link) of this user with mode 0600 and nothing more. Only such a
// file is taken for one a killed run left; any other stays.
[[nodiscard]] bool leftscratch(const std::string& name);

// Opens name for writing from its start, emptied, or creates it (mode 0666
// less the umask): an output file that may exist, such as a results file. A
// symbolic link at name is not written through, and anything but a regular
// file (a FIFO, a device) is not opened for good: both fail with a FileError
// that says so, without waiting and without changing what is there.
[[nodiscard]] int openoutput(const std::string& name);

// A second descriptor on the open file of fd (sharing its position).
[[nodiscard]] int duplicate(int fd, const std::string& name);

// Reads up to size bytes at the file position; returns the count, 0 at the
// end of the file.
[[nodiscard]] std::size_t readsome(int fd, char* buf, std::size_t size, const std::string& name);

// Reads up to size bytes at offset, stopping early only at the end of the
// file; returns the count.
[[nodiscard]] std::size_t readat(int fd, void* buf, std::size_t size, off_t offset,
                                 const std::string& name);

// The first n bytes of the file name, and its last n bytes (fewer when the
// file is shorter).
[[nodiscard]] std::string firstbytes(const std::string& name, std::size_t n);
[[nodiscard]] std::string lastbytes(const std::string& name, std::size_t n);

// Writes all size bytes at the file position.
void writeall(int fd, const char* data, std::size_t size, const std::string& name);

// Writes all size bytes at offset; a write that takes nothing is an error.
void writeat(int fd, const void* data, std::size_t size, off_t offset, const std::string& name);

// Goes back to the start of the file.
void seekstart(int fd, const std::string& name);

// The size of the open file in bytes.
[[nodiscard]] off_t filesize(int fd, const std::string& name);

// Pushes the file's bytes to the disk.
void syncfile(int fd, const std::string& name);

// Closes fd; a failing close is reported (the descriptor is gone all the same).
void closefile(int fd, const std::string& name);

// Deletes name; a name that does not exist is no error.
void removefile(const std::string& name);

// Deletes name (a symbolic link itself, not what it names) unless it is a
// directory; a name that does not exist is no error.
void removeunlessfolder(const std::string& name);

// Deletes name if it can, for clean-up after a failure; reports nothing.
void discardfile(const std::string& name) noexcept;

// Renames from to to, replacing to in one step.
void renamefile(const std::string& from, const std::string& to);

// Renames from to to in one step unless to exists; returns false, doing
// nothing, when it does (also for folders).
[[nodiscard]] bool renamenew(const std::string& from, const std::string& to);

// Gives the file from the second name to (a hard link) in one step. Returns
// false, and does nothing, when to exists.
[[nodiscard]] bool linknew(const std::string& from, const std::string& to);

// Makes the folder name with the permission bits mode (less the umask); a
// folder that is there is no error.
void makefolder(const std::string& name, mode_t mode);

// Gives file the permission bits of model when model exists.
void copypermissions(int fd, const std::string& file, const std::string& model);

// Pushes the entries of folder ("" for the current one, else ending with
// "/") to the disk, so that a rename in it lasts. Best effort: a file system
// that cannot do it, or a failure, is passed over (the rename itself is done).
void syncfolder(const std::string& folder) noexcept;

// Whether name exists and is no directory (a link counts as what it names).
[[nodiscard]] bool fileexists(const std::string& name);

// Whether name is a regular file (a link counts as what it names) that this
// process may open for reading: not a folder, a device, a FIFO or a file
// whose permissions forbid it.
[[nodiscard]] bool readablefile(const std::string& name);

// Whether name itself is a symbolic link (what it names aside).
[[nodiscard]] bool islink(const std::string& name);

// What is at name itself (a symbolic link is not followed): nothing, a
// regular file, or anything else (a link, a folder, a FIFO, a device).
enum class FileKind { kNone, kRegular, kOther };
[[nodiscard]] FileKind filekind(const std::string& name);

// Whether a and b name one existing file (also through other spellings of
// the path, hard links and symbolic links).
[[nodiscard]] bool samefile(const std::string& a, const std::string& b);

// The file a name stands for: the absolute name of the file a symbolic link
// names, else name itself (also when name does not exist).
[[nodiscard]] std::string realfile(const std::string& name);

// name made absolute (the current directory put before a relative name).
[[nodiscard]] std::string absolutename(const std::string& name);

// For tests: a fault called with the operation ("create", "rename",
// "delete") and the name (for a rename, the name it goes to) before every
// createnew, renamefile and removefile; an errno it returns makes the call
// fail with it (0: the call goes ahead). In force for the life of the scope.
using FileFault = std::function<int(const char* op, const std::string& name)>;
class FileFaultScope final {
 public:
  explicit FileFaultScope(FileFault fault);
  ~FileFaultScope();
  FileFaultScope(const FileFaultScope&) = delete;
  FileFaultScope& operator=(const FileFaultScope&) = delete;
};

// The identity of a file on its machine: its device and inode.
struct FileId {
  dev_t device = 0;
  ino_t inode = 0;
  bool operator==(const FileId& o) const { return device == o.device && inode == o.inode; }
};
// The identity of the file name stands for (through links); false when it
// does not exist.
[[nodiscard]] bool fileid(const std::string& name, FileId& id);

}  // namespace tavix

#endif  // TAVIX_BASE_FILEOPS_H_
