// The results of a run as data, for a front end that shows them beside the
// results file: the figures of the profile table and every word and family
// of the texts with its counts.
#ifndef TAVIX_RESULTS_PROFILEDATA_H_
#define TAVIX_RESULTS_PROFILEDATA_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/runcounters.h"
#include "base/runsettings.h"
#include "store/nodestore.h"

namespace tavix {

// One row of the profile table.
struct ProfileRow {
  int64_t tokens = 0;    // running words
  int64_t types = 0;     // different words
  int64_t families = 0;  // families with a word in the texts (0 for the words in no list)
};

// A word of the texts, or a family of a base list found in them.
struct ProfileEntry {
  std::string word;               // the word or headword: upper case, Windows-1252
  int32_t list = 0;               // base list 1..64; kStopCode: left out by the stop list;
                                  // kOtherCode: in no list (words only)
  int32_t freq = 0;               // occurrences; of a family, of its headword alone (TYFREQ)
  int32_t famfreq = 0;            // of a family, of the headword and its members (FAFREQ);
                                  // of a word, freq
  int32_t range = 0;              // input files it occurs in
  std::vector<int32_t> filefreq;  // occurrences per count column F1, F2, ...
};

struct ProfileData {
  std::vector<ProfileRow> lists;  // lists[n - 1]: base list n, n = 1..numlists (at most 64)
  ProfileRow others;              // "not in the lists"
  ProfileRow total;               // "Total"
  int32_t columns = 0;  // count columns: the files of the run (at most 64); 1 in batch mode
  std::vector<ProfileEntry> types;     // every word counted, in word order (comparewords)
  std::vector<ProfileEntry> families;  // every family with famfreq > 0, in word order
};

// The profile rows and the count columns of a run whose report is written,
// as collectprofile gives them, without a word: all a summary of the profile
// table needs, in a few bytes whatever the number of words.
[[nodiscard]] ProfileData collectprofilerows(const RunCounters& counters,
                                             const RunSettings& settings, int32_t filecount);

// Collects the results of a run whose report is written: the profile rows
// from counters as the report left them (the figures of its profile table),
// and every word node (list code 1..66, freq > 0) and family node (code
// 100 * n, famfreq > 0; 6500 gives kStopCode) of the store, with its range
// and count columns as the list writers compute them.
// Reads the nodes with peeknode, so no transfer counter changes; the store
// may be sorted. Requires the node pages not yet released.
[[nodiscard]] ProfileData collectprofile(const NodeStore& store, const RunCounters& counters,
                                         const RunSettings& settings, int32_t filecount);

// The list code of word (upper case; the first 30 characters count) among
// data.types: 1..64, kStopCode or kOtherCode; 0 when the run did not count
// such a word.
[[nodiscard]] int32_t listofword(const ProfileData& data, std::string_view word);

}  // namespace tavix

#endif  // TAVIX_RESULTS_PROFILEDATA_H_
