/*
 * Tests the balanced word tree that addword builds, with one tree per first letter. The tests
 * cover the shape and balance after a run of insertions, the cache reads and writes that one
 * insertion costs, the fields of a new node, how repeats and per-file occurrences are counted into
 * one node, how long words are cut, and the fatal message for a link to a page that was never
 * allocated. Each test uses the store of the StoreTest fixture. Within one test, storereset
 * empties the store between cases, so node numbers start again at 1.
 */
#include "store/wordtree.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store/storefixture.h"
#include "store/wordindex.h"

namespace tavix {
namespace {

class WordTree : public StoreTest {
 protected:
  // The tree at n as text: word, balance ("-", "0", "+"), then the children
  // in brackets when there are any ("." for a missing one).
  std::string render(int32_t n) {
    // A missing child shows as ".", so a node with one child still shows which side it is on, as
    // in "AC-(AA0,.)".
    if (n == kNoNode) return ".";
    const TWordNode node = peek(n);
    std::string out(node.wordview());
    out += node.bal < 0 ? "-" : (node.bal > 0 ? "+" : "0");
    // A leaf gets no brackets, so "AA0" is a childless node with balance 0.
    if (node.left != kNoNode || node.right != kNoNode) {
      out += "(" + render(node.left) + "," + render(node.right) + ")";
    }
    return out;
  }
};

struct ShapeCase {
  std::vector<std::string_view> words;
  std::string tree;  // the tree of 'A' after inserting words in order
};

TEST_F(WordTree, InsertionsKeepTheTreeBalanced) {
  // Ascending "AA", "AB", "AC" and the zig-zag "AC", "AA", "AB" both lead to the same expected
  // tree "AB0(AA0,AC0)", with the middle word lifted to the root.
  const std::vector<ShapeCase> cases = {
      {{"AA", "AB", "AC"}, "AB0(AA0,AC0)"},
      {{"AC", "AA", "AB"}, "AB0(AA0,AC0)"},
      {{"AD", "AB", "AE", "AF", "AEE"}, "AD+(AB0,AEE0(AE0,AF0))"},
      // Double rotations whose middle node leans one way or the other.
      {{"AE", "AC", "AF", "AA", "AD", "ADD"}, "AD0(AC-(AA0,.),AE0(ADD0,AF0))"},
      {{"AE", "AC", "AF", "AA", "AD", "ACC"}, "AD0(AC0(AA0,ACC0),AE+(.,AF0))"},
      {{"AG", "AC", "AH", "AE", "AF"}, "AG-(AE0(AC0,AF0),AH0)"},
      // Shorter words first; bytes compare unsigned, so code 201 follows "Z".
      {{"ABC", "AB", "A\xC9Z", "AZ"}, "ABC+(AB0,A\xC9Z-(AZ0,.))"},
      // A repeated word changes no balance.
      {{"AA", "AB", "AB", "AB"}, "AA+(.,AB0)"},
  };
  for (const ShapeCase& c : cases) {
    // Each case starts from an empty store, so no earlier case's nodes are left in the tree.
    storereset(store);
    for (std::string_view w : c.words) addword(w);
    // All the words begin with 'A', so the tree under wordroot['A'] holds every one of them.
    EXPECT_EQ(render(store.wordroot['A']), c.tree)
        << c.words.size() << " words, last " << c.words.back();
  }
}

class InsertCosts : public WordTree, public ::testing::WithParamInterface<InsertCost> {};

TEST_P(InsertCosts, ReadsAndWritesAsCounted) {
  const InsertCost& c = GetParam();
  // The words in before are inserted first and the counters are sampled after them, so the
  // differences below measure the last insertion alone. Since disk reads and writes must stay 0,
  // all of that insertion is served from the cache.
  for (std::string_view w : c.before) addword(w);
  const Transfers before = Transfers::of(store);
  addword(c.word);
  EXPECT_EQ(store.cachereads - before.cachereads, c.reads);
  EXPECT_EQ(store.cachewrites - before.cachewrites, c.writes);
  EXPECT_EQ(store.depth, c.depth);
  EXPECT_EQ(store.diskreads + store.diskwrites, 0);
}

INSTANTIATE_TEST_SUITE_P(Table, InsertCosts, ::testing::ValuesIn(insertcosts()),
                         [](const ::testing::TestParamInfo<InsertCost>& row) {
                           // Each row is named after its own name field, so a failing row can be
                           // picked out in the output.
                           return std::string(row.param.name);
                         });

TEST_F(WordTree, FirstWordBecomesNodeOneAndRoot) {
  // With inputfile at 3, the occurrence is counted into slot 3 and every other slot stays 0. A
  // left and right of -1 mean the node has no children.
  inputfile = 3;
  addword("HELLO");
  EXPECT_EQ(store.wordroot['H'], 1);
  EXPECT_EQ(store.nodecount, 1);
  EXPECT_EQ(newwords, 1);
  EXPECT_TRUE(store.wordgrown);
  const TWordNode n = peek(1);
  EXPECT_EQ(n.nodenum, 1);
  EXPECT_EQ(n.bal, 0);
  EXPECT_EQ(n.wordview(), "HELLO");
  EXPECT_EQ(n.range, 0);
  EXPECT_EQ(n.freq, 1);
  EXPECT_EQ(n.famfreq, 0);
  EXPECT_EQ(n.list, kOtherCode);
  for (int k = 1; k <= kFileSlots; ++k) EXPECT_EQ(n.slot(k), k == 3 ? 1 : 0) << k;
  EXPECT_EQ(n.left, -1);
  EXPECT_EQ(n.right, -1);
}

// Four "AB" give one node with freq 4. newwords counts the 2 distinct words. wordgrown is false
// after a repeat, while the test above shows that a new word sets it.
TEST_F(WordTree, RepeatedWordCountsInOneNode) {
  inputfile = 2;
  addword("AB");
  addword("ABC");
  for (int i = 0; i < 3; ++i) addword("AB");
  EXPECT_FALSE(store.wordgrown);
  EXPECT_EQ(store.nodecount, 2);
  EXPECT_EQ(newwords, 2);
  const TWordNode ab = peek(1);
  EXPECT_EQ(ab.freq, 4);
  EXPECT_EQ(ab.right, 2);  // "ABC" is higher
  for (int k = 1; k <= kFileSlots; ++k) EXPECT_EQ(ab.slot(k), k == 2 ? 4 : 0) << k;
  EXPECT_EQ(peek(2).freq, 1);
}

TEST_F(WordTree, OccurrencesGoToTheSlotOfTheFile) {
  struct Case {
    bool batch;
    int32_t filecount;
    int slot;  // 0: no slot counted
  };
  // Files 1 and 64 count into their own slot. In batch mode the count goes to slot 1 whatever the
  // file number, even 70. Files 65 and 0 fall outside the slots and raise only freq.
  const Case cases[] = {{false, 1, 1}, {false, 64, 64}, {true, 5, 1},
                        {true, 70, 1}, {false, 65, 0},  {false, 0, 0}};
  for (const Case& c : cases) {
    storereset(store);
    inputfile = c.filecount;
    addword("ZZ", c.batch);
    addword("ZZ", c.batch);
    // "ZA" sorts below "ZZ", so it becomes node 2 and the left child of node 1.
    addword("ZA", c.batch);  // a child, so the links are worth checking
    const TWordNode n = peek(1);
    SCOPED_TRACE(testing::Message() << "batch " << c.batch << " file " << c.filecount);
    EXPECT_EQ(n.freq, 2);
    for (int k = 1; k <= kFileSlots; ++k) EXPECT_EQ(n.slot(k), k == c.slot ? 2 : 0) << k;
    EXPECT_EQ(n.left, 2);
    EXPECT_EQ(n.right, -1);
  }
}

TEST_F(WordTree, LongWordIsCountedByItsFirst30Characters) {
  const std::string word30(30, 'Q');
  // Only the first 30 characters are kept, so this 35-character word and its 30-character prefix
  // share one node with freq 2.
  addword(word30 + "RSTUV");
  addword(word30);
  EXPECT_EQ(store.nodecount, 1);
  const TWordNode n = peek(1);
  EXPECT_EQ(n.wordview(), word30);
  EXPECT_EQ(n.freq, 2);
}

TEST_F(WordTree, BrokenLinkIsFatalInAddtowrdlist) {
  addword("MA");
  addword("MB");
  // Without the scan's index the insertion walks the records themselves.
  releaseindex(store);
  TWordNode root = peek(1);
  // The node number points past every page allocated so far. The expected message names this link
  // (kPageNodes * 5) and the depth that had been reached.
  root.right = kPageNodes * 5;  // a page never allocated
  writenode(store, 1, root);
  EXPECT_EQ(fatalmessage([this] { addword("MC"); }),
            "whereami: addtowrdlistlist_ptr: 15000depth: 2");
}

}  // namespace
}  // namespace tavix
