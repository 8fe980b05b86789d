// The word scanner and the pass over one input file.
#ifndef TAVIX_SCAN_WORDSCANNER_H_
#define TAVIX_SCAN_WORDSCANNER_H_

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/runstate.h"

namespace tavix {

// Cuts the next word out of line (upper case already) from position pos
// (1-based). Skips to a character of class 2; with ignoreangle, a "<" met while
// skipping skips to the next ">" of the line (or its end). Collects up to 30
// characters of non-zero class. Returns false when no word is left; on true,
// pos points just after the word. NUL bytes are separators.
bool getword(const std::array<unsigned char, 256>& chartable, bool ignoreangle,
             std::string_view line, int32_t& pos, std::string& word);

// Reads one input file and counts its words in the word trees under the
// current file's slot (rs.filecount, or 1 in batch mode); logs its progress.
// Requires: the results file open, the store reset. Throws FileError.
void scanfile(RunState& rs, const std::string& name);

}  // namespace tavix

#endif  // TAVIX_SCAN_WORDSCANNER_H_
