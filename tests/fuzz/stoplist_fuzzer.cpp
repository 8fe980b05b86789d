// The stop-list loader, and lookups in what it loaded.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzzsupport.h"
#include "scan/stoplist.h"

using namespace tavix;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  // Static, so the folder is made once per process and each input only rewrites stop.txt in it.
  static const std::string folder = fuzzfolder();
  const std::string name = folder + "stop.txt";
  writebytes(name, data, size);
  StopList stoplist;
  loadstoplist(stoplist, name);
  // Whatever the bytes, the loaded words must come out in ascending order.
  if (!std::is_sorted(stoplist.words.begin(), stoplist.words.end())) __builtin_trap();
  for (const std::string& w : stoplist.words) {
    // Each loaded word must be at most 30 characters long and found again by instoplist.
    if (w.size() > 30 || !instoplist(stoplist, w)) __builtin_trap();
  }
  return 0;
}
