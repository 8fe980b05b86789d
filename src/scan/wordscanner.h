// The word scanner and the pass over one input file.
#ifndef TAVIX_SCAN_WORDSCANNER_H_
#define TAVIX_SCAN_WORDSCANNER_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "base/progresslog.h"
#include "base/runcontrol.h"
#include "base/runcounters.h"
#include "scan/chartable.h"
#include "store/nodestore.h"

namespace tavix {

// Cuts the next word out of line (upper case already) from position pos
// (1-based). Skips to a character of class 2; with ignoreangle, a "<" met while
// skipping skips to the next ">" of the line (or its end). Collects up to 30
// characters of non-zero class. Returns false when no word is left; on true,
// pos points just after the word. NUL bytes are separators.
bool getword(const CharTable& chartable, bool ignoreangle, std::string_view line, int32_t& pos,
             std::string& word);

// Whether the file name starts with the mark of a Word Perfect document: the
// byte 0xFF followed by "W" or "w". Such a file is skipped by the scan.
// Throws FileError when the file cannot be read.
[[nodiscard]] bool iswordperfect(const std::string& name);

// Reads one input file and counts its words in the word trees of store under
// file slot file (the file's number, or 1 in batch mode; see addtowrdlist);
// logs its progress. Adds every word to counters.totaltokens and every new
// one to counters.uniquewords and counters.othertypes. A file that starts with
// the Word Perfect mark (0xFF, then "W" or "w") is logged and skipped.
// With control, checks control->cancel every 1000 lines (checkcancel), where
// the line counter is logged, and at every piece of a line longer than the
// reader holds.
// The file is read in encoding; one read as UTF-8 is logged as such, and so
// is its first invalid sequence, if any.
// Requires: the results file open, the store reset. Throws FileError, and
// RunCancelled.
void scanfile(ProgressLog& log, NodeStore& store, RunCounters& counters, const CharTable& chartable,
              bool ignoreangle, int32_t file, const std::string& name,
              const RunControl* control = nullptr,
              TextEncoding encoding = TextEncoding::kAuto);

}  // namespace tavix

#endif  // TAVIX_SCAN_WORDSCANNER_H_
