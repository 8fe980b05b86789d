// The counters of a run: what the profile table, the summary lines and the
// tables of ranges print. 64-bit, so that no run of any length wraps them.
#ifndef TAVIX_BASE_RUNCOUNTERS_H_
#define TAVIX_BASE_RUNCOUNTERS_H_

#include <array>
#include <cstdint>

#include "base/limits.h"

namespace tavix {

using ListCounters = std::array<int64_t, kCodeSlots>;       // by list code 0..66
using RangeCounters = std::array<int64_t, kFileSlots + 1>;  // by range 1..64

// Every field starts at 0; initrun clears them all at the start of every run
// (in batch mode: of every file).
struct RunCounters {
  int64_t totaltokens = 0;        // words read; less the stop words when the report is written
  int64_t othertokens = 0;        // tokens of the words in no list (worked out by the report)
  int64_t othertypes = 0;         // types in no list: +1 per new word, -1 per word a list claims
  int64_t totaltypes = 0;         // types over every list and none (worked out by the report)
  int64_t totalfamilies = 0;      // families over every list (worked out by the report)
  int64_t uniquewords = 0;        // word nodes made by the scan
  ListCounters listtypes{};       // types the texts have of each list
  ListCounters listtokens{};      // tokens the texts have of each list
  ListCounters listfamilies{};    // families with occurrences of each list
  ListCounters listheadwords{};   // headwords of each list file
  ListCounters listmembers{};     // member words of each list file
  RangeCounters rangetypes{};     // type entries written, by range
  RangeCounters rangefamilies{};  // family entries written, by range
};

}  // namespace tavix

#endif  // TAVIX_BASE_RUNCOUNTERS_H_
