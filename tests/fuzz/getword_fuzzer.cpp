// The word cutter: the first byte chooses the Ignore '<>' box and whether
// the classes come from the next 32 bytes (8 classes a byte) or are the
// built-in ones; the rest is an upper-cased line.
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/textutil.h"
#include "scan/chartable.h"
#include "scan/wordscanner.h"

using namespace tavix;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const bool ignoreangle = (data[0] & 1) != 0;
  CharTable table = defaultchartable();
  std::size_t at = 1;
  if ((data[0] & 2) != 0 && size >= 33) {
    for (int c = 1; c < 256; ++c) {
      const int cls = (data[1 + c / 8] >> (c % 8)) & 1 ? ((c % 3) == 0 ? 1 : 2) : 0;
      table[static_cast<std::size_t>(c)] = static_cast<unsigned char>(c < 65 && cls == 2 ? 1 : cls);
    }
    at = 33;
  }
  const std::string line =
      uppercased(std::string_view(reinterpret_cast<const char*>(data) + at, size - at));
  std::string word;
  int32_t pos = 1;
  int32_t last = 0;
  while (getword(table, ignoreangle, line, pos, word)) {
    // Every word is new ground, 1 to 30 characters of classes other than 0,
    // starting with one of class 2.
    if (pos <= last || word.empty() || word.size() > 30) __builtin_trap();
    if (table[static_cast<unsigned char>(word[0])] != 2) __builtin_trap();
    for (const char c : word) {
      if (table[static_cast<unsigned char>(c)] == 0) __builtin_trap();
    }
    if (line.compare(static_cast<std::size_t>(pos) - 1 - word.size(), word.size(), word) != 0) {
      __builtin_trap();
    }
    last = pos;
  }
  return 0;
}
