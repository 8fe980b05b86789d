// Rewriting the base lists with the counts of a run.
#ifndef TAVIX_BASELISTS_UPDATE_H_
#define TAVIX_BASELISTS_UPDATE_H_

#include <string>
#include <vector>

#include "base/filecommit.h"
#include "base/progresslog.h"
#include "base/runcontrol.h"
#include "base/runsettings.h"
#include "scan/chartable.h"
#include "store/nodestore.h"

namespace tavix {

// Rewrites every selected list 1..numlists (at most 64; the selection of
// loadbaselists). For each: logs " Updating: " + progdir + "basewrd" + n +
// ".txt" (empty prefix, no blank line), and stages the rewritten list in
// lists (through the temporary "basewrd" + n + ".tmp" beside the list), so
// the list keeps its spelling. The file baselistname(progdir, n) is read one
// line at a time as the new version is written (updatebaselist for each
// line), so memory does not grow with the list; its tail after a Ctrl-Z is
// copied through unchanged at the end. Looks at control's cancel flag as it
// reads (RunCancelled).
// Nothing is replaced yet: the run commits lists once everything else has
// worked. When a list cannot be read or its new version not written,
// "Couldn't update " + the name of the Updating line + ": " + the error is
// logged under "ERROR" (no blank line) and the FileError rethrown; the
// caller discards what was staged, so every list stays as it was. Reads the
// family trees built by the loader; when no list was loaded (lists 1-3 all
// off) lists 4 and above are still rewritten, each word with its own count
// of the run.
void updatebaselists(ProgressLog& log, NodeStore& store, const CharTable& chartable,
                     const RunSettings& settings, FileCommit& lists,
                     const RunControl* control = nullptr);

// The rewritten line of one list line: false when the line is kept as it
// is (an empty or blank-only line, a comment by the loader's rule, "#" as
// first or second character, a line without a word); else entry is set to
// the line's entry (a tab first for a member line, the word, one space, the
// new count). The new count is as for updatebaselist. Reads the trees only;
// set depth to 0 before the first line.
bool updateline(ProgressLog& log, NodeStore& store, const CharTable& chartable, bool zerobase,
                std::string_view line, std::string& entry);

// The rewritten lines of one list (without line ends), from its old lines:
// every line updateline keeps stays as it is, in its place; every other line
// becomes its entry. The new count is
// the run count of the word (its family's famfreq, else its own freq), plus
// the count read from the line unless zerobase (the Zero BaseWords box);
// sums beyond the 32-bit range stay at 2147483647. Bad counts are logged by
// parseentry and read as 0. Sets depth to 0; reads the trees only.
[[nodiscard]] std::vector<std::string> updatebaselist(ProgressLog& log, NodeStore& store,
                                                      const CharTable& chartable, bool zerobase,
                                                      const std::vector<std::string>& lines);

}  // namespace tavix

#endif  // TAVIX_BASELISTS_UPDATE_H_
