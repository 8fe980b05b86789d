// The progress log and the time routines its callers use.
#ifndef TAVIX_APP_PROGRESSLOG_H_
#define TAVIX_APP_PROGRESSLOG_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "app/runstate.h"

namespace tavix {

// Writes a log line to the Progress box and, while rs.resultsopen, to the
// results file. prefix is cut to its first 30 characters.
//
// count >= 0 (new-line mode): adds the line prefix + " " + text (results file:
// the same and a line end), then count lines holding one blank (results file:
// count empty lines). lastline follows the box.
// count == -1 (append mode): extends Progress line lastline by prefix + " " +
// text; the results file gets prefix + " " + text without a line end.
// Other negative counts act as 0.
void logline(RunState& rs, std::string_view prefix, std::string_view text, int32_t count);

// The local time of day in whole seconds since midnight, 0..86399.
[[nodiscard]] int32_t timestamp();

// Appends the elapsed-time wording for n seconds to s: "61 Seconds or 1 Minute
// 1 Seconds " (see the tests for the exact forms).
void elapsedtext(int32_t n, std::string& s);

}  // namespace tavix

#endif  // TAVIX_APP_PROGRESSLOG_H_
