// The file handling the two base list tools share: forming and checking the
// source and target names, appending to a target, and replacing a file in
// one step.
#ifndef TAVIX_TOOLS_TOOLFILES_H_
#define TAVIX_TOOLS_TOOLFILES_H_

#include <string>
#include <vector>

#include "app/runstate.h"
#include "app/textfile.h"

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

// Forms the names of from and to in rs.progdir. Returns false after logging
// under "ERROR" with one empty line when the source does not exist (name +
// "doesn't exist!") or when the target is the source itself ("Source and
// target are the same file: " + target name).
bool checktoolfiles(RunState& rs, const std::string& from, const std::string& to,
                    ToolFiles& files);

// Opens name for appending at its end, or creates it when missing. When the
// file's last line has no line end, CR LF is written first, so that what
// follows starts a line of its own. Throws FileError.
void openforappend(TextWriter& writer, const std::string& name);

// Replaces the file name by lines, each followed by CR LF, then extra empty
// lines. The text goes to a new file beside name, which is then renamed over
// it in one step (through a symbolic link to the file it names, and keeping
// its permissions): name is the old or the new file, never a partial one. On
// failure the new file is removed and FileError is thrown.
void replacefile(const std::string& name, const std::vector<std::string>& lines,
                 int extraemptylines);

}  // namespace tavix

#endif  // TAVIX_TOOLS_TOOLFILES_H_
