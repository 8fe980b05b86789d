// Where the words of a text stand and to which list each belongs: the reading
// view of a profile, of which the marked text is the file form. The words are
// cut as the scan cuts them, so every span is one word the run counted.
#ifndef TAVIX_MARKING_WORDSPANS_H_
#define TAVIX_MARKING_WORDSPANS_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/limits.h"
#include "scan/chartable.h"

namespace tavix {

// The list code of an upper-case word: 1..64, kStopCode, kOtherCode, or 0 for
// a word the run did not count.
using ListLookup = std::function<int32_t(std::string_view word)>;

// One word of a line.
struct WordSpan {
  int32_t offset = 0;  // byte offset of the word's first character in the line as read
  int32_t length = 0;  // bytes of the word (1..30)
  int32_t list = 0;    // its list code, as lookup gives it

  friend bool operator==(const WordSpan& a, const WordSpan& b) {
    return a.offset == b.offset && a.length == b.length && a.list == b.list;
  }
};

// Appends to spans the words of one line of an input text as the scan counts
// them: the line without the blanks and control characters at its ends,
// upper-cased, has no words when it is then empty or starts with "#"; else
// getword cuts them with chartable and ignoreangle (so a run of more than 30
// word characters gives two adjacent spans). Offsets count in line as given.
void appendwordspans(std::string_view line, const CharTable& chartable, bool ignoreangle,
                     const ListLookup& lookup, std::vector<WordSpan>& spans);
// The same, returned.
[[nodiscard]] std::vector<WordSpan> wordspans(std::string_view line, const CharTable& chartable,
                                              bool ignoreangle, const ListLookup& lookup);

// A whole input text with the spans of its words.
struct ColouredText {
  std::vector<std::string> lines;  // the lines as the run read them (without line ends)
  // Read as UTF-8: the bytes of every line in the file (without the
  // byte-order mark); byte i of lines[n] stands for the i-th character or
  // invalid part of raw[n]. Empty for a text read as Windows-1252.
  std::vector<std::string> raw;
  std::vector<WordSpan> spans;     // the spans of every line, line after line
  // spans of line i: spans[firstspan[i]] up to spans[firstspan[i + 1]];
  // one more entry than lines.
  std::vector<std::size_t> firstspan;
  std::array<int64_t, kCodeSlots> tokens{};  // words by list code 0..66
  bool wordperfect = false;                  // a Word Perfect file, which the run skipped: no lines
};

// Reads the text name as the run read it and cuts every line into spans
// (appendwordspans). A file that starts with the Word Perfect mark has no
// lines, as the run counted none. The text is read in encoding, as the run
// read it: a UTF-8 text's lines decoded to 1252. Throws FileError.
[[nodiscard]] ColouredText colourtext(const std::string& name, const CharTable& chartable,
                                      bool ignoreangle, const ListLookup& lookup,
                                      TextEncoding encoding = TextEncoding::kAuto);

}  // namespace tavix

#endif  // TAVIX_MARKING_WORDSPANS_H_
