#include "tools/toolfiles.h"

#include "base/filenames.h"
#include "base/fileops.h"
#include "base/paths.h"

namespace tavix {

bool checktoolfiles(ProgressLog& log, const std::string& progdir, const std::string& from,
                    const std::string& to, ToolFiles& files) {
  files.sourcename = progdir + textfilename(from);
  files.sourcefile = resolvename(progdir, textfilename(from));
  files.targetname = progdir + textfilename(to);
  files.targetfile = resolvename(progdir, textfilename(to));
  if (!fileexists(files.sourcefile)) {
    logline(log, "ERROR", files.sourcename + "doesn't exist!", 1);
    return false;
  }
  if (samefile(files.sourcefile, files.targetfile)) {
    logline(log, "ERROR", "Source and target are the same file: " + files.targetname, 1);
    return false;
  }
  return true;
}

void openforappend(TextWriter& writer, const std::string& name) {
  // A non-empty file whose last byte is no LF lacks its last line end.
  const bool broken = fileexists(name) && [&name] {
    const std::string last = lastbytes(name, 1);
    return !last.empty() && last != "\n";
  }();
  writer.open(name, TextWriter::Mode::kAppend);
  if (broken) writer.endline();
}

}  // namespace tavix
