// Rewriting the base lists with the counts of a run.
#ifndef TAVIX_BASELISTS_UPDATE_H_
#define TAVIX_BASELISTS_UPDATE_H_

#include <string>
#include <vector>

#include "app/runstate.h"

namespace tavix {

// Rewrites every selected list 1..numlists (logs " Updating: " + name). The
// new list is written beside the old one and renamed over it; on failure logs
// "Couldn't update " + name under "ERROR" and leaves the old list intact.
void updatebaselists(RunState& rs);

// The rewritten lines of one list (without line ends), from its old lines.
[[nodiscard]] std::vector<std::string> updatebaselist(RunState& rs,
                                                      const std::vector<std::string>& lines);

}  // namespace tavix

#endif  // TAVIX_BASELISTS_UPDATE_H_
