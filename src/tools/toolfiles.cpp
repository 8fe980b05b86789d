#include "tools/toolfiles.h"

#include "base/filecommit.h"
#include "base/filenames.h"
#include "base/fileops.h"
#include "base/paths.h"

namespace tavix {

namespace {

// The name of list text in progdir as written (an absolute one as it is) and
// as found on disk, its file-name part looked up without regard to case in
// the folder it names.
void formtoolname(const std::string& progdir, const std::string& text, std::string& name,
                  std::string& file) {
  name = joinname(progdir, textfilename(text));
  file = resolvename(std::string(folderpart(name)), std::string(filenamepart(name)));
}

}  // namespace

bool checktoolfiles(ProgressLog& log, const std::string& progdir, const std::string& from,
                    const std::string& to, ToolFiles& files, const std::string& stoplist) {
  formtoolname(progdir, from, files.sourcename, files.sourcefile);
  formtoolname(progdir, to, files.targetname, files.targetfile);
  if (!fileexists(files.sourcefile)) {
    logline(log, "ERROR", files.sourcename + "doesn't exist!", 1);
    return false;
  }
  if (samefile(files.sourcefile, files.targetfile)) {
    logline(log, "ERROR", "Source and target are the same file: " + files.targetname, 1);
    return false;
  }
  // The files the program reads as its settings or keeps for itself are
  // never a list to write, under any name (a link, another letter case).
  const std::string own[] = {resolvename(progdir, kCharTableName), progdir + kLockName,
                             progdir + kJournalName, progdir + kTreeName, progdir + kScratchName};
  for (const std::string& file : own) {
    if (sameentryignoringcase(files.targetfile, file) || samefile(files.targetfile, file)) {
      logline(log, "ERROR",
              "The target is a file of Tavix's own, not a list: " + files.targetname, 1);
      return false;
    }
  }
  // The window reads its stop list once, when Use Stop List is ticked: a
  // list written into it would change what the next run leaves out, unseen.
  if (!stoplist.empty() &&
      (sameentryignoringcase(files.targetfile, stoplist) || samefile(files.targetfile, stoplist))) {
    logline(log, "ERROR", "The target is the stop list in use, not a list: " + files.targetname,
            1);
    return false;
  }
  return true;
}

void locktoolfolder(FolderLock& lock, ProgressLog& log, const std::string& progdir) {
  lock.take(progdir, log.screen);
  finishinterrupted(log, progdir);
  removestalescratch(log, progdir);
}

int64_t copyforappend(TextWriter& out, const std::string& name) {
  if (!fileexists(name)) return -1;
  const int64_t tail = findtail(name);
  // An empty file needs no line end; a last line without one gets it.
  if (copyfileto(out, name, 0, tail) != '\n') out.endline();
  return tail;
}

void copytail(TextWriter& out, const std::string& name, int64_t tail) {
  if (tail >= 0) (void)copyfileto(out, name, tail, -1);
}

void logsourceencoding(ProgressLog& log, const ToolFiles& files, const ListReader& source,
                       TextEncoding encoding) {
  if (!source.utf8()) return;
  logline(log, "", files.sourcename + " read as UTF-8", 0);
  // The tool reads the source as it writes; the line of its first invalid
  // sequence is looked for first, so that the log says it before the rest.
  ListReader ahead(source.name(), encoding);
  while (ahead.invalidline() == 0 && ahead.next()) {
  }
  loginvalid(log, files.sourcename, ahead.invalidline());
}

void settargetencoding(TextWriter& out, const std::string& name, bool append, TextEncoding encoding,
                       const ListReader& source) {
  if (append && fileexists(name)) {
    bool utf8 = encoding == TextEncoding::kUtf8;
    if (encoding == TextEncoding::kAuto) {
      TextReader target(name);
      const EncodingCheck check = checkencoding(target.descriptor(), name);
      target.close();
      utf8 = check.utf8() || (check.valid && source.utf8());
    }
    out.setutf8(utf8);
    return;
  }
  source.startversion(out);
}

}  // namespace tavix
