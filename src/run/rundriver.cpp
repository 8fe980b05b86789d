#include "run/rundriver.h"

#include <algorithm>
#include <ctime>

#include "base/clock.h"
#include "base/filecommit.h"
#include "base/fileerror.h"
#include "base/filenames.h"
#include "base/fileops.h"
#include "base/folderlock.h"
#include "base/paths.h"
#include "run/finishrun.h"
#include "scan/wordscanner.h"

namespace tavix {
namespace {

constexpr const char* kNoFilesMessage = "No files selected for processing, cannot run";

// After a failure that ends a run: the results file is left as written (under
// its own name) and no longer open, the scratch files are closed and deleted, the node pages
// released. Never throws.
// A results file written under a temporary name (see RunState::resultstemp),
// once closed, takes its own name in one step. Throws FileError; the
// temporary file then stays.
void settleresults(RunState& rs) {
  if (rs.resultstemp.empty()) return;
  const std::string temp = rs.resultstemp;
  rs.resultstemp.clear();
  renamefile(temp, rs.resultsname);
}

// settleresults for clean-up after a failure: a file that cannot take its
// name stays under the temporary one. Never throws.
void settleresultsafterfailure(RunState& rs) noexcept {
  try {
    settleresults(rs);
  } catch (...) {
  }
}

// A run that stops at its file list, before initrun makes the scratch files,
// still clears those a killed run left, as making them would: only files as
// a run makes them (leftscratch); one of the user's stays.
void removeleftoverscratch() {
  for (const char* name : {kScratchName, kTreeName}) {
    if (leftscratch(name)) removefile(name);
  }
}

void abandonrun(RunState& rs) noexcept {
  rs.log.results.abandon();
  rs.log.resultsopen = false;
  settleresultsafterfailure(rs);
  rs.scratch.writer.abandon();
  try {
    rs.scratch.reader.close();
  } catch (...) {
  }
  if (rs.scratch.open) discardfile(kScratchName);
  rs.scratch.open = false;
  if (rs.store.treeopen) {  // a tree.dvp the run did not make is not its to delete
    try {
      closetree(rs.store);
    } catch (...) {
    }
  }
  releasepages(rs.store);
}

// A run asked to stop: the line "ERROR Run cancelled" ends the log (and the
// results file, when open, so that a file cut short says so), then the run
// is abandoned as after a file error. Results being written over an earlier
// results file are dropped instead, and that file is left as it was. Never
// throws.
void stopcancelled(RunState& rs) noexcept {
  try {
    logline(rs.log, "ERROR", "Run cancelled", 0);
  } catch (...) {
    // A results file that cannot take the line is closed below all the same.
  }
  if (!rs.resultstemp.empty()) {
    // The results of the cancelled run were written beside an earlier results
    // file: they go, and that file stays as it was.
    rs.log.results.abandon();
    rs.log.resultsopen = false;
    discardfile(rs.resultstemp);
    rs.resultstemp.clear();
    try {
      logline(rs.log, "", "Nothing was written: " + rs.resultsname + " is as it was", 0);
    } catch (...) {
    }
  }
  abandonrun(rs);
}

// The fatal node error ends the program: its message is logged and the
// results file closed, keeping what was written.
void stopatfatalerror(RunState& rs, const NodeFatalError& error) noexcept {
  try {
    logline(rs.log, "ERROR", error.what(), 0);
  } catch (...) {
    // The line is on the screen; a results file that cannot take it any more
    // is closed below all the same.
  }
  if (rs.log.resultsopen) {
    rs.log.results.abandon();
    rs.log.resultsopen = false;
  }
  settleresultsafterfailure(rs);
}

// Notes how the file just scanned was read, from the lines its scan logged
// (from line first on): as UTF-8 when it said so.
void noteencoding(RunState& rs, int first) {
  std::string read = "windows-1252";
  if (rs.settings.textencoding == TextEncoding::kUtf8) {
    read = "utf-8";
  } else if (rs.settings.textencoding == TextEncoding::kAuto) {
    const Screen& screen = rs.screen();
    for (int i = std::max(first - 1, 0); i < screen.progresslinecount(); ++i) {
      if (screen.progressline(i).find(" Read as UTF-8") != std::string::npos) read = "utf-8";
    }
  }
  const auto at = static_cast<std::size_t>(std::max(rs.filecount - 1, 0));
  if (rs.textencodings.size() <= at) rs.textencodings.resize(at + 1);
  rs.textencodings[at] = read;
}

}  // namespace

void programstart(RunState& rs) {
  rs.settings.progdir = currentdirectory();
  rs.settings.numlists = 3;
}

void Process_filesClick(RunState& rs) {
  rs.reports.clear();
  rs.listsupdated = false;
  rs.rundate = isodate(std::time(nullptr));
  rs.textencodings.clear();
  FolderLock lock;
  lock.take(rs.settings.progdir, rs.screen());
  finishinterrupted(rs.log, rs.settings.progdir);
  rs.backups.emplace("update", rs.settings.progdir);
  rs.starttime = timestamp();
  rs.filecount = 0;
  rs.cannotrun = false;
  checkownfiles(rs);
  if (rs.cannotrun) return;
  removestalescratch(rs.log, rs.settings.progdir);
  try {
    // The file list first: without files nothing else needs asking.
    copyboxes(rs.screen(), rs.settings);
    checkfiles(rs);
    if (rs.cannotrun) removeleftoverscratch();
    if (!rs.cannotrun) initrun(rs);
    if (rs.cannotrun) {
      cleanuprun(rs);
      return;
    }
    const bool batch = rs.settings.BatchFiles;
    RunProgress progress;
    progress.filestotal = rs.screen().filelinecount();
    std::string name;
    for (;;) {
      if (!nextfile(rs, name)) break;
      progress.filesdone = rs.filecount - 1;
      progress.file = name;
      reportprogress(rs.control, progress);
      checkcancel(rs.control);
      if (!openresults(rs)) break;
      const int loglines = rs.screen().progresslinecount();
      scanfile(rs.log, rs.store, rs.counters, rs.chartable, rs.settings.Ignore_Angle,
               batch ? 1 : rs.filecount, name, &rs.control, rs.settings.textencoding);
      noteencoding(rs, loglines);
      progress.filesdone = rs.filecount;
      progress.file.clear();
      if (batch) {
        reportprogress(rs.control, progress);
        finishrun(rs);
        settleresults(rs);
        cleanuprun(rs);
        initrun(rs);
        if (rs.cannotrun) break;
      }
    }
    if (!rs.cannotrun && !batch) {
      reportprogress(rs.control, progress);
      finishrun(rs);
      settleresults(rs);
    }
    cleanuprun(rs);
  } catch (const RunCancelled&) {
    stopcancelled(rs);
    throw;
  } catch (const NodeFatalError& error) {
    stopatfatalerror(rs, error);
    throw;  // the program ends
  } catch (...) {
    abandonrun(rs);
    throw;
  }
}

void initrun(RunState& rs) {
  rs.cannotrun = false;
  copyboxes(rs.screen(), rs.settings);
  const std::string& progdir = rs.settings.progdir;
  if (rs.settings.baselistson()) {
    // Every list that cannot be read is logged and kept for the front end.
    rs.listproblems.clear();
    for (int32_t n = 1; n <= rs.settings.numlists; ++n) {
      const std::string list = resolvename(progdir, listfilename(n));
      if (readablefile(list)) continue;
      std::string problem;
      if (filekind(list) != FileKind::kNone) {
        // A folder, a device, a link to nothing or a file it may not read: no
        // other file can stand in for it.
        problem = list + " is not a file Tavix can read, cannot run";
      } else if (fixlistname(rs, progdir, liststem(n))) {
        problem = progdir + listfilename(n) + " not found, cannot run";
      } else {
        continue;
      }
      logline(rs.log, "ERROR", problem, 0);
      rs.listproblems.push_back(problem);
      rs.cannotrun = true;
    }
    if (rs.cannotrun) return;
  }

  if (rs.scratch.open) {
    rs.scratch.writer.close();
    rs.scratch.reader.close();
    rs.scratch.open = false;
  }
  rs.scratch.writer.attach(createscratch(kScratchName), kScratchName);
  rs.scratch.open = true;

  storereset(rs.store, rs.settings.memory);
  rs.counters = RunCounters{};
  rs.chartable = loadchartable(progdir, rs.settings.textencoding, &rs.control);
  rs.classesread = ReadFile{};
  if (rs.collectresults) {
    const std::string classes = resolvename(progdir, kCharTableName);
    if (fileexists(classes)) rs.classesread = readfileprint(classes);
  }
}

void cleanuprun(RunState& rs) {
  // The run's work is written, and its lists committed, by now: a scratch
  // file that cannot be closed or deleted is no failure of the run (nor
  // reason to call a change made a failure). The next command in the folder
  // removes what is left.
  try {
    if (rs.store.treeopen) closetree(rs.store);
  } catch (const FileError&) {
  }
  if (rs.scratch.open) {
    rs.scratch.open = false;
    rs.scratch.writer.abandon();
    try {
      rs.scratch.reader.close();
    } catch (const FileError&) {
    }
    discardfile(kScratchName);
  }
}

void checkownfiles(RunState& rs) {
  Screen& screen = rs.screen();
  const std::string& progdir = rs.settings.progdir;
  const struct {
    std::string file;
    bool scratch;  // the run needs it: the run cannot go on without deleting the text
  } own[] = {{kTreeName, true},
             {kScratchName, true},
             {progdir + kLockName, false},
             {progdir + kJournalName, false}};
  int i = 0;
  while (i < screen.filelinecount()) {
    const std::string name = screen.fileline(i);
    bool refused = false;
    for (const auto& o : own) {
      if (name.empty() || !samefile(name, o.file)) continue;
      if (o.scratch) {
        logline(rs.log, "ERROR", name + " same as scratch file " + o.file + ", cannot run", 0);
        rs.cannotrun = true;
      } else {
        logline(rs.log, "ERROR", name + " same as " + std::string(filenamepart(o.file)), 0);
      }
      refused = true;
      break;
    }
    if (refused) {
      screen.deletefileline(i);
    } else {
      ++i;
    }
  }
}

void checkfiles(RunState& rs) {
  Screen& screen = rs.screen();
  if (screen.filelinecount() == 0) {
    screen.message(kNoFilesMessage);
    logline(rs.log, "ERROR", "No Files selected for processing cannot run", 0);
    rs.cannotrun = true;
    return;
  }
  // In batch mode every text has a results file of its own: a text that is
  // one of them would be written over before it is read, and the text whose
  // results would go over it is refused too.
  std::vector<std::string> batchresults;
  if (rs.settings.BatchFiles) {
    for (int k = 0; k < screen.filelinecount(); ++k) {
      const std::string line = screen.fileline(k);
      batchresults.push_back(line.empty() ? std::string() : batchresultsname(line));
    }
  }
  std::vector<bool> overwrites(batchresults.size(), false);
  auto isresultsfile = [&](const std::string& name) {
    if (name == rs.resultsname || samefile(name, rs.resultsname)) return true;
    bool found = false;
    for (std::size_t k = 0; k < batchresults.size(); ++k) {
      if (!batchresults[k].empty() && samefile(name, batchresults[k])) {
        overwrites[k] = true;
        found = true;
      }
    }
    return found;
  };
  int i = 0;
  int original = 0;
  std::vector<int> keptindex;
  while (i < screen.filelinecount()) {
    const std::string name = screen.fileline(i);
    if (!fileexists(name)) {
      logline(rs.log, "ERROR", name + " not found", 0);
      screen.deletefileline(i);
    } else if (isresultsfile(name)) {
      logline(rs.log, "ERROR", name + " same as results file", 0);
      screen.deletefileline(i);
    } else {
      keptindex.push_back(original);
      ++i;
    }
    ++original;
  }
  // A text whose batch results file is another text listed.
  for (int k = static_cast<int>(keptindex.size()) - 1; k >= 0; --k) {
    const auto at = static_cast<std::size_t>(keptindex[static_cast<std::size_t>(k)]);
    if (at >= overwrites.size() || !overwrites[at]) continue;
    logline(rs.log, "ERROR",
            screen.fileline(k) + " results file " + batchresults[at] + " same as a text", 0);
    screen.deletefileline(k);
  }
  if (screen.filelinecount() == 0) {
    screen.message(kNoFilesMessage);
    logline(rs.log, "ERROR", "No File\ts selected for processing cannot run", 0);
    rs.cannotrun = true;
  } else if (!rs.settings.BatchFiles && screen.filelinecount() > kFileSlots) {
    // A word node counts at most 64 files; only batch mode takes more.
    screen.message("More than 64 files selected for processing, cannot run");
    logline(rs.log, "ERROR", "More than 64 files selected for processing cannot run", 0);
    rs.cannotrun = true;
  }
}

bool nextfile(RunState& rs, std::string& name) {
  name.clear();
  if (rs.filecount >= rs.screen().filelinecount()) return false;
  name = rs.screen().fileline(rs.filecount);
  if (name.empty()) return false;
  ++rs.filecount;
  return true;
}

bool openresults(RunState& rs) {
  Screen& screen = rs.screen();
  if (rs.settings.BatchFiles) {
    rs.resultsname = batchresultsname(screen.fileline(rs.filecount - 1));
    screen.setresultslabel(rs.resultsname);
  }
  if (rs.resultsname.empty()) {
    screen.message("No save file selected, cannot run");
    logline(rs.log, "ERROR", "Save File not set, cannot run", 0);
    rs.cannotrun = true;
    return false;
  }
  if (!rs.log.resultsopen) {
    if (filekind(rs.resultsname) == FileKind::kRegular) {
      // An earlier results file stays whole until this one is complete: the
      // new one is written beside it and takes its name at the end.
      std::string temp = uniquetemptemplate(rs.resultsname);
      const int fd = createunique(temp);
      rs.log.results.attach(fd, temp);
      try {
        copypermissions(fd, temp, rs.resultsname);
      } catch (...) {
        rs.log.results.abandon();
        discardfile(temp);
        throw;
      }
      rs.resultstemp = temp;
    } else {
      rs.log.results.open(rs.resultsname);
    }
    rs.log.results.setutf8(rs.settings.utf8results);
    rs.log.resultsopen = true;
  }
  return true;
}

bool fixlistname(RunState& rs, const std::string& dir, const std::string& stem) {
  const std::string found = findwithanyextension(dir, stem);
  // Only a file that can be read may become the list.
  if (found.empty() || !readablefile(dir + found)) return true;
  const std::string question = "The file " + textfilename(stem) + "\r" +
                               "seems to be called: " + found + "\r" +
                               "Would you like me to fix this?";
  if (!rs.screen().confirm(question)) return true;
  try {
    renamefile(dir + found, dir + textfilename(stem));
    return false;
  } catch (const FileError&) {
    logline(rs.log, "ERROR", "Couldn't Rename " + found + "cannot run", 0);
    return true;
  }
}

}  // namespace tavix
