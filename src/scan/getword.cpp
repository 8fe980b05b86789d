/*
 * Cuts the next word from the 1-based position pos: it skips to a class-2 byte, takes bytes of
 * nonzero class up to kMaxWordLength, and leaves pos after the word for the next call.
 */
#include "base/limits.h"
#include "scan/wordscanner.h"

namespace tavix {

bool getword(const CharTable& chartable, bool ignoreangle, std::string_view line, int32_t& pos,
             std::string& word) {
  word.clear();
  const auto len = static_cast<int32_t>(line.size());
  auto cls = [&](int32_t p) { return chartable[static_cast<unsigned char>(line[p - 1])]; };
  if (pos > len) return false;
  while (cls(pos) != 2) {
    if (ignoreangle && line[pos - 1] == '<') {
      const std::size_t close = line.find('>', static_cast<std::size_t>(pos));
      // close + 1 is the 1-based place of the '>', and ++pos steps past it; with no '>', the line
      // is used up.
      pos = close == std::string_view::npos ? len + 1 : static_cast<int32_t>(close) + 1;
    }
    ++pos;
    if (pos > len) return false;
  }
  const int32_t start = pos;
  while (pos <= len && pos - start < kMaxWordLength && cls(pos) != 0) ++pos;
  word.assign(line.data() + (start - 1), static_cast<std::size_t>(pos - start));
  return true;
}

}  // namespace tavix
