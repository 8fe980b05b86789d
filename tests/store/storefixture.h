// A fresh, reset node store in a temporary current directory, with helpers
// to insert words and families and to look at nodes without counting.
#ifndef TAVIX_TESTS_STORE_STOREFIXTURE_H_
#define TAVIX_TESTS_STORE_STOREFIXTURE_H_

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "store/famtree.h"
#include "store/nodestore.h"
#include "store/wordtree.h"
#include "support/tempdir.h"

namespace tavix {

// The four transfer counters at one moment.
struct Transfers {
  int64_t cachereads, cachewrites, diskreads, diskwrites;
  static Transfers of(const NodeStore& store) {
    return {store.cachereads, store.cachewrites, store.diskreads, store.diskwrites};
  }
  bool operator==(const Transfers& o) const {
    return cachereads == o.cachereads && cachewrites == o.cachewrites &&
           diskreads == o.diskreads && diskwrites == o.diskwrites;
  }
};

inline void PrintTo(const Transfers& t, std::ostream* os) {
  *os << "cache " << t.cachereads << "/" << t.cachewrites << ", disk " << t.diskreads << "/"
      << t.diskwrites;
}

// One insertion into a tree built from `before` (in that order), with the
// node transfers and insert calls it costs, worked out by hand from the
// insertion: a new word at level d + 1 costs d reads and d writes on its
// path, one write of the new node, one write per ancestor whose balance
// changes, and a rotation's own transfers (single: 2 reads, 3 writes;
// double: 3 reads, 4 writes); a word already at level d costs d and d.
struct InsertCost {
  const char* name;
  std::vector<std::string_view> before;
  std::string_view word;
  int32_t reads, writes, depth;
};

inline void PrintTo(const InsertCost& c, std::ostream* os) { *os << c.name; }

inline const std::vector<InsertCost>& insertcosts() {
  static const std::vector<InsertCost> table = {
      {"FirstWord", {}, "AA", 0, 1, 1},
      {"SecondWordRight", {"AA"}, "AB", 1, 3, 2},
      {"SecondWordLeft", {"AB"}, "AA", 1, 3, 2},
      {"SingleRotationLeft", {"AA", "AB"}, "AC", 4, 7, 3},
      {"SingleRotationRight", {"AC", "AB"}, "AA", 4, 7, 3},
      {"DoubleRotationLeftRight", {"AC", "AA"}, "AB", 5, 8, 3},
      {"DoubleRotationRightLeft", {"AA", "AC"}, "AB", 5, 8, 3},
      {"GrowsTwoAncestors", {"AA", "AB", "AC"}, "AD", 2, 5, 3},
      {"RootBalanceBackToZero", {"AA", "AB", "AC", "AD"}, "A", 2, 5, 3},
      {"DoubleRotationBelowRoot", {"AD", "AB", "AE", "AF"}, "AEE", 6, 9, 4},
      {"RepeatAtLevel1", {"AA", "AB", "AC"}, "AB", 1, 1, 1},
      {"RepeatAtLevel2", {"AA", "AB", "AC"}, "AC", 2, 2, 2},
      {"RepeatAtLevel3", {"AA", "AB", "AC", "AD"}, "AD", 3, 3, 3},
  };
  return table;
}

// The message of the fatal node error call raises; "" when it raises none.
template <typename Call>
std::string fatalmessage(Call&& call) {
  try {
    call();
  } catch (const NodeFatalError& e) {
    return e.what();
  }
  return "";
}

class StoreTest : public ::testing::Test {
 protected:
  StoreTest() { storereset(store); }
  ~StoreTest() override {
    try {
      closetree(store);
    } catch (...) {
    }
  }

  // Counts one occurrence of word as the scanner does (depth := 0 first),
  // under inputfile, or slot 1 in batch mode; newwords counts the words the tree
  // reports as new.
  void addword(std::string_view word, bool batch = false) {
    store.depth = 0;
    if (addtowrdlist(store, rootfor(store.wordroot, word), word, store.wordgrown,
                     batch ? 1 : inputfile)) {
      ++newwords;
    }
  }

  // Inserts a family node for headword with the given list code and famfreq;
  // false when the tree already held the headword.
  bool addfamily(std::string_view headword, int32_t list = 100, int32_t famfreq = 1) {
    TWordNode fam = store.blanknode;
    fam.setword(headword);
    fam.list = list;
    fam.freq = 0;
    fam.famfreq = famfreq;
    store.depth = 0;
    return addtofamlist(store, rootfor(store.famroot, headword), fam, store.famgrown);
  }

  // Node n as readnode gives it, leaving the counters as they were.
  TWordNode peek(int32_t n) {
    const Transfers before = Transfers::of(store);
    TWordNode node;
    readnode(store, n, node, "test");
    store.cachereads = before.cachereads;
    store.diskreads = before.diskreads;
    return node;
  }

  std::string wordat(int32_t n) {
    return n == kNoNode ? std::string("-") : std::string(peek(n).wordview());
  }

  // Sets the list code of word's node (as the loader does).
  void setlist(std::string_view word, int32_t list) {
    bool found = false;
    TWordNode node;
    checklist(store, rootfor(store.wordroot, word), word, found, node);
    ASSERT_NE(node.nodenum, kNoNode) << word;
    node.list = list;
    writenode(store, node.nodenum, node);
  }

  TempDir dir;
  NodeStore store;
  int32_t inputfile = 1;  // the input file addword counts under
  int32_t newwords = 0;   // words addword found new
};

}  // namespace tavix

#endif  // TAVIX_TESTS_STORE_STOREFIXTURE_H_
