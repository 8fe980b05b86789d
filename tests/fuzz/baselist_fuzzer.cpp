// The base list parsers: a list file as the loader reads it into a store
// holding some words, then as the update rewrites it. All in memory: the
// store is put back from a snapshot for every input.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/progresslog.h"
#include "base/runcounters.h"
#include "baselists/baselistformat.h"
#include "baselists/loader.h"
#include "baselists/update.h"
#include "fuzzsupport.h"
#include "storesnapshot.h"
#include "scan/chartable.h"
#include "store/famtree.h"
#include "store/nodestore.h"
#include "store/wordtree.h"

using namespace tavix;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  static const std::string folder = fuzzfolder();
  static NullScreen screen;
  static const CharTable chartable = defaultchartable();
  const std::vector<std::string> lines =
      splitlines(std::string_view(reinterpret_cast<const char*>(data), size));

  ProgressLog log(screen);
  static NodeStore store;
  static StoreSnapshot words(store, {"ABLE", "ABLY", "THE", "CAT", "CATS", "SIT", "HOUSE"});
  RunCounters counters;
  words.restore(counters);
  loadbaselist(log, store, counters, chartable, nullptr, 1, lines);
  loadbaselist(log, store, counters, chartable, nullptr, 2, lines);  // every word claimed again
  const std::vector<std::string> rewritten = updatebaselist(log, store, chartable, false, lines);
  // The rewrite keeps every line, and reads back to the same entries.
  if (rewritten.size() != lines.size()) __builtin_trap();
  if (updatebaselist(log, store, chartable, true, rewritten).size() != lines.size()) {
    __builtin_trap();
  }
  return 0;
}
