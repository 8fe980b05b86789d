// Loading the base lists into the word store, and the list-name fix.
#ifndef TAVIX_BASELISTS_LOADER_H_
#define TAVIX_BASELISTS_LOADER_H_

#include <cstdint>
#include <string>
#include <vector>

#include "app/runstate.h"

namespace tavix {

// The file of list n: rs.progdir + "BASEWRD" + n + ".txt", resolved without
// regard to case.
[[nodiscard]] std::string baselistname(const RunState& rs, int32_t n);

// Whether list n is read by the loader and the update (lists 1..3 follow
// their boxes as copied at run start; 4 and above always).
[[nodiscard]] bool baselistselected(const RunState& rs, int32_t n);

// Matches list n, given as its lines, against the word trees: gives every word
// of the texts the first list code that claims it and builds the family
// nodes; fills the list counters. The stop list applies when usestoplist.
void loadbaselist(RunState& rs, int32_t n, const std::vector<std::string>& lines,
                  bool usestoplist);

// Reads every selected list 1..numlists (logs " Reading: " + name first).
// Throws FileError.
void loadbaselists(RunState& rs, bool usestoplist);

// Offers a list file stored as stem + "." + anything in dir for renaming to
// stem + ".txt". Returns true when the list is still missing.
bool fixlistname(RunState& rs, const std::string& dir, const std::string& stem);

}  // namespace tavix

#endif  // TAVIX_BASELISTS_LOADER_H_
