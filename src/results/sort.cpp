#include "results/sort.h"

#include <utility>
#include <vector>

namespace tavix {

namespace {

// Left parts of at most this many records go to insertion_sort.
constexpr int32_t kInsertionLimit = 20;

Order orderof(int32_t keya, int32_t keyb, const TWordNode& a, const TWordNode& b) {
  if (keya < keyb) return Order::kAfter;
  if (keya > keyb) return Order::kBefore;
  const int c = comparewords(a.wordview(), b.wordview());
  if (c > 0) return Order::kAfter;
  if (c < 0) return Order::kBefore;
  return Order::kEqual;
}

}  // namespace

int32_t noderange(const TWordNode& node, int32_t filecount, bool batch) {
  if (batch) return node.slot(1) > 0 ? 1 : 0;
  const int32_t last = filecount < kFileSlots ? filecount : kFileSlots;
  int32_t range = 0;
  for (int k = 1; k <= last; ++k) {
    if (node.slot(k) > 0) ++range;
  }
  return range;
}

Order comparefreq(const TWordNode& a, const TWordNode& b) { return orderof(a.freq, b.freq, a, b); }

Order comparerange(const TWordNode& a, const TWordNode& b, int32_t filecount, bool batch) {
  return orderof(noderange(a, filecount, batch), noderange(b, filecount, batch), a, b);
}

void insertion_sort(NodeStore& store, int32_t lo, int32_t hi, const SortOrder& order) {
  if (hi - lo < 1) return;
  TWordNode inserted;
  TWordNode work;
  for (int32_t p = hi - 1; p >= lo; --p) {
    readnode(store, p, inserted, "insertion_sort");
    int32_t k = p + 1;
    while (k <= hi) {
      readnode(store, k, work, "insertion sort");
      if (!order.after(inserted, work)) break;
      writenode(store, k - 1, work);
      ++k;
      writenode(store, k - 1, inserted);
    }
  }
}

void quicksort(NodeStore& store, int32_t lo, int32_t hi, const SortOrder& order) {
  // Right parts waiting while a left part is sorted, innermost last.
  std::vector<std::pair<int32_t, int32_t>> waiting;
  TWordNode pivot;
  TWordNode work;
  for (;;) {
    while (hi > lo) {
      if (order.control != nullptr) checkcancel(*order.control);
      readnode(store, lo, pivot, "quicksort");
      int32_t i = lo;  // the hole
      int32_t j = hi;
      while (j > i) {
        // Stops at the latest at the hole's left neighbour or the pivot's copy.
        readnode(store, j, work, "quicksort");
        while (order.after(work, pivot)) {
          --j;
          readnode(store, j, work, "quicksort");
        }
        writenode(store, i, work);
        readnode(store, i, work, "quicksort");
        while (j > i && !order.after(work, pivot)) {
          ++i;
          readnode(store, i, work, "quicksort");
        }
        writenode(store, j, work);
      }
      writenode(store, i, pivot);
      if (i - lo <= kInsertionLimit) {
        insertion_sort(store, lo, i - 1, order);
        lo = i + 1;
      } else {
        if (hi > i + 1) waiting.emplace_back(i + 1, hi);
        hi = i - 1;
      }
    }
    if (waiting.empty()) return;
    lo = waiting.back().first;
    hi = waiting.back().second;
    waiting.pop_back();
  }
}

void sortnodes(NodeStore& store, int32_t lo, int32_t hi, SortKey key, int32_t filecount,
               bool batch, const RunControl* control) {
  const SortOrder order{key, filecount, batch, control};
  quicksort(store, lo, hi, order);
}

}  // namespace tavix
