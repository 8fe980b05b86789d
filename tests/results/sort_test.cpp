#include "results/sort.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <algorithm>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "results/storefixture.h"

namespace tavix {
namespace {

// Nodes named by their position with the given frequencies.
std::vector<TWordNode> freqnodes(const std::vector<int32_t>& freqs) {
  std::vector<TWordNode> nodes;
  for (std::size_t i = 0; i < freqs.size(); ++i) {
    nodes.push_back(makenode("W" + std::to_string(1000 + i), freqs[i], kOtherCode));
  }
  return nodes;
}

std::vector<int32_t> storedfreqs(const NodeStore& store) {
  std::vector<int32_t> freqs;
  for (int32_t n = 1; n <= store.nodecount; ++n) freqs.push_back(peeknode(store, n).freq);
  return freqs;
}

TEST(CompareNodes, FrequencyThenWord) {
  struct Case {
    const char* a;
    int32_t fa;
    const char* b;
    int32_t fb;
    Order order;
  } cases[] = {
      {"ZOO", 5, "ANT", 4, Order::kBefore},  // higher frequency first, whatever the words
      {"ANT", 4, "ZOO", 5, Order::kAfter},
      {"ANT", 3, "BEE", 3, Order::kBefore},  // ties ascending by word
      {"BEE", 3, "ANT", 3, Order::kAfter},
      {"AN", 3, "ANT", 3, Order::kBefore},        // the shorter word first
      {"\xC9T\xC9", 3, "ZOO", 3, Order::kAfter},  // bytes compared unsigned
      {"ANT", 3, "ANT", 3, Order::kEqual},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(comparefreq(makenode(c.a, c.fa, 1), makenode(c.b, c.fb, 1)), c.order)
        << c.a << " " << c.b;
  }
}

TEST(CompareNodes, RangeFromTheSlotsOfTheFilesRead) {
  const TWordNode two = makenode("ZOO", 1, 1, {3, 0, 4});      // files 1 and 3
  const TWordNode one = makenode("ANT", 9, 1, {0, 7});         // file 2
  const TWordNode late = makenode("BEE", 1, 1, {0, 0, 0, 5});  // file 4 only
  EXPECT_EQ(noderange(two, 3, false), 2);
  EXPECT_EQ(noderange(late, 3, false), 0);  // slots past filecount are not read
  EXPECT_EQ(noderange(two, 3, true), 1);    // batch: slot 1 alone
  EXPECT_EQ(noderange(one, 3, true), 0);
  TWordNode all = makenode("ALL", 64, 1);
  for (int k = 1; k <= kFileSlots; ++k) all.slot(k) = 1;
  EXPECT_EQ(noderange(all, 200, false), 64);  // never past slot 64

  EXPECT_EQ(comparerange(two, one, 3, false), Order::kBefore);  // range 2 before 1
  EXPECT_EQ(comparerange(one, two, 3, false), Order::kAfter);
  EXPECT_EQ(comparerange(two, late, 3, true), Order::kBefore);   // batch: range 1 vs 0
  EXPECT_EQ(comparerange(one, late, 3, false), Order::kBefore);  // 1 vs 0
  EXPECT_EQ(comparerange(makenode("BEE", 1, 1, {1}), makenode("ANT", 9, 1, {2}), 3, false),
            Order::kAfter);  // equal range: by word, frequency plays no part
}

TEST(Sort, HandWorkedPartitionAndTransferCounts) {
  NodeStore store;
  loadnodes(store, freqnodes({3, 1, 4, 5, 2}));
  sortnodes(store, 1, 5, SortKey::kFreq, 0, false);
  EXPECT_EQ(storedfreqs(store), (std::vector<int32_t>{5, 4, 3, 2, 1}));
  // Partition of 1..5 around 3 (9 reads, 5 writes), insertion of 1..2 (2
  // reads), partition of 4..5 around 1 (4 reads, 3 writes).
  EXPECT_EQ(store.cachereads, 15);
  EXPECT_EQ(store.cachewrites, 8);
  for (int32_t n = 1; n <= 5; ++n) EXPECT_EQ(peeknode(store, n).nodenum, n);
}

TEST(Sort, InsertionSortStepsAndTransferCounts) {
  NodeStore store;
  loadnodes(store, freqnodes({1, 3, 2}));
  insertion_sort(store, 1, 3, SortOrder{SortKey::kFreq, 0, false});
  EXPECT_EQ(storedfreqs(store), (std::vector<int32_t>{3, 2, 1}));
  // p = 2: 2 reads; p = 1: 1 + 2 reads and two steps of 2 writes.
  EXPECT_EQ(store.cachereads, 5);
  EXPECT_EQ(store.cachewrites, 4);
}

// The smallest record first, the rest descending: every partition puts all
// records on the pivot's left, so the left part holds count - 1 records.
TEST(Sort, LeftPartOfTwentyGoesToInsertionSortTwentyOneIsPartitioned) {
  struct Case {
    int32_t count;
    int32_t reads;
    int32_t writes;
  } cases[] = {
      // Partition (23 reads, 3 writes), insertion of 20 (56 reads, 38 writes).
      {21, 79, 41},
      // Partition (24, 3), partition of 21 (23, 3), insertion of 20 (56, 38).
      {22, 103, 44},
  };
  for (const Case& c : cases) {
    NodeStore store;
    std::vector<int32_t> freqs{1};
    for (int32_t f = c.count; f >= 2; --f) freqs.push_back(f);
    loadnodes(store, freqnodes(freqs));
    sortnodes(store, 1, c.count, SortKey::kFreq, 0, false);
    std::vector<int32_t> expected = freqs;
    std::sort(expected.rbegin(), expected.rend());
    EXPECT_EQ(storedfreqs(store), expected) << c.count;
    EXPECT_EQ(store.cachereads, c.reads) << c.count;
    EXPECT_EQ(store.cachewrites, c.writes) << c.count;
  }
}

TEST(Sort, AlreadySortedInputKeepsItsOrder) {
  NodeStore store;
  std::vector<TWordNode> nodes;
  for (int32_t i = 0; i < 60; ++i) {
    nodes.push_back(makenode("W" + std::to_string(100 + i % 3), 40 - i / 3, kOtherCode));
  }
  loadnodes(store, nodes);
  const std::vector<std::string> before = storedwords(store);
  const std::vector<int32_t> freqs = storedfreqs(store);
  sortnodes(store, 1, store.nodecount, SortKey::kFreq, 0, false);
  EXPECT_EQ(storedwords(store), before);
  EXPECT_EQ(storedfreqs(store), freqs);
}

TEST(Sort, ACancelStopsTheSortBetweenPartitions) {
  NodeStore store;
  loadnodes(store, freqnodes({3, 1, 2, 5, 4}));
  RunControl control;
  EXPECT_NO_THROW(sortnodes(store, 1, store.nodecount, SortKey::kFreq, 0, false, &control));
  EXPECT_EQ(storedfreqs(store), (std::vector<int32_t>{5, 4, 3, 2, 1}));
  control.cancel = true;
  EXPECT_THROW(sortnodes(store, 1, store.nodecount, SortKey::kFreq, 0, false, &control),
               RunCancelled);
}

// Larger random inputs, both keys, against std::sort on the same keys.
TEST(Sort, RandomInputsMatchAModelOrder) {
  std::mt19937 rng(7);
  for (SortKey key : {SortKey::kFreq, SortKey::kRange}) {
    for (bool batch : {false, true}) {
      NodeStore store;
      std::vector<TWordNode> nodes;
      for (int i = 0; i < 700; ++i) {
        std::string word;
        for (int k = 0; k < 1 + static_cast<int>(rng() % 4); ++k) {
          word += static_cast<char>('A' + rng() % 5);
        }
        word += std::to_string(i);  // distinct words
        nodes.push_back(makenode(word, static_cast<int32_t>(rng() % 6), kOtherCode,
                                 {static_cast<int32_t>(rng() % 2), static_cast<int32_t>(rng() % 2),
                                  static_cast<int32_t>(rng() % 2), 1}));
      }
      loadnodes(store, nodes);
      sortnodes(store, 1, store.nodecount, key, 3, batch);

      auto keyof = [&](const TWordNode& n) {
        const int32_t k = key == SortKey::kRange ? noderange(n, 3, batch) : n.freq;
        return std::make_tuple(-k, std::string(n.wordview()));
      };
      std::vector<TWordNode> model = nodes;
      std::sort(model.begin(), model.end(),
                [&](const TWordNode& a, const TWordNode& b) { return keyof(a) < keyof(b); });
      std::vector<std::string> expected;
      for (const TWordNode& n : model) expected.emplace_back(n.wordview());
      EXPECT_EQ(storedwords(store), expected);
    }
  }
}

// Every left part of this input is one record shorter than its range, the
// pattern that nests left parts as deep as the input is long. The sort must
// not need a call stack that grows with it.
TEST(Sort, DeeplyNestedLeftPartsRunInASmallStack) {
  struct Job {
    NodeStore* store;
  };
  NodeStore store;
  std::vector<int32_t> freqs{1};
  for (int32_t f = 2500; f >= 2; --f) freqs.push_back(f);
  loadnodes(store, freqnodes(freqs));

  Job job{&store};
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstacksize(&attr, 256 * 1024);
  pthread_t thread;
  ASSERT_EQ(pthread_create(
                &thread, &attr,
                [](void* arg) -> void* {
                  NodeStore& r = *static_cast<Job*>(arg)->store;
                  sortnodes(r, 1, r.nodecount, SortKey::kFreq, 0, false);
                  return nullptr;
                },
                &job),
            0);
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attr);

  std::vector<int32_t> expected = freqs;
  std::sort(expected.rbegin(), expected.rend());
  EXPECT_EQ(storedfreqs(store), expected);
}

// Random records, some of them tied (a word node and a family node of one
// word and key), and a run already in key order.
std::vector<TWordNode> mixednodes(std::mt19937& rng) {
  std::vector<TWordNode> nodes;
  for (int i = 0; i < 400; ++i) {
    std::string word(1, static_cast<char>('A' + rng() % 26));
    for (int k = 0; k < static_cast<int>(rng() % 12); ++k) word += static_cast<char>('A' + rng() % 3);
    const auto freq = static_cast<int32_t>(rng() % 5);
    nodes.push_back(makenode(word + std::to_string(i), freq, kOtherCode,
                             {freq, static_cast<int32_t>(rng() % 2), 1}));
    if (i % 50 == 0) nodes.push_back(makenode(word + std::to_string(i), freq, 100, {freq, 1}));
  }
  for (int i = 0; i < 300; ++i) nodes.push_back(makenode("Z" + std::to_string(1000 + i), 0, 1));
  return nodes;
}

std::vector<std::string> storedrecords(const NodeStore& store) {
  std::vector<std::string> records;
  for (int32_t n = 1; n <= store.nodecount; ++n) {
    const TWordNode node = peeknode(store, n);
    records.emplace_back(reinterpret_cast<const char*>(&node), sizeof node);
  }
  return records;
}

// Sorting by the records' keys kept aside and by the records themselves is
// the same sort: the same records in the end, the same transfers.
TEST(Sort, KeysAndRecordsSortAlike) {
  std::mt19937 rng(5);
  for (SortKey key : {SortKey::kFreq, SortKey::kRange}) {
    const SortOrder order{key, 3, false};
    const std::vector<TWordNode> nodes = mixednodes(rng);
    NodeStore bykeys;
    NodeStore byrecords;
    loadnodes(bykeys, nodes);
    loadnodes(byrecords, nodes);
    quicksort(bykeys, 1, bykeys.nodecount, order);
    quicksort(byrecords, 1, byrecords.nodecount, order, kNoReadBudget, 0);
    EXPECT_EQ(storedrecords(bykeys), storedrecords(byrecords));
    EXPECT_EQ(bykeys.cachereads, byrecords.cachereads);
    EXPECT_EQ(bykeys.cachewrites, byrecords.cachewrites);
    // The budget is the reads a sort needs: within it nothing changes.
    NodeStore budgeted;
    loadnodes(budgeted, nodes);
    quicksort(budgeted, 1, budgeted.nodecount, order, bykeys.cachereads);
    EXPECT_EQ(storedrecords(budgeted), storedrecords(bykeys));
    EXPECT_EQ(budgeted.cachewrites, bykeys.cachewrites);
  }
}

// Past its budget of reads the quicksort finishes every part still unsorted
// by keys (or, for parts past maxkeys, by a heapsort), in the same order.
TEST(Sort, PastTheBudgetThePartsLeftAreSortedInTheSameOrder) {
  std::mt19937 rng(9);
  std::vector<TWordNode> nodes = mixednodes(rng);
  // Records in key order: a quicksort of the first record as pivot reads n * n / 2.
  std::vector<TWordNode> sorted;
  for (int i = 0; i < 2000; ++i) sorted.push_back(makenode("W" + std::to_string(10000 + i), 1, 1));
  for (SortKey key : {SortKey::kFreq, SortKey::kRange}) {
    const SortOrder order{key, 3, false};
    for (const auto& input : {nodes, sorted}) {
      NodeStore whole;
      loadnodes(whole, input);
      quicksort(whole, 1, whole.nodecount, order);
      for (int32_t maxkeys : {kMaxSortKeys, 100}) {
        SCOPED_TRACE(testing::Message() << "maxkeys " << maxkeys << ", " << input.size());
        NodeStore cut;
        loadnodes(cut, input);
        quicksort(cut, 1, cut.nodecount, order, 3000, maxkeys);
        EXPECT_EQ(storedwords(cut), storedwords(whole));
      }
    }
  }
  NodeStore store;
  loadnodes(store, sorted);
  quicksort(store, 1, store.nodecount, SortOrder{}, 3000);
  // One partition past the budget, then each record read once for its key;
  // none moves.
  EXPECT_LT(store.cachereads, 3000 + 2 * 2000 + 2000);
  EXPECT_EQ(store.cachewrites, 3 * 2);
}

TEST(Sort, ByKeysReadsEveryRecordOnceAndMovesAlongCycles) {
  NodeStore store;
  loadnodes(store, freqnodes({1, 3, 2, 4}));
  sortbykeys(store, 1, 4, SortOrder{});
  EXPECT_EQ(storedfreqs(store), (std::vector<int32_t>{4, 3, 2, 1}));
  // Four reads for the keys; one cycle (1 <- 4 <- 1): one record held, one
  // read and written, the held one written.
  EXPECT_EQ(store.cachereads, 6);
  EXPECT_EQ(store.cachewrites, 2);
  for (int32_t n = 1; n <= 4; ++n) EXPECT_EQ(peeknode(store, n).nodenum, n);
}

}  // namespace
}  // namespace tavix
