// Sorting the node store in place by frequency or range, ties by word.
//
// The sort permutes the TWordNode records themselves, by node number, through
// readnode/writenode (memory pages and tree.dvp alike). Every transfer is
// counted by the store and printed in the statistics, so the exact sequence of
// reads and writes below is part of the results file. After a sort the left and
// right links no longer describe the trees: no tree walk or lookup may follow.
#ifndef TAVIX_RESULTS_SORT_H_
#define TAVIX_RESULTS_SORT_H_

#include <cstdint>
#include <climits>

#include "base/runcontrol.h"
#include "store/nodestore.h"
#include "store/wordnode.h"

namespace tavix {

// Result of a comparison: a goes before b, equal (same key, same word), or a
// goes after b. The sort only asks whether the result is kAfter.
enum class Order { kBefore, kEqual, kAfter };
enum class SortKey { kFreq, kRange };

// The range of a node: the number of slots 1..filecount (at most 64) of
// filefreq above 0; in batch mode 1 when slot 1 is above 0, else 0. The stored
// range field is never read.
[[nodiscard]] int32_t noderange(const TWordNode& node, int32_t filecount, bool batch);

// Descending by freq (a family node's freq is its headword's own count), ties
// ascending by word (comparewords).
[[nodiscard]] Order comparefreq(const TWordNode& a, const TWordNode& b);
// Descending by noderange(filecount, batch), ties ascending by word.
[[nodiscard]] Order comparerange(const TWordNode& a, const TWordNode& b, int32_t filecount,
                                 bool batch);

// The comparator in force for one sort, chosen once.
struct SortOrder {
  SortKey key = SortKey::kFreq;
  int32_t filecount = 0;
  bool batch = false;
  const RunControl* control = nullptr;  // checked for cancel at every partition; null: never

  // The key of a node: its freq, or its range.
  [[nodiscard]] int32_t keyof(const TWordNode& n) const {
    return key == SortKey::kRange ? noderange(n, filecount, batch) : n.freq;
  }
  // True when a goes after b.
  [[nodiscard]] bool after(const TWordNode& a, const TWordNode& b) const {
    return (key == SortKey::kRange ? comparerange(a, b, filecount, batch) : comparefreq(a, b)) ==
           Order::kAfter;
  }
};

// No limit to the record reads of a quicksort.
constexpr int64_t kNoReadBudget = INT64_MAX;

// The record reads a quicksort of count records may make before it finishes
// what is left with sortbykeys: 8 * count * log2(count), and at least a
// billion when the keys fit beside the records (count <= kMaxSortKeys: a few
// seconds of reads at most). Quicksorts of real texts read about
// 1.7 * count * log2(count) records; records already in key order make the
// quicksort read about count * count / 4, so every input of up to 60,000
// such records is still sorted by the quicksort alone, transfers included.
[[nodiscard]] int64_t sortbudget(int32_t count);

// Sorts node numbers lo..hi in place: quicksort(lo, hi) with the comparator
// for key (range taken over files 1..filecount; batch: the BatchFiles box),
// within sortbudget(hi - lo + 1) record reads.
// Requires 1 <= lo and hi <= nodecount (or hi < lo: nothing happens).
// With control, a sort asked to stop throws RunCancelled between two
// partitions, leaving the records permuted.
void sortnodes(NodeStore& store, int32_t lo, int32_t hi, SortKey key, int32_t filecount,
               bool batch, const RunControl* control = nullptr);

// Quicksort with the first record as pivot, a hole-moving partition, left
// parts of at most 20 records handed to insertion_sort and larger left parts
// partitioned again before the right part; right parts are partitioned down to
// single records. Reads name "quicksort". The partitions of left parts run in
// the order of the classic recursion, kept on a small heap stack, so no input
// can exhaust the call stack. Once the sort has read more than budget records
// (counted from its start), every part not yet sorted is sorted by
// sortbykeys instead, into the same order.
//
// The procedures compare copies of the records' keys kept beside them when a
// part has at most maxkeys records, and the records themselves otherwise: the
// machine's work differs, the order and the counted transfers do not.
constexpr int32_t kMaxSortKeys = 400000;
void quicksort(NodeStore& store, int32_t lo, int32_t hi, const SortOrder& order,
               int64_t budget = kNoReadBudget, int32_t maxkeys = kMaxSortKeys);

// Sorts node numbers lo..hi in place into the order of the comparator, in
// O(n log n): each record is read once for its key (reads named
// "quicksort"), the keys are sorted in memory (equal keys keep their node
// order), and the records are moved into place along the cycles of that
// permutation, a read and a write for each record that moves and one more
// read for each cycle. A part of more than maxkeys records is heap-
// sorted in place through the store instead, holding three records.
void sortbykeys(NodeStore& store, int32_t lo, int32_t hi, const SortOrder& order,
                int32_t maxkeys = kMaxSortKeys);

// Straight insertion growing a sorted tail from hi down to lo. The record being
// inserted is read as "insertion_sort", the records it is compared with as
// "insertion sort"; each step moves one record down and writes the inserted
// record at its current place.
void insertion_sort(NodeStore& store, int32_t lo, int32_t hi, const SortOrder& order);

}  // namespace tavix

#endif  // TAVIX_RESULTS_SORT_H_
