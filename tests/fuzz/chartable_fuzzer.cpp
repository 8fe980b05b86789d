// The tavix.txt loader, and the word cutter with the classes it gives.
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/filenames.h"
#include "fuzzsupport.h"
#include "scan/chartable.h"
#include "scan/wordscanner.h"

using namespace tavix;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  static const std::string folder = fuzzfolder();
  writebytes(folder + kCharTableName, data, size);
  const CharTable table = loadchartable(folder);
  // A code below 65 never starts a word.
  for (int c = 0; c < 65; ++c) {
    if (table[static_cast<std::size_t>(c)] >= 2) __builtin_trap();
  }
  std::string line(reinterpret_cast<const char*>(data), size);
  std::string word;
  int32_t pos = 1;
  while (getword(table, false, line, pos, word)) {
    if (word.empty() || word.size() > 30) __builtin_trap();
  }
  return 0;
}
