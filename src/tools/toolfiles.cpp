#include "tools/toolfiles.h"

#include "base/filecommit.h"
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

void locktoolfolder(FolderLock& lock, ProgressLog& log, const std::string& progdir) {
  lock.take(progdir, log.screen);
  finishinterrupted(log, progdir);
}

void copyforappend(TextWriter& out, const std::string& name) {
  if (!fileexists(name)) return;
  // An empty file needs no line end; a last line without one gets it.
  if (copyfileto(out, name) != '\n') out.endline();
}

void logsourceencoding(ProgressLog& log, const ToolFiles& files, const TextLines& source) {
  if (source.utf8) logline(log, "", files.sourcename + " read as UTF-8", 0);
  loginvalid(log, files.sourcename, source.invalidline);
}

void settargetencoding(TextWriter& out, const std::string& name, bool append,
                       TextEncoding encoding, const TextLines& source) {
  if (append && fileexists(name)) {
    bool utf8 = encoding == TextEncoding::kUtf8;
    if (encoding == TextEncoding::kAuto) {
      TextReader target(name);
      const EncodingCheck check = checkencoding(target.descriptor(), name);
      target.close();
      utf8 = check.utf8() || (check.valid && source.utf8);
    }
    out.setutf8(utf8);
    return;
  }
  out.setutf8(source.utf8);
  if (source.bom) out.writeraw(kUtf8Bom);
}

}  // namespace tavix
