// The scan's index against the insertion on the records alone: the same
// words must leave the same records, byte for byte, the same roots, and the
// same counts of transfers and insert calls.
#include "store/wordindex.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "store/famtree.h"
#include "store/storefixture.h"
#include "store/wordtree.h"
#include "support/tempdir.h"

namespace tavix {
namespace {

struct IndexCase {
  const char* name;
  int32_t cachelimit;     // memory nodes; the rest go to tree.dvp
  bool index;             // counted through the index
  int32_t maxnodes;       // the index's most nodes
  uint32_t waitinglimit;  // its most waiting counts
  uint32_t recentwords;   // words it remembers
  int peekevery;          // read a record after every this many words (0: never)
  int64_t budget = -1;    // memory for tree.dvp records (-1: the default)
};

void PrintTo(const IndexCase& c, std::ostream* os) { *os << c.name; }

// What a run leaves: every record, the roots, the counters and, word by
// word, whether it was new, the grown flag and the insert calls.
struct Outcome {
  std::vector<std::string> records;  // node 1..nodecount, 316 bytes each
  Roots roots{};
  Transfers transfers{};
  std::string steps;
  bool indexgivenup = false;
};

// Zipf-like words over a small alphabet, so that they share prefixes and
// repeat, with a few longer than 30 characters; files 1..3, 64, 70 (no slot).
std::vector<std::pair<std::string, int32_t>> tokens() {
  std::mt19937 rng(7);
  std::vector<std::pair<std::string, int32_t>> out;
  const std::string letters = "ABCDEZ\xC9";
  const int32_t files[] = {1, 2, 3, 64, 70};
  for (int i = 0; i < 40000; ++i) {
    std::string w(1, "ABMZ\xC0"[rng() % 5]);
    const int len = rng() % 97 == 0 ? 33 : 1 + static_cast<int>(rng() % 3 + rng() % 3 + rng() % 2);
    while (static_cast<int>(w.size()) < len) w += letters[rng() % letters.size()];
    out.emplace_back(w, files[(i / 9000) % 5]);
  }
  return out;
}

Outcome run(const IndexCase& c) {
  TempDir dir;
  NodeStore store;
  storereset(store, c.budget);
  store.cachelimit = c.cachelimit;
  if (!c.index) {
    store.indexing = false;
  } else {
    store.index =
        std::make_unique<WordIndex>(c.cachelimit, c.maxnodes, c.waitinglimit, c.recentwords);
  }
  Outcome out;
  int count = 0;
  for (const auto& [word, file] : tokens()) {
    store.depth = 0;
    const bool isnew =
        addtowrdlist(store, rootfor(store.wordroot, word), word, store.wordgrown, file);
    out.steps += isnew ? 'N' : 'o';
    out.steps += store.wordgrown ? 'g' : '-';
    out.steps += std::to_string(store.depth);
    if (c.peekevery != 0 && ++count % c.peekevery == 0) {
      // A record read in the middle of the scan sees every change so far.
      const Transfers before = Transfers::of(store);
      TWordNode node;
      readnode(store, store.nodecount - count % 50, node, "test");
      out.steps += std::to_string(node.freq);
      store.cachereads = before.cachereads;
      store.diskreads = before.diskreads;
    }
  }
  out.indexgivenup = c.index && !store.index;
  out.roots = store.wordroot;
  out.transfers = Transfers::of(store);
  // Every record as the store's readers get it, and as tree.dvp holds it.
  releaseindex(store);
  TWordNode node;
  for (int32_t n = 1; n <= store.nodecount; ++n) {
    readnode(store, n, node, "test");
    out.records.emplace_back(reinterpret_cast<const char*>(&node), sizeof node);
  }
  flushdisknodes(store);
  const std::string file = dir.read("tree.dvp");
  for (int32_t n = c.cachelimit + 1; n <= store.nodecount; ++n) {
    const std::size_t at = static_cast<std::size_t>(n - c.cachelimit) * sizeof(TWordNode);
    EXPECT_EQ(file.substr(at, sizeof(TWordNode)), out.records[static_cast<std::size_t>(n - 1)])
        << "node " << n;
  }
  closetree(store);
  return out;
}

class IndexAgainstRecords : public ::testing::TestWithParam<IndexCase> {};

TEST_P(IndexAgainstRecords, LeavesTheSameRecordsAndCounts) {
  const IndexCase& c = GetParam();
  // The records alone, all in memory: the same whatever the index's budget.
  const Outcome plain = run({"plain", c.cachelimit, false, 0, 0, 0, c.peekevery});
  const Outcome indexed = run(c);
  EXPECT_EQ(indexed.indexgivenup,
            c.index && c.maxnodes < static_cast<int32_t>(plain.records.size()));
  EXPECT_EQ(indexed.transfers, plain.transfers);
  EXPECT_EQ(indexed.roots, plain.roots);
  ASSERT_EQ(indexed.steps, plain.steps);
  ASSERT_EQ(indexed.records.size(), plain.records.size());
  for (std::size_t i = 0; i < plain.records.size(); ++i) {
    ASSERT_EQ(indexed.records[i], plain.records[i]) << "node " << i + 1;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IndexAgainstRecords,
    ::testing::Values(IndexCase{"InMemory", kCacheLimit, true, WordIndex::kMaxNodes,
                                WordIndex::kAddPlaces, WordIndex::kRecentWords, 0},
                      IndexCase{"MostlyOnDisk", 700, true, WordIndex::kMaxNodes,
                                WordIndex::kAddPlaces, WordIndex::kRecentWords, 0},
                      // Few words remembered: they are often replaced.
                      IndexCase{"FlushesOftenAndReadsBetween", 700, true, WordIndex::kMaxNodes, 40,
                                64, 997},
                      IndexCase{"GivenUpWhenFull", 700, true, 2500, 40, 16, 0},
                      // Past a small budget tree.dvp is read and written all along: in
                      // blocks of 12 records, and of one record (the smallest budget).
                      IndexCase{"SmallBudget", 700, true, WordIndex::kMaxNodes,
                                WordIndex::kAddPlaces, WordIndex::kRecentWords, 997, 316 * 800},
                      IndexCase{"SmallestBudgetFlushingOften", 700, true, WordIndex::kMaxNodes,
                                40, 64, 997, 0},
                      IndexCase{"SmallestBudgetWithoutIndex", 700, false, 0, 0, 0, 997, 0}),
    [](const ::testing::TestParamInfo<IndexCase>& row) { return std::string(row.param.name); });

TEST(WordIndex, StartsOnlyOnAFreshStoreAndStopsWhenNodesAreMadeWithoutIt) {
  TempDir dir;
  NodeStore store;
  storereset(store);
  EXPECT_NE(indexfor(store), nullptr);
  store.depth = 0;
  (void)addtowrdlist(store, rootfor(store.wordroot, "WORD"), "WORD", store.wordgrown, 1);
  // A family node made beside it: the index no longer matches the store.
  TWordNode fam = store.blanknode;
  fam.setword("FAMILY");
  fam.list = 100;
  ASSERT_TRUE(addtofamlist(store, rootfor(store.famroot, "FAMILY"), fam, store.famgrown));
  EXPECT_EQ(indexfor(store), nullptr);
  EXPECT_FALSE(store.index);
  // Words are still counted, in the records.
  EXPECT_FALSE(addtowrdlist(store, rootfor(store.wordroot, "WORD"), "WORD", store.wordgrown, 1));
  EXPECT_EQ(lookupfreq(store, store.wordroot['W'], "WORD"), 2);
  // A reset makes a fresh store: the next word starts the index again.
  storereset(store);
  EXPECT_NE(indexfor(store), nullptr);
  closetree(store);
}

}  // namespace
}  // namespace tavix
