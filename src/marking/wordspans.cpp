/*
 * Cuts each line of an input text into word spans as the scan counts them, and gathers a whole
 * file's lines, spans and word tallies by list code. appendwordspans does the cutting for one
 * line. wordspans wraps it and returns the result. colourtext calls it once per line read,
 * appending every line's spans to one vector that firstspan indexes.
 */
#include "marking/wordspans.h"

#include "base/textfile.h"
#include "base/textutil.h"
#include "scan/wordscanner.h"

namespace tavix {

void appendwordspans(std::string_view line, const CharTable& chartable, bool ignoreangle,
                     const ListLookup& lookup, std::vector<WordSpan>& spans) {
  const std::string_view trimmed = trimcontrol(line);
  if (trimmed.empty()) return;
  std::string upper(trimmed);
  uppercase(upper);
  if (upper[0] == '#') return;
  // upper keeps trimmed's length, so a position in it plus lead (the bytes cut from the front of
  // line) is an offset in line.
  const auto lead = static_cast<int32_t>(trimmed.data() - line.data());
  std::string word;
  int32_t pos = 1;
  while (getword(chartable, ignoreangle, upper, pos, word)) {
    const auto length = static_cast<int32_t>(word.size());
    spans.push_back(WordSpan{lead + pos - 1 - length, length, lookup(word)});
  }
}

std::vector<WordSpan> wordspans(std::string_view line, const CharTable& chartable, bool ignoreangle,
                                const ListLookup& lookup) {
  std::vector<WordSpan> spans;
  appendwordspans(line, chartable, ignoreangle, lookup, spans);
  return spans;
}

ColouredText colourtext(const std::string& name, const CharTable& chartable, bool ignoreangle,
                        const ListLookup& lookup, TextEncoding encoding) {
  ColouredText text;
  // The leading 0 gives firstspan one more entry than lines, even for a Word Perfect file with no
  // lines.
  text.firstspan.push_back(0);
  if (iswordperfect(name)) {
    text.wordperfect = true;
    return text;
  }
  TextLines read = readtextlines(name, encoding);
  text.lines = std::move(read.lines);
  text.raw = std::move(read.raw);
  for (const std::string& line : text.lines) {
    const std::size_t first = text.spans.size();
    appendwordspans(line, chartable, ignoreangle, lookup, text.spans);
    for (std::size_t i = first; i < text.spans.size(); ++i) {
      const int32_t code = text.spans[i].list;
      // A code outside 0..kCodeSlots-1 is tallied in slot 0.
      ++text.tokens[static_cast<std::size_t>(code >= 0 && code < kCodeSlots ? code : 0)];
    }
    text.firstspan.push_back(text.spans.size());
  }
  return text;
}

}  // namespace tavix
