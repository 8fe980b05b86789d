// Loading the base lists into the word store.
#ifndef TAVIX_BASELISTS_LOADER_H_
#define TAVIX_BASELISTS_LOADER_H_

#include <cstdint>
#include <string>
#include <vector>

#include "base/progresslog.h"
#include "base/runcontrol.h"
#include "base/runcounters.h"
#include "base/runsettings.h"
#include "scan/chartable.h"
#include "scan/stoplist.h"
#include "store/nodestore.h"

namespace tavix {

// The file of list n: progdir + "BASEWRD" + n + ".txt", resolved without
// regard to case (the spelling found on disk when one matches).
[[nodiscard]] std::string baselistname(const std::string& progdir, int32_t n);

// Whether list n is read by the loader and the update (lists 1..3 follow
// Basewrd1_on..Basewrd3_on; 4 and above always).
[[nodiscard]] bool baselistselected(const RunSettings& settings, int32_t n);

// Matches list n (1..64), given as its lines (read by chartable), against
// the word trees of store.
// Requires: the word trees hold the run's words (store reset and scan done).
// Every headword and member that occurs in the texts and has no list code yet
// gets code n (65 for a family whose headword is in stoplist, when one is
// given); a word that already has one is reported ("The headword " / "The
// word " + word + " at " + line + " has already been used in basewrd" +
// code, under "ERROR", one blank line) and keeps it; a claimed headword leaves
// its whole family out. Every family with occurrences gets a family node
// (code 100 x the list code) in the family trees. Changes depth (set to 0
// first), othertypes and the list counters listheadwords, listmembers,
// listtypes, listtokens, listfamilies of the code used (listtokens exact,
// 64-bit, also for a word whose own 32-bit count stopped at 2147483647: see
// wordtokens in the .cpp). Lists numbered
// outside 1..64 are ignored (no list code exists for them).
void loadbaselist(ProgressLog& log, NodeStore& store, RunCounters& counters,
                  const CharTable& chartable, const StopList* stoplist, int32_t n,
                  const std::vector<std::string>& lines);

// Reads every selected list 1..numlists (at most 64) in order: logs
// " Reading: " + progdir + "BASEWRD" + n + ".txt" (empty prefix, no blank
// line), reads the file baselistname(progdir, n) whole and loads it, with
// stoplist when the Use Stop List box is on. Looks at control's cancel flag
// as it reads (RunCancelled). Throws FileError.
void loadbaselists(ProgressLog& log, NodeStore& store, RunCounters& counters,
                   const CharTable& chartable, const RunSettings& settings,
                   const StopList& stoplist, const RunControl* control = nullptr);

}  // namespace tavix

#endif  // TAVIX_BASELISTS_LOADER_H_
