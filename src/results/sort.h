// Sorting the node store in place by frequency or range, ties by word.
#ifndef TAVIX_RESULTS_SORT_H_
#define TAVIX_RESULTS_SORT_H_

#include <cstdint>

#include "app/runstate.h"
#include "store/wordnode.h"

namespace tavix {

enum class Order { kBefore, kEqual, kAfter };
enum class SortKey { kFreq, kRange };

// The range of a node: slots 1..filecount (at most 64) above 0; in batch mode
// 1 when slot 1 is above 0.
[[nodiscard]] int32_t noderange(const TWordNode& node, int32_t filecount, bool batch);

[[nodiscard]] Order comparefreq(const TWordNode& a, const TWordNode& b);
[[nodiscard]] Order comparerange(const TWordNode& a, const TWordNode& b, int32_t filecount,
                                 bool batch);

// Sorts node numbers lo..hi in place (quicksort with insertion_sort for left
// parts of at most 20 records). batch: the BatchFiles box.
void sortnodes(RunState& rs, int32_t lo, int32_t hi, SortKey key, bool batch);

}  // namespace tavix

#endif  // TAVIX_RESULTS_SORT_H_
