// The fixed sizes of the program: how long a word is, how many files and
// lists a run counts, and the list codes that are not list numbers.
#ifndef TAVIX_BASE_LIMITS_H_
#define TAVIX_BASE_LIMITS_H_

#include <cstdint>

namespace tavix {

constexpr int kMaxWordLength = 30;  // characters of a word; longer runs are cut
constexpr int kFileSlots = 64;      // input files counted one by one (slots 1..64)
constexpr int kMaxLists = 64;       // base lists 1..64
constexpr int32_t kStopCode = 65;   // list code of a stop-listed word
constexpr int32_t kOtherCode = 66;  // list code of a word in no base list
constexpr int kCodeSlots = 67;      // per-list counters by list code 0..66

// The largest stop list or character-class file read: more is no such file
// (a stop list of millions of words, or something endless given by mistake).
constexpr int64_t kMaxSettingsFileBytes = int64_t{64} << 20;

}  // namespace tavix

#endif  // TAVIX_BASE_LIMITS_H_
