/*
 * Loads a stop list from a text file into a sorted vector of upper-cased words, each kept once,
 * and looks words up in it by binary search. processstopwords then walks every stored node and
 * turns the matching ones of code kOtherCode into stop words, taking them out of the run's
 * counters. loadstoplist must run first, because the lookup relies on its sorted order.
 */
#include "scan/stoplist.h"

#include <algorithm>

#include "base/limits.h"
#include "base/textfile.h"
#include "base/textutil.h"

namespace tavix {

ReadAs loadstoplist(StopList& stoplist, const std::string& name, TextEncoding encoding,
                    const RunControl* control) {
  stoplist.words.clear();
  // Set before reading, so the list counts as held even when the reader throws.
  stoplist.loaded = true;
  std::vector<std::string> words;
  TextReader reader;
  reader.open(name, encoding, kMaxSettingsFileBytes, "a stop list");
  reader.setcontrol(control);
  std::string line;
  while (reader.readline(line)) {
    if (line.size() > kMaxWordLength) line.resize(kMaxWordLength);
    uppercase(line);
    words.push_back(line);
  }
  // Taken before close, while the reader still holds what it found.
  const ReadAs readas{reader.utf8(), reader.invalidline()};
  reader.close();
  // Sorting and then dropping neighbours keeps each text once: lines "the" and "THE" both become
  // "THE" and leave one entry, as binary_search needs.
  std::sort(words.begin(), words.end());
  words.erase(std::unique(words.begin(), words.end()), words.end());
  stoplist.words = std::move(words);
  return readas;
}

void discardstoplist(StopList& stoplist) {
  stoplist.words.clear();
  stoplist.loaded = false;
}

bool instoplist(const StopList& stoplist, std::string_view word) {
  // The lambda compares views, so the string_view word can be matched against the stored strings
  // without building a std::string.
  return std::binary_search(stoplist.words.begin(), stoplist.words.end(), word,
                            [](std::string_view a, std::string_view b) { return a < b; });
}

void processstopwords(NodeStore& store, RunCounters& counters, const StopList& stoplist) {
  TWordNode node;
  for (int32_t n = 1; n <= store.nodecount; ++n) {
    readnode(store, n, node, "process stop words");
    if (node.list != kOtherCode || !instoplist(stoplist, node.wordview())) continue;
    node.list = kStopCode;
    writenode(store, n, node);
    --counters.othertypes;
    // Removes each of the node's per-file counts from the token total, matching the one type taken
    // off othertypes.
    for (int k = 1; k <= kFileSlots; ++k) counters.totaltokens -= node.slot(k);
  }
}

}  // namespace tavix
