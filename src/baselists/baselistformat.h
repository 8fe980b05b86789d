// The base list file format: entry parser and the line readers shared by the
// loader, the update and the Move/Copy tool.
//
// A list file holds one entry per line. Kinds, tested in this order:
//   empty     no characters                          ignored
//   comment   "#" as first or as second character    ignored
//   member    tab, space or "*" first                 a member of the last family
//   headword  anything else                           starts a family
// An entry line holds a word and an optional count, e.g. "ABLE 12",
// "\tABLY 3", "*ABLY 3", "able (12)".
#ifndef TAVIX_BASELISTS_BASELISTFORMAT_H_
#define TAVIX_BASELISTS_BASELISTFORMAT_H_

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "base/progresslog.h"
#include "scan/chartable.h"

namespace tavix {

// A part of a list held while the list is read one line at a time: the
// parsers below see it as the whole list up to its last line, and line i of
// the list is lines[i - first] (lines before first are handed on and
// dropped). Each line is kept decoded to Windows-1252 and as the bytes the
// file has.
struct WindowLine {
  std::string text;
  std::string bytes;
};
struct ListWindow {
  std::deque<WindowLine> lines;
  std::size_t first = 0;
  [[nodiscard]] std::size_t size() const { return first + lines.size(); }
  [[nodiscard]] const std::string& operator[](std::size_t i) const { return lines[i - first].text; }
};

// Line kinds (iscommentline and ismemberline assume the earlier kinds were
// ruled out, as the readers test them in order).
[[nodiscard]] bool isemptyline(std::string_view line);
[[nodiscard]] bool iscommentline(std::string_view line);
[[nodiscard]] bool ismemberline(std::string_view line);

// Reads an entry from an upper-cased line by chartable.
// The word: from the first character of class >= 2 (and code >= 65) on, as
// long as the class is not 0; the first 30 characters are kept, the rest of
// the run is dropped.
// The count: 0 when the line holds no digit. Otherwise the text from the
// first digit after the word's run up to the last digit of the line, read as
// a decimal 32-bit integer. When that text is not a plain decimal number that
// fits, or no digit follows the word although the line holds one, logs
// "Entry: " + word + "has bad count value: " + value + " resetting to zero"
// under "ERROR " with one blank line, and count is 0. value is that of the
// leading digits of the count text, read as long as they fit in 32 bits (0
// when there is no count text).
// ismember: the line starts with tab, space or "*".
// Returns false when the line has no word; count is then left unchanged and
// nothing is logged.
bool parseentry(ProgressLog& log, const CharTable& chartable, std::string_view line,
                std::string& word, int32_t& count, bool& ismember);

// The next valid headword from lines[idx] on (idx 0-based, advanced past the
// line read). Skips empty and comment lines; logs and skips member lines
// (the line as read under "SKIPPING " + one blank line, then "Member word in
// basewrd file has no associated headword! Skipping line: " + 1-based number
// under "ERROR ") and headword lines without a word (the upper-cased line
// under "SKIPPING " + one blank line, then "Invalid Headword in basewrd file!
// Skipping line: " + number under "ERROR "). False only when the lines run
// out.
bool readheadword(ProgressLog& log, const CharTable& chartable,
                  const std::vector<std::string>& lines, std::size_t& idx, std::string& word,
                  int32_t& count);
bool readheadword(ProgressLog& log, const CharTable& chartable, const ListWindow& lines,
                  std::size_t& idx, std::string& word, int32_t& count);

// The next valid member of the current family from lines[idx] on. Skips
// empty and comment lines; a member line without a word is logged (the
// upper-cased line under "SKIPPING " + one blank line, then "Invalid type in
// basewrd file! Skipping line: " + number under "ERROR ") and skipped.
// False at the next headword line (idx left on it) or at the end.
bool readmember(ProgressLog& log, const CharTable& chartable, const std::vector<std::string>& lines,
                std::size_t& idx, std::string& word, int32_t& count);
bool readmember(ProgressLog& log, const CharTable& chartable, const ListWindow& lines,
                std::size_t& idx, std::string& word, int32_t& count);

// Moves idx past empty, comment and member lines to the next headword line
// (or the end), without messages.
void skipfamily(const std::vector<std::string>& lines, std::size_t& idx);

}  // namespace tavix

#endif  // TAVIX_BASELISTS_BASELISTFORMAT_H_
