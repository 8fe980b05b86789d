/*
 * Tests the family tree kept under famroot, and the lookups over both the word and the family
 * trees, using the StoreTest helpers addword, addfamily, setlist and peek. Family nodes take their
 * numbers from the same count as word nodes. A new family word costs the same cache reads and
 * writes as a new word in the word tree, and a duplicate headword is refused without changing any
 * node. A broken link or a cycle of links ends in a fatal message naming the calling routine, the
 * link and the depth.
 */
#include "store/famtree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "store/storefixture.h"
#include "store/wordindex.h"

namespace tavix {
namespace {

using FamilyTree = StoreTest;

TEST_F(FamilyTree, NewFamilyNodeIsACopyWithItsOwnNumberAndLinks) {
  addword("ZEBRA");  // node 1: the family takes the next number
  TWordNode fam = store.blanknode;
  fam.setword("ZEAL");
  // Number, balance and links are set to values the insertion must replace; every other field must
  // be kept.
  fam.nodenum = 99;
  fam.bal = 1;
  fam.left = 7;
  fam.right = 8;
  fam.freq = 0;
  fam.famfreq = 5;
  fam.list = 300;
  fam.slot(1) = 2;
  fam.slot(64) = 3;
  // depth is reset so the insertion's own depth can be seen.
  store.depth = 0;
  EXPECT_TRUE(addtofamlist(store, store.famroot['Z'], fam, store.famgrown));

  // The family root for 'Z' is the new node 2, while the word root stays node 1.
  EXPECT_EQ(store.famroot['Z'], 2);
  EXPECT_EQ(store.wordroot['Z'], 1);
  EXPECT_EQ(store.nodecount, 2);
  EXPECT_EQ(newwords, 1);
  EXPECT_TRUE(store.famgrown);
  TWordNode expected = fam;
  expected.nodenum = 2;
  expected.bal = 0;
  expected.left = expected.right = -1;
  const TWordNode stored = peek(2);
  // The whole record is compared byte for byte, so every field but number, balance and links
  // matches fam.
  EXPECT_EQ(std::memcmp(&stored, &expected, sizeof stored), 0);
}

// Runs once for each row of insertcosts that inserts a new word.
class FamilyInsertCosts : public StoreTest, public ::testing::WithParamInterface<InsertCost> {};

TEST_P(FamilyInsertCosts, SameTransfersAsTheWordTree) {
  const InsertCost& c = GetParam();
  for (std::string_view w : c.before) EXPECT_TRUE(addfamily(w));
  // A snapshot of the cache counters before the insertion, so only its own transfers are measured.
  const Transfers before = Transfers::of(store);
  const int32_t nodes = store.nodecount;
  EXPECT_TRUE(addfamily(c.word));
  EXPECT_EQ(store.cachereads - before.cachereads, c.reads);
  EXPECT_EQ(store.cachewrites - before.cachewrites, c.writes);
  EXPECT_EQ(store.depth, c.depth);
  EXPECT_EQ(store.nodecount, nodes + 1);
}

// The rows that insert a new word (an equal headword is the duplicate case).
std::vector<InsertCost> newwordcosts() {
  std::vector<InsertCost> rows;
  for (const InsertCost& c : insertcosts()) {
    // Rows whose word is already in before are dropped, since addfamily refuses a duplicate.
    if (std::find(c.before.begin(), c.before.end(), c.word) == c.before.end()) rows.push_back(c);
  }
  return rows;
}

INSTANTIATE_TEST_SUITE_P(Table, FamilyInsertCosts, ::testing::ValuesIn(newwordcosts()),
                         [](const ::testing::TestParamInfo<InsertCost>& row) {
                           // Each instance is named after its row.
                           return std::string(row.param.name);
                         });

TEST_F(FamilyTree, DuplicateHeadwordIsRefusedAndNotStored) {
  // The resulting tree is AB over AA and AC, with AD under AC.
  for (std::string_view w : {"AB", "AA", "AC", "AD"}) EXPECT_TRUE(addfamily(w, 100, 4));
  std::vector<TWordNode> nodes;
  for (int32_t n = 1; n <= store.nodecount; ++n) nodes.push_back(peek(n));
  const int32_t root = store.famroot['A'];
  const Transfers before = Transfers::of(store);
  // Set beforehand so the test can show that a refusal clears it.
  store.famgrown = true;

  EXPECT_FALSE(addfamily("AC", 200, 9));

  EXPECT_FALSE(store.famgrown);
  EXPECT_EQ(store.nodecount, 4);
  EXPECT_EQ(store.famroot['A'], root);
  for (int32_t n = 1; n <= store.nodecount; ++n) {
    const TWordNode now = peek(n);
    EXPECT_EQ(std::memcmp(&now, &nodes[static_cast<std::size_t>(n - 1)], sizeof now), 0) << n;
  }
  // "AC" sits at level 2: both nodes of the path are read, and only the
  // parent is written back on the way up.
  EXPECT_EQ(store.cachereads - before.cachereads, 2);
  EXPECT_EQ(store.cachewrites - before.cachewrites, 1);
}

TEST_F(FamilyTree, LookupsFindWordsAndFamilies) {
  const std::string q30(30, 'Q');
  for (std::string_view w : {"AB", "ABC", "AB", "AD", "QQ"}) addword(w);
  addword(q30);
  setlist("ABC", 2);
  setlist("AD", 65);
  setlist(q30, 3);
  EXPECT_TRUE(addfamily("AB", 200, 7));
  EXPECT_TRUE(addfamily("Q", 300, 4));
  // AB is added twice, so the six addword calls make five word nodes; the two families bring the
  // count to seven.
  const int32_t wordnodes = 5;

  struct Case {
    std::string word;
    int32_t node;  // -1: not in the word tree
    bool found;
    int32_t freq, list, famfreq;
  };
  const Case cases[] = {
      {"AB", 1, false, 2, 66, 7}, {"ABC", 2, true, 1, 2, 0},
      {"AD", 3, true, 1, 65, 0},  {q30 + "QQQQQ", 5, true, 1, 3, 0},
      {q30, 5, true, 1, 3, 0},    {"AC", -1, false, 0, 0, 0},
      {"A", -1, false, 0, 0, 0},  {"Q", -1, false, 0, 0, 4},
      {"X", -1, false, 0, 0, 0},  // empty trees
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    const Transfers before = Transfers::of(store);
    TWordNode out = makeblanknode();
    out.nodenum = 555;
    out.freq = 444;
    // Set to the opposite of the expected value, so the check proves checklist wrote it.
    bool found = !c.found;
    checklist(store, rootfor(store.wordroot, c.word), c.word, found, out);
    EXPECT_EQ(found, c.found);
    EXPECT_EQ(out.nodenum, c.node);
    if (c.node == -1) {
      EXPECT_EQ(out.freq, 444);  // untouched
    } else {
      const TWordNode node = peek(c.node);
      EXPECT_EQ(std::memcmp(&out, &node, sizeof out), 0);
    }
    EXPECT_EQ(lookupfreq(store, rootfor(store.wordroot, c.word), c.word), c.freq);
    EXPECT_EQ(lookuplist(store, rootfor(store.wordroot, c.word), c.word), c.list);
    EXPECT_EQ(lookupfamfreq(store, rootfor(store.famroot, c.word), c.word), c.famfreq);
    // No lookup writes anything back.
    EXPECT_EQ(store.cachewrites, before.cachewrites);
    EXPECT_EQ(store.nodecount, wordnodes + 2);
  }
}

TEST_F(FamilyTree, LookupsReadOneNodePerLevel) {
  for (std::string_view w : {"AA", "AB", "AC", "AD"}) addword(w);  // AB(AA, AC(., AD))
  struct Case {
    std::string_view word;
    int32_t reads;
  };
  // Reads equal the levels visited: AB is the root, AA is one level down, AD two; AE ends at AD
  // after three reads, and "A" ends at AA.
  const Case cases[] = {{"AB", 1}, {"AA", 2}, {"AD", 3}, {"AE", 3}, {"A", 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    int64_t before = store.cachereads;
    bool found;
    TWordNode out;
    checklist(store, store.wordroot['A'], c.word, found, out);
    EXPECT_EQ(store.cachereads - before, c.reads);
    before = store.cachereads;
    (void)lookupfreq(store, store.wordroot['A'], c.word);
    (void)lookuplist(store, store.wordroot['A'], c.word);
    // lookupfreq and lookuplist each read as many nodes as checklist.
    EXPECT_EQ(store.cachereads - before, 2 * c.reads);
  }
}

TEST_F(FamilyTree, BrokenLinkIsFatalUnderTheCallersName) {
  addword("MA");
  addword("MB");
  TWordNode root = peek(1);
  // A negative link is one no node can have.
  root.right = -5;
  writenode(store, 1, root);
  bool found;
  TWordNode out;
  EXPECT_EQ(fatalmessage([&] { checklist(store, 1, "MB", found, out); }),
            "whereami: checklistlist_ptr: -5depth: 2");
  EXPECT_EQ(fatalmessage([&] { (void)lookupfamfreq(store, 1, "MB"); }),
            "whereami: checklistlist_ptr: -5depth: 2");
  EXPECT_TRUE(addfamily("MC"));
  TWordNode fam = peek(3);
  // A link past any stored node, printed as 6000 in the message.
  fam.left = kPageNodes * 2;
  writenode(store, 3, fam);
  EXPECT_EQ(fatalmessage([&] { (void)addfamily("MAA"); }),
            "whereami: addtofamlistlist_ptr: 6000depth: 2");
}

TEST_F(FamilyTree, ACycleOfLinksIsFatalNotEndless) {
  addword("MA");
  addword("MB");
  addword("MC");  // MB over MA and MC
  // Without the scan's index the insertion walks the records too.
  releaseindex(store);
  TWordNode mc = peek(3);
  // MC now points back up to its parent MB, making a cycle.
  mc.left = 2;  // back up to MB
  writenode(store, 3, mc);
  EXPECT_EQ(fatalmessage([&] { (void)lookupfreq(store, store.wordroot['M'], "MBB"); }),
            "whereami: checklistlist_ptr: 2depth: 3");
  EXPECT_EQ(fatalmessage([this] { addword("MBB"); }),
            "whereami: addtowrdlistlist_ptr: 3depth: 3");
}

}  // namespace
}  // namespace tavix
