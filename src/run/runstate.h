// The run-wide state: one instance for the life of the program (the window or
// tavix-cli), passed by reference to the run's steps, which hand each layer
// below only the parts it uses. Tests make a fresh one.
#ifndef TAVIX_RUN_RUNSTATE_H_
#define TAVIX_RUN_RUNSTATE_H_

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/backups.h"
#include "base/progresslog.h"
#include "base/runcontrol.h"
#include "base/runcounters.h"
#include "base/runsettings.h"
#include "base/screen.h"
#include "results/report.h"
#include "run/runreport.h"
#include "scan/chartable.h"
#include "scan/stoplist.h"
#include "store/nodestore.h"

namespace tavix {

struct RunState {
  explicit RunState(Screen& s) : log(s) {}
  RunState(const RunState&) = delete;
  RunState& operator=(const RunState&) = delete;

  // The window (or its stand-in) through which the run reads the file list
  // and the option boxes and shows its message boxes.
  Screen& screen() { return log.screen; }

  RunSettings settings;     // progdir, numlists and the option boxes as the run reads them
  ProgressLog log;          // the Progress box and the results file it copies into
  RunCounters counters;     // the figures of the report; cleared by initrun
  NodeStore store;          // the words and families of the run; reset by initrun
  CharTable chartable{};    // character classes; loaded by initrun and the Move/Copy tool
  StopList stoplist;        // the stop list the Use Stop List box holds
  ScratchFile scratch;      // temp$$$.dvp, made by initrun and deleted by cleanuprun
  RunControl control;       // the request to stop, polled by the run, and its progress reports
  std::string resultsname;  // name of the results file; empty at start
  // While a run writes over an earlier results file: the temporary name beside
  // it that the new file is written under until it is complete, so that a
  // cancelled run leaves the earlier file as it was. Empty when the results
  // go straight to resultsname (nothing was there).
  std::string resultstemp;
  int32_t filecount = 0;    // during a run the 1-based number of the file being
                            // processed; after the loop the number of files taken
  bool cannotrun = false;   // the run cannot go on; set by initrun, checkfiles, openresults
  // The lists the last initrun could not read, as its ERROR lines name them.
  std::vector<std::string> listproblems;
  int32_t starttime = 0;    // timestamp() at the click (seconds since midnight)

  // A front end that shows the results (the window) sets collectresults;
  // every report of a run then adds its RunReport to reports, which each
  // Process Files click empties first. tavix-cli leaves it off.
  bool collectresults = false;
  // With collectresults: each RunReport holds every word and family too
  // (the window's tables, the exports, coverage with known words); off,
  // only the profile rows (collectprofilerows), whose memory does not grow
  // with the words, for a summary of the profile table. Start: on.
  bool collectwords = true;
  std::vector<RunReport> reports;
  // What the reports say of the run's inputs, gathered as it reads them
  // (with collectresults): when the click began, the classes file and the
  // stop list as read, and how each file taken was read (by filecount).
  std::string rundate;
  ReadFile classesread;
  ReadFile stopread;
  std::vector<std::string> textencodings;

  // Whether this click committed an update of the lists: a failure after
  // that (an export) must not read as "no list changed".
  bool listsupdated = false;

  // The versions of the lists before the click's first update, kept when
  // the update is committed; begun anew by each click (so a batch keeps the
  // lists as they were before its first file). Empty at start.
  std::optional<BackupSession> backups;
};

}  // namespace tavix

#endif  // TAVIX_RUN_RUNSTATE_H_
