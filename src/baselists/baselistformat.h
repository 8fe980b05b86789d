// The base list file format: entry parser and the line readers shared by the
// loader, the update and the Move/Copy tool.
#ifndef TAVIX_BASELISTS_BASELISTFORMAT_H_
#define TAVIX_BASELISTS_BASELISTFORMAT_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/runstate.h"

namespace tavix {

// Line kinds, tested in this order: empty; comment ("#" first or second);
// member (tab, space or "*" first); headword (anything else).
[[nodiscard]] bool isemptyline(std::string_view line);
[[nodiscard]] bool iscommentline(std::string_view line);
[[nodiscard]] bool ismemberline(std::string_view line);

// Reads an entry from an upper-cased line by rs.chartable: the word (first
// run that starts at class >= 2 and goes on while the class is not 0, cut to
// 30) and the count (0 without digits; a bad count logs "Entry: " + word +
// "has bad count value: " + value + " resetting to zero" under "ERROR " with
// one blank line and reads 0). ismember: the line starts with tab, space or
// "*". Returns false when there is no word (count then unset).
bool parseentry(RunState& rs, std::string_view line, std::string& word, int32_t& count,
                bool& ismember);

// The next valid headword from lines[idx] on (idx 0-based, advanced past it);
// logs misplaced members and invalid headwords. False when the lines run out.
bool readheadword(RunState& rs, const std::vector<std::string>& lines, std::size_t& idx,
                  std::string& word, int32_t& count);
// The next valid member of the current family; false at the next headword
// line (idx left on it) or at the end. Logs invalid members.
bool readmember(RunState& rs, const std::vector<std::string>& lines, std::size_t& idx,
                std::string& word, int32_t& count);
// Moves idx to the next headword line (or the end) without messages.
void skipfamily(const std::vector<std::string>& lines, std::size_t& idx);

}  // namespace tavix

#endif  // TAVIX_BASELISTS_BASELISTFORMAT_H_
