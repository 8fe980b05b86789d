// The progress log: the lines of a run, shown in the Progress box and copied
// into the results file while that file is open.
#ifndef TAVIX_BASE_PROGRESSLOG_H_
#define TAVIX_BASE_PROGRESSLOG_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "base/screen.h"
#include "base/textfile.h"

namespace tavix {

struct ProgressLog {
  explicit ProgressLog(Screen& s) : screen(s) {}
  ProgressLog(const ProgressLog&) = delete;
  ProgressLog& operator=(const ProgressLog&) = delete;

  Screen& screen;            // the window (or its stand-in): the Progress box and the message boxes
  TextWriter results;        // the results file; written while resultsopen
  bool resultsopen = false;  // the results file is open and takes the log
  int32_t lastline = 0;      // index of the Progress line logline added last
};

// Writes a log line to the Progress box and, while log.resultsopen, to the
// results file. prefix is cut to its first 30 characters.
//
// count >= 0 (new-line mode): adds the line prefix + " " + text (results file:
// the same and a line end), then count lines holding one blank (results file:
// count empty lines). lastline follows the box.
// count == -1 (append mode): extends Progress line lastline by prefix + " " +
// text; the results file gets prefix + " " + text without a line end.
// Other negative counts act as 0.
void logline(ProgressLog& log, std::string_view prefix, std::string_view text, int32_t count);

// Logs " Read as UTF-8" for a file read as UTF-8 (nothing else).
void logreadas(ProgressLog& log, bool utf8);
// Logs the first invalid UTF-8 sequence of the file name, at line (nothing
// for 0).
void loginvalid(ProgressLog& log, const std::string& name, int64_t line);

}  // namespace tavix

#endif  // TAVIX_BASE_PROGRESSLOG_H_
