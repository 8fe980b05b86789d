// Small files of records that must survive a crash: the journal of a set of
// files being replaced (filecommit.h) and the list of a backup (backups.h).
//
// One record a line, ended by LF; fields separated by a tab; in a field "\",
// tab, CR and LF are written "\\", "\t", "\r", "\n", so any file name fits.
// Records are appended one at a time and synced, so after a crash the file
// holds every record appended before it, and at most a last line without its
// LF, which readers pass over.
#ifndef TAVIX_BASE_RECORDFILE_H_
#define TAVIX_BASE_RECORDFILE_H_

#include <string>
#include <string_view>
#include <vector>

namespace tavix {

using Record = std::vector<std::string>;

// The line of a record (fields escaped and joined, LF at the end).
[[nodiscard]] std::string recordline(const Record& fields);

// Appends the record to the open file fd (name for errors) and syncs it.
// Throws FileError.
void appendrecord(int fd, const std::string& name, const Record& fields);

// The complete records of the file name, read without following a symbolic
// link or waiting on a FIFO. False when the file does not exist. Throws
// FileError when it cannot be read, is no regular file, belongs to another
// user, or is larger than any such file of the program can be (1 MB).
bool readrecords(const std::string& name, std::vector<Record>& records);

// The complete records of bytes, the contents of such a file.
void parserecords(std::string_view bytes, std::vector<Record>& records);

}  // namespace tavix

#endif  // TAVIX_BASE_RECORDFILE_H_
