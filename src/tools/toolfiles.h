// The file handling the two base list tools share: the folder lock, forming
// and checking the source and target names, and appending to a target.
#ifndef TAVIX_TOOLS_TOOLFILES_H_
#define TAVIX_TOOLS_TOOLFILES_H_

#include <string>

#include "base/folderlock.h"
#include "base/progresslog.h"
#include "base/textfile.h"

namespace tavix {

// The source and the target of a tool: each as the log names it (progdir +
// text + ".txt") and as it is found on disk (the same name looked up in
// progdir without regard to case).
struct ToolFiles {
  std::string sourcename;
  std::string sourcefile;
  std::string targetname;
  std::string targetfile;
};

// Forms the names of from and to in progdir (an absolute one stays as it is;
// the file-name part is looked up without regard to case in its folder). Returns false after logging
// under "ERROR" with one empty line when the source does not exist (name +
// "doesn't exist!"), when the target is the source itself ("Source and
// target are the same file: " + target name), when it is a file the program
// keeps for itself (tavix.txt in any letter case, the lock, the journal, the
// scratch files: "The target is a file of Tavix's own, not a list: " +
// target name), or when it is stoplist, the stop list in use (empty: none;
// "The target is the stop list in use, not a list: " + target name), under
// any name (any spelling of its folder, any letter case, a link).
bool checktoolfiles(ProgressLog& log, const std::string& progdir, const std::string& from,
                    const std::string& to, ToolFiles& files, const std::string& stoplist = {});

// Takes the lock of progdir for a tool (see FolderLock::take), finishes
// the work of a command there that was cut short (finishinterrupted) and
// removes the scratch files a killed run left (removestalescratch).
// Throws FileError.
void locktoolfolder(FolderLock& lock, ProgressLog& log, const std::string& progdir);

// Writes to out the bytes of the file name before its tail (all of them
// when no Ctrl-Z ends its lines; nothing when it is missing), then, when its
// last line has no line end, CR LF, so that what is written after starts a
// line of its own: the start of an appended version of name. Returns where
// the tail begins (-1 for none); copytail writes it after what is appended,
// so that the new lines are read and the tail stays as it was.
// Throws FileError.
int64_t copyforappend(TextWriter& out, const std::string& name);
void copytail(TextWriter& out, const std::string& name, int64_t tail);

// Sets out, the writer of the target list name, to the encoding the target
// keeps: an existing target appended to keeps its own (one that is plain
// ASCII, fit for both, takes the source's); a new or replaced target takes
// the source's, byte-order mark included (written here).
// Logs a source read as UTF-8 and its first invalid sequence.
// Reads the source ahead for its first invalid sequence when it is read as
// UTF-8 and not well-formed.
void logsourceencoding(ProgressLog& log, const ToolFiles& files, const ListReader& source,
                       TextEncoding encoding);

void settargetencoding(TextWriter& out, const std::string& name, bool append, TextEncoding encoding,
                       const ListReader& source);

}  // namespace tavix

#endif  // TAVIX_TOOLS_TOOLFILES_H_
