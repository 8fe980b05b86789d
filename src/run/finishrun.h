// The steps that complete a run once its files are scanned.
#ifndef TAVIX_RUN_FINISHRUN_H_
#define TAVIX_RUN_FINISHRUN_H_

#include "run/runstate.h"

namespace tavix {

// Completes a run, in this order: loads the base lists (when any of lists
// 1-3 is on; the stop list applies with the Use Stop List box), updates them
// (Update BaseWords), marks the texts of the list (Mark Texts), sorts the
// store when the sortbyfreq or sortbyrange box is on (after adding a copy of
// blanknode as node nodecount + 1), takes the stop words out (Use Stop
// List), writes the report (which closes the results file), with
// collectresults adds the run's RunReport to reports (no transfer counted),
// and releases the node pages. Every step that looks words up in the trees
// comes before the sort, which moves node records to new numbers. Last, when
// the update staged new lists, they are committed together (filecommit.h),
// their old versions kept in rs.backups: only a run that got this far
// changes a list.
// Before each step up to the report it checks rs.control.cancel
// (checkcancel); the sort checks it too. Once the report is begun, the run
// is carried to its end, the commit of the lists included.
// Requires the results file open, the scratch file open for writing, and
// the lock of progdir held.
// A FileError or RunCancelled stops where it happened and rises to the
// caller; the staged lists are then discarded and every list stays as it
// was (a failure of the commit is logged under "ERROR" as "Couldn't update
// the base lists: " + the error).
void finishrun(RunState& rs);

}  // namespace tavix

#endif  // TAVIX_RUN_FINISHRUN_H_
