// The results report that completes a run.
#ifndef TAVIX_RESULTS_REPORT_H_
#define TAVIX_RESULTS_REPORT_H_

#include <cstdint>
#include <string>

#include "app/runstate.h"

namespace tavix {

// Completes a run: loads, updates and marks as the settings ask, sorts,
// writes the whole results file, closes it (resultsopen false) and releases
// the node pages. Requires the results file and the scratch file open.
void writereport(RunState& rs);

// Moves every word of code 66 that is in the stop list to code 65.
void processstopwords(RunState& rs);

// value / total in per cent, two decimals rounded half up, right-aligned in 5
// characters (" 0.00" when total is 0).
[[nodiscard]] std::string percenttext(int32_t value, int32_t total, std::size_t width = 5);

// Writes percenttext(value, total) into the results file without a line end.
void writepercent(RunState& rs, int32_t value, int32_t total);

// Bytes of heap memory in use (allocator's count).
[[nodiscard]] std::size_t heapbytesinuse();

}  // namespace tavix

#endif  // TAVIX_RESULTS_REPORT_H_
