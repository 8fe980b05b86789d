/*
 * Runs the Process Files command: the settings are read and the input list checked, then each file
 * is taken, the results file opened and the file scanned. There is one report at the end, or in
 * batch mode a report and a fresh initrun after each file. initrun checks the base list files,
 * reopens the scratch file and resets the store and counters; cleanuprun closes the tree and
 * deletes the scratch file. On any error but NodeFatalError, abandonrun closes everything without
 * throwing, and then the error is rethrown.
 */
#include "app/rundriver.h"

#include <unistd.h>

#include <cerrno>

#include "app/fileerror.h"
#include "app/filenames.h"
#include "app/progresslog.h"
#include "baselists/loader.h"
#include "results/report.h"
#include "scan/chartable.h"
#include "scan/wordscanner.h"
#include "store/nodestore.h"

namespace tavix {
namespace {

constexpr const char* kTempName = "temp$$$.dvp";
constexpr const char* kNoFilesMessage = "No files selected for processing, cannot run";

// "BASEWRD" + n, the stem of list n's file name.
std::string liststem(int32_t n) { return "BASEWRD" + std::to_string(n); }

// Removes name if it exists; a failure to remove is reported.
void deletefile(const std::string& name) {
  // A missing file counts as already removed; any other unlink failure throws.
  if (::unlink(name.c_str()) != 0 && errno != ENOENT) throwfileerror("delete", name);
}

// Clears every run counter that initrun clears (the store reset clears the
// node counters, the roots and the grown flags itself).
void clearcounters(RunState& rs) {
  rs.totaltokens = 0;
  rs.othertokens = 0;
  rs.othertypes = 0;
  rs.totaltypes = 0;
  rs.totalfamilies = 0;
  rs.uniquewords = 0;
  rs.listtypes.fill(0);
  rs.listtokens.fill(0);
  rs.listfamilies.fill(0);
  rs.listheadwords.fill(0);
  rs.listmembers.fill(0);
  rs.rangetypes.fill(0);
  rs.rangefamilies.fill(0);
}

// After a failure that ends a run: the results file is left as written and
// no longer open, the scratch files are closed and deleted, the node pages
// released. Never throws.
void abandonrun(RunState& rs) noexcept {
  // The closes that can throw are wrapped in empty catches, so one failure cannot skip the later
  // steps and the function stays noexcept.
  rs.results.abandon();
  rs.resultsopen = false;
  rs.tempwriter.abandon();
  try {
    rs.tempreader.close();
  } catch (...) {
  }
  if (rs.tempopen) ::unlink(kTempName);
  rs.tempopen = false;
  try {
    closetree(rs);
  } catch (...) {
  }
  releasepages(rs);
}

// The "." of the file-name part of path, each replaced by "_tavix.".
std::string inserttavix(const std::string& path) {
  // namestart is where the file-name part begins, so only dots after it are replaced; a file-name
  // part "a.b.txt" ends up as "a_tavix.b_tavix.txt".
  const std::size_t namestart = path.size() - filenamepart(path).size();
  std::string out = path.substr(0, namestart);
  for (std::size_t i = namestart; i < path.size(); ++i) {
    if (path[i] == '.') {
      out += "_tavix.";
    } else {
      out.push_back(path[i]);
    }
  }
  return out;
}

}  // namespace

void programstart(RunState& rs) {
  rs.progdir = currentdirectory();
  rs.numlists = 3;
}

void Process_filesClick(RunState& rs) {
  rs.starttime = timestamp();
  rs.filecount = 0;
  rs.cannotrun = false;
  try {
    initrun(rs);
    checkfiles(rs);
    // checkfiles may have emptied the list; cleanuprun still closes and deletes the scratch file
    // that initrun opened.
    if (rs.cannotrun) {
      cleanuprun(rs);
      return;
    }
    const bool batch = rs.screen->checked(Box::BatchFiles);
    std::string name;
    for (;;) {
      // The loop stops when nextfile runs out of lines or meets an empty one, or when openresults
      // finds no results name.
      if (!nextfile(rs, name)) break;
      if (!openresults(rs)) break;
      scanfile(rs, name);
      if (batch) {
        writereport(rs);
        cleanuprun(rs);
        // Each batch file gets its own report and a fresh run, so the store and counters hold one
        // file at a time; a failed initrun ends the loop and skips the final report.
        initrun(rs);
        if (rs.cannotrun) break;
      }
    }
    if (!rs.cannotrun && !batch) writereport(rs);
    cleanuprun(rs);
  } catch (const NodeFatalError&) {
    throw;  // the store has logged and closed the results file; the program ends
  } catch (...) {
    abandonrun(rs);
    throw;
  }
}

void initrun(RunState& rs) {
  rs.cannotrun = false;
  const Screen& screen = *rs.screen;
  rs.Writenumbers = screen.checked(Box::Writenumbers);
  rs.others = screen.checked(Box::others);
  rs.Basewrd1_on = screen.checked(Box::Basewrd1_on);
  rs.Basewrd2_on = screen.checked(Box::Basewrd2_on);
  rs.Basewrd3_on = screen.checked(Box::Basewrd3_on);
  rs.Mark_Texts = screen.checked(Box::Mark_Texts);
  rs.Overwrite = screen.checked(Box::Overwrite);
  rs.Udate_Basewords = screen.checked(Box::Udate_Basewords);
  rs.Zero_base = screen.checked(Box::Zero_base);
  rs.baselistson = rs.Basewrd1_on || rs.Basewrd2_on || rs.Basewrd3_on;

  if (rs.baselistson) {
    for (int32_t n = 1; n <= rs.numlists; ++n) {
      const std::string stem = liststem(n);
      // A list file already present is skipped. Otherwise a true result from fixlistname means the
      // list is still missing, which is logged, and the run stops once every list has been
      // checked.
      if (fileexists(resolvename(rs.progdir, stem + ".txt"))) continue;
      if (fixlistname(rs, rs.progdir, stem)) {
        logline(rs, "ERROR", rs.progdir + stem + ".txt" + " not found, cannot run", 0);
        rs.cannotrun = true;
      }
    }
    if (rs.cannotrun) return;
  }

  // A scratch file left open by an earlier run is closed first; it is not deleted, because it is
  // reopened at once.
  if (rs.tempopen) {
    rs.tempwriter.close();
    rs.tempreader.close();
    rs.tempopen = false;
  }
  rs.tempwriter.open(kTempName);
  rs.tempopen = true;

  storereset(rs);
  clearcounters(rs);
  loadchartable(rs);
}

void cleanuprun(RunState& rs) {
  if (rs.treeopen) closetree(rs);
  if (rs.tempopen) {
    rs.tempwriter.close();
    rs.tempreader.close();
    rs.tempopen = false;
    deletefile(kTempName);
  }
}

void checkfiles(RunState& rs) {
  Screen& screen = *rs.screen;
  if (screen.filelinecount() == 0) {
    screen.message(kNoFilesMessage);
    logline(rs, "ERROR", "No Files selected for processing cannot run", 0);
    rs.cannotrun = true;
    return;
  }
  int i = 0;
  while (i < screen.filelinecount()) {
    const std::string name = screen.fileline(i);
    if (!fileexists(name)) {
      logline(rs, "ERROR", name + " not found", 0);
      // Deleting line i moves the next line into slot i, so i advances only when the line is kept.
      screen.deletefileline(i);
    } else if (name == rs.resultsname) {
      logline(rs, "ERROR", name + " same as results file", 0);
      screen.deletefileline(i);
    } else {
      ++i;
    }
  }
  if (screen.filelinecount() == 0) {
    screen.message(kNoFilesMessage);
    logline(rs, "ERROR", "No File\ts selected for processing cannot run", 0);
    rs.cannotrun = true;
  } else if (!screen.checked(Box::BatchFiles) && screen.filelinecount() > kFileSlots) {
    // A word node counts at most 64 files; only batch mode takes more.
    screen.message("More than 64 files selected for processing, cannot run");
    logline(rs, "ERROR", "More than 64 files selected for processing cannot run", 0);
    rs.cannotrun = true;
  }
}

bool nextfile(RunState& rs, std::string& name) {
  name.clear();
  // Here filecount is the 0-based index of the next line; after the increment it is the 1-based
  // number of the file taken.
  if (rs.filecount >= rs.screen->filelinecount()) return false;
  name = rs.screen->fileline(rs.filecount);
  if (name.empty()) return false;
  ++rs.filecount;
  return true;
}

bool openresults(RunState& rs) {
  Screen& screen = *rs.screen;
  if (screen.checked(Box::BatchFiles)) {
    // nextfile has already advanced filecount, so filecount - 1 is the line just taken; each batch
    // file gets its own results name.
    rs.resultsname = batchresultsname(screen.fileline(rs.filecount - 1));
    screen.setresultslabel(rs.resultsname);
  }
  if (rs.resultsname.empty()) {
    screen.message("No save file selected, cannot run");
    logline(rs, "ERROR", "Save File not set, cannot run", 0);
    rs.cannotrun = true;
    return false;
  }
  // Opened only when not already open, so while it stays open later calls keep writing to it
  // whatever resultsname now holds.
  if (!rs.resultsopen) {
    rs.results.open(rs.resultsname);
    rs.resultsopen = true;
  }
  return true;
}

std::string batchresultsname(std::string_view input) {
  return inserttavix(replaceextension(input, ".txt"));
}

std::string saveresultsname(std::string_view chosen) {
  std::string name = replaceextension(chosen, ".txt");
  // For example, "out.doc" becomes "out_tavix.txt", while "out_tavix.doc" becomes "out_tavix.txt"
  // with nothing inserted.
  if (name.find("_tavix.") == std::string::npos) name = inserttavix(name);
  return name;
}

bool chooseresultsfile(RunState& rs, std::string_view chosen) {
  const std::string name = saveresultsname(chosen);
  if (fileexists(name) && !rs.screen->confirm("File " + name + " exists. Overwrite?")) {
    return false;
  }
  rs.resultsname = name;
  rs.screen->setresultslabel(name);
  return true;
}

}  // namespace tavix
