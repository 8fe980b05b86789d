#include "results/sort.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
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

namespace {

// Where the sorting procedures hold a record apart from the store.
enum Held { kPivot, kInserted, kHeldCount };

// The sorting procedures reach the records through an access: a read of a
// node (counted, and kept as "seen"), a comparison of the seen record with
// a held one, and writes of the seen record or a held one (counted).
// RecordAccess works on the records themselves. KeyAccess works on a copy
// of every record's sort key kept beside them, and moves a record only when
// it is written; it counts the same reads and writes, so the two differ in
// the machine's work alone.

class RecordAccess final {
 public:
  RecordAccess(NodeStore& store, const SortOrder& order) : store_(store), order_(order) {}

  void read(int32_t n, const char* whereami) { seen_ = &viewnode(store_, n, spare_, whereami); }
  void hold(int32_t n, const char* whereami, Held h) { readnode(store_, n, held_[h], whereami); }
  [[nodiscard]] bool seenafter(Held h) const { return order_.after(*seen_, held_[h]); }
  [[nodiscard]] bool heldafterseen(Held h) const { return order_.after(held_[h], *seen_); }
  // A view may show what the write changes: the record is copied first.
  void writeseen(int32_t to) {
    work_ = *seen_;
    writenode(store_, to, work_);
  }
  void writeheld(int32_t to, Held h) { writenode(store_, to, held_[h]); }

 private:
  NodeStore& store_;
  const SortOrder& order_;
  const TWordNode* seen_ = nullptr;
  TWordNode spare_;
  TWordNode work_;
  TWordNode held_[kHeldCount];
};

}  // namespace

// The sort key of every record of a part: the key, and the word (its first
// eight bytes as a number, the whole in words_).
class KeyAccess final {
 public:
  struct Key {
    int32_t key;    // freq or range
    uint32_t word;  // offset in words_ << 5 | length
    uint64_t head;  // the first eight bytes of the word, big-endian, zero-padded
  };

  KeyAccess(NodeStore& store, const SortOrder& order) : store_(store), order_(order) {}

  // Takes the keys of the records lo..hi, without counting; false when there
  // are more than maxkeys.
  bool take(int32_t lo, int32_t hi, int32_t maxkeys) {
    if (hi - lo + 1 > maxkeys) return false;
    lo_ = lo;
    keys_.clear();
    keys_.reserve(static_cast<std::size_t>(hi - lo + 1));
    words_.clear();
    TWordNode spare;
    for (int32_t n = lo; n <= hi; ++n) {
      const TWordNode& record = lookatnode(store_, n, spare, "quicksort");
      const std::string_view word = record.wordview();
      uint8_t head[8] = {};
      std::memcpy(head, word.data(), word.size() < 8 ? word.size() : 8);
      uint64_t h;
      std::memcpy(&h, head, sizeof h);
      keys_.push_back({order_.keyof(record),
                       static_cast<uint32_t>(words_.size()) << 5 | static_cast<uint32_t>(word.size()),
                       __builtin_bswap64(h)});
      words_ += word;
    }
    return true;
  }

  void read(int32_t n, const char*) {
    count(n);
    seen_ = n;
  }
  void hold(int32_t n, const char* whereami, Held h) {
    count(n);
    heldkey_[h] = key(n);
    TWordNode spare;
    held_[h] = lookatnode(store_, n, spare, whereami);
  }
  [[nodiscard]] bool seenafter(Held h) const { return after(key(seen_), heldkey_[h]); }
  [[nodiscard]] bool heldafterseen(Held h) const { return after(heldkey_[h], key(seen_)); }
  void writeseen(int32_t to) {
    TWordNode spare;
    work_ = lookatnode(store_, seen_, spare, "quicksort");
    writenode(store_, to, work_);
    key(to) = key(seen_);
  }
  void writeheld(int32_t to, Held h) {
    writenode(store_, to, held_[h]);
    key(to) = heldkey_[h];
  }

  Key& key(int32_t n) { return keys_[static_cast<std::size_t>(n - lo_)]; }
  const Key& key(int32_t n) const { return keys_[static_cast<std::size_t>(n - lo_)]; }
  // The comparison of the sort, on keys: a goes after b.
  [[nodiscard]] bool after(const Key& a, const Key& b) const {
    if (a.key != b.key) return a.key < b.key;
    if (a.head != b.head) return a.head > b.head;
    return comparewords(word(a), word(b)) > 0;
  }

 private:
  std::string_view word(const Key& k) const {
    return std::string_view(words_).substr(k.word >> 5, k.word & 31u);
  }
  // One read of node n, counted as readnode counts it.
  void count(int32_t n) {
    if (n > store_.cachelimit) {
      ++store_.diskreads;
    } else {
      ++store_.cachereads;
    }
  }

  NodeStore& store_;
  const SortOrder& order_;
  int32_t lo_ = 0;
  std::vector<Key> keys_;  // of nodes lo_ and on
  std::string words_;
  int32_t seen_ = 0;
  Key heldkey_[kHeldCount] = {};
  TWordNode held_[kHeldCount];
  TWordNode work_;
};

namespace {

template <typename Access>
void insertionwith(Access& a, int32_t lo, int32_t hi) {
  if (hi - lo < 1) return;
  for (int32_t p = hi - 1; p >= lo; --p) {
    a.hold(p, "insertion_sort", kInserted);
    int32_t k = p + 1;
    while (k <= hi) {
      a.read(k, "insertion sort");
      if (!a.heldafterseen(kInserted)) break;
      a.writeseen(k - 1);
      ++k;
      a.writeheld(k - 1, kInserted);
    }
  }
}

// The record reads made since start.
int64_t readssince(const NodeStore& store, int64_t start) {
  return store.cachereads + store.diskreads - start;
}

void sortbykeyswith(NodeStore& store, int32_t lo, int32_t hi, const SortOrder& order,
                    KeyAccess* keys, int32_t maxkeys);

template <typename Access>
void quicksortwith(Access& a, NodeStore& store, int32_t lo, int32_t hi, int64_t budget,
                   const SortOrder& order, KeyAccess* keys, int32_t maxkeys) {
  // Right parts waiting while a left part is sorted, innermost last.
  std::vector<std::pair<int32_t, int32_t>> waiting;
  const int64_t start = store.cachereads + store.diskreads;
  for (;;) {
    while (hi > lo) {
      if (order.control != nullptr) checkcancel(*order.control);
      if (readssince(store, start) > budget) {
        sortbykeyswith(store, lo, hi, order, keys, maxkeys);
        break;
      }
      a.hold(lo, "quicksort", kPivot);
      int32_t i = lo;  // the hole
      int32_t j = hi;
      while (j > i) {
        // Stops at the latest at the hole's left neighbour or the pivot's copy.
        a.read(j, "quicksort");
        while (a.seenafter(kPivot)) {
          --j;
          a.read(j, "quicksort");
        }
        a.writeseen(i);
        a.read(i, "quicksort");
        while (j > i && !a.seenafter(kPivot)) {
          ++i;
          a.read(i, "quicksort");
        }
        a.writeseen(j);
      }
      a.writeheld(i, kPivot);
      if (i - lo <= kInsertionLimit) {
        insertionwith(a, lo, i - 1);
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

// Heapsort of lo..hi through the store: the record that goes last at the
// top of the heap.
void heapsort(NodeStore& store, int32_t lo, int32_t hi, const SortOrder& order) {
  const char* const whereami = "quicksort";
  const int32_t count = hi - lo + 1;
  TWordNode moving;
  TWordNode child;
  TWordNode other;
  // Sinks the record at heap place top into the heap of the first size places.
  auto sink = [&](int32_t top, int32_t size) {
    readnode(store, lo + top, moving, whereami);
    for (int32_t c; (c = 2 * top + 1) < size; top = c) {
      readnode(store, lo + c, child, whereami);
      if (c + 1 < size) {
        readnode(store, lo + c + 1, other, whereami);
        if (order.after(other, child)) {
          ++c;
          child = other;
        }
      }
      if (!order.after(child, moving)) break;
      writenode(store, lo + top, child);
    }
    writenode(store, lo + top, moving);
  };
  for (int32_t top = count / 2 - 1; top >= 0; --top) sink(top, count);
  for (int32_t last = count - 1; last > 0; --last) {
    if (order.control != nullptr && last % 4096 == 0) checkcancel(*order.control);
    readnode(store, lo, other, whereami);
    readnode(store, lo + last, moving, whereami);
    writenode(store, lo + last, other);
    writenode(store, lo, moving);
    sink(0, last);
  }
}

}  // namespace

void insertion_sort(NodeStore& store, int32_t lo, int32_t hi, const SortOrder& order) {
  store.wordorder = {};  // records move
  RecordAccess a(store, order);
  insertionwith(a, lo, hi);
}

void quicksort(NodeStore& store, int32_t lo, int32_t hi, const SortOrder& order, int64_t budget,
               int32_t maxkeys) {
  store.wordorder = {};  // records move
  // The keys beside the records when they fit; the records alone otherwise.
  KeyAccess keys(store, order);
  if (hi > lo && keys.take(lo, hi, maxkeys)) {
    quicksortwith(keys, store, lo, hi, budget, order, &keys, maxkeys);
  } else {
    RecordAccess records(store, order);
    quicksortwith(records, store, lo, hi, budget, order, nullptr, maxkeys);
  }
}

int64_t sortbudget(int32_t count) {
  const double n = count > 1 ? count : 1;
  const double budget = 8.0 * n * std::log2(n);
  const double floor = count <= kMaxSortKeys ? 1e9 : 1e7;
  return static_cast<int64_t>(budget > floor ? budget : floor);
}

void sortnodes(NodeStore& store, int32_t lo, int32_t hi, SortKey key, int32_t filecount,
               bool batch, const RunControl* control) {
  const SortOrder order{key, filecount, batch, control};
  quicksort(store, lo, hi, order, sortbudget(hi - lo + 1));
}

namespace {

// sortbykeys, with the keys of a part that takes in lo..hi when given.
void sortbykeyswith(NodeStore& store, int32_t lo, int32_t hi, const SortOrder& order,
                    KeyAccess* keys, int32_t maxkeys) {
  const char* const whereami = "quicksort";
  if (hi <= lo) return;
  const int32_t count = hi - lo + 1;
  if (count > maxkeys) {
    heapsort(store, lo, hi, order);
    return;
  }
  // Every record read once for its key.
  KeyAccess own(store, order);
  if (keys == nullptr) {
    (void)own.take(lo, hi, maxkeys);
    keys = &own;
  }
  std::vector<int32_t> from;  // place lo + i takes the record of node from[i]
  from.reserve(static_cast<std::size_t>(count));
  for (int32_t n = lo; n <= hi; ++n) {
    if (n > store.cachelimit) {
      ++store.diskreads;
    } else {
      ++store.cachereads;
    }
    from.push_back(n);
  }
  std::stable_sort(from.begin(), from.end(), [keys](int32_t a, int32_t b) {
    return keys->after(keys->key(b), keys->key(a));
  });
  // Along each cycle of the permutation: the first record held, every other
  // one read and written one place on.
  std::vector<bool> placed(static_cast<std::size_t>(count), false);
  TWordNode held;
  TWordNode record;
  for (int32_t i = 0; i < count; ++i) {
    if (placed[static_cast<std::size_t>(i)] || from[static_cast<std::size_t>(i)] == lo + i) continue;
    readnode(store, lo + i, held, whereami);
    const KeyAccess::Key heldkey = keys->key(lo + i);
    int32_t at = i;
    for (;;) {
      placed[static_cast<std::size_t>(at)] = true;
      const int32_t source = from[static_cast<std::size_t>(at)] - lo;
      if (source == i) {
        writenode(store, lo + at, held);
        keys->key(lo + at) = heldkey;
        break;
      }
      readnode(store, lo + source, record, whereami);
      writenode(store, lo + at, record);
      keys->key(lo + at) = keys->key(lo + source);
      at = source;
    }
  }
}

}  // namespace

void sortbykeys(NodeStore& store, int32_t lo, int32_t hi, const SortOrder& order,
                int32_t maxkeys) {
  store.wordorder = {};  // records move
  sortbykeyswith(store, lo, hi, order, nullptr, maxkeys);
}

}  // namespace tavix
