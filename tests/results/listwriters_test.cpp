#include "results/listwriters.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "results/storefixture.h"
#include "store/famtree.h"
#include "store/wordindex.h"
#include "store/wordtree.h"
#include "support/tempdir.h"

namespace tavix {
namespace {

const std::string kTypeHead = "TYPE" + std::string(26, ' ') + "\t RANGE\t  FREQ";

// The parts of a run the list writers use, writing the scratch file into a
// fresh directory.
struct Scratch {
  TempDir dir;
  NodeStore store;
  RunCounters counters;
  RunSettings settings;
  int32_t filecount = 0;
  TextWriter out;

  Scratch() {
    settings.sortbyalpha = false;  // node-number order unless a test says so
    out.open("temp$$$.dvp");
  }
  void types(int32_t code) { writetypesection(store, counters, settings, filecount, out, code); }
  void families(int32_t code) { writefamsection(store, counters, settings, filecount, out, code); }
  std::string text() {
    out.close();
    return dir.read("temp$$$.dvp");
  }
};

TWordNode family(std::string_view head, int32_t freq, int32_t famfreq, int32_t code,
                 std::initializer_list<int32_t> slots) {
  TWordNode node = makenode(head, freq, code, slots);
  node.famfreq = famfreq;
  return node;
}

TEST(TypeSection, EntriesWithAndWithoutNumbers) {
  const std::vector<TWordNode> nodes = {
      makenode("HOUSE", 7, 1, {3, 4}),    makenode("DOG", 2, 2, {0, 2}),  // another list
      makenode("CAT", 1, 1, {1, 0}),      makenode("GHOST", 0, 1, {}),    // no occurrence
      family("HOUSE", 7, 9, 100, {3, 6}),  // a family node of the list
  };
  struct Case {
    bool numbers;
    std::string expected;
  } cases[] = {
      {true, crlf({"", kTypeHead + "\t    F1\t    F2",
                   "HOUSE" + std::string(25, ' ') + "\t     2\t     7\t     3\t     4",
                   "CAT" + std::string(27, ' ') + "\t     1\t     1\t     1\t     0", ""})},
      // The head line keeps its columns; the entries are the bare words.
      {false, crlf({"", kTypeHead + "\t    F1\t    F2", "HOUSE", "CAT", ""})},
  };
  for (const Case& c : cases) {
    Scratch s;
    loadnodes(s.store, nodes);
    s.filecount = 2;
    s.settings.Writenumbers = c.numbers;
    s.types(1);
    EXPECT_EQ(s.text(), c.expected) << c.numbers;
    EXPECT_EQ(s.counters.rangetypes[1], 1);
    EXPECT_EQ(s.counters.rangetypes[2], 1);
    EXPECT_EQ(s.counters.rangefamilies[2], 0);
    EXPECT_EQ(s.store.cachereads, 5);  // one pass over every node
  }
}

TEST(TypeSection, BatchHasOneFileColumnAndLongWordsOneBlank) {
  Scratch s;
  s.settings.BatchFiles = true;
  const std::string w29(29, 'L');
  const std::string w30(30, 'M');
  loadnodes(s.store, {makenode(w29, 5, kOtherCode, {5}), makenode(w30, 12, kOtherCode, {12})});
  s.filecount = 3;  // the third file of a batch: still one column, slot 1
  s.types(kOtherCode);
  EXPECT_EQ(s.text(), crlf({"", kTypeHead + "\t    F1", w29 + " \t     1\t     5\t     5",
                            w30 + " \t     1\t    12\t    12", ""}));
  EXPECT_EQ(s.counters.rangetypes[1], 2);
}

TEST(TypeSection, WithoutEntriesIsHeadAndEmptyLines) {
  Scratch s;
  loadnodes(s.store, {makenode("CAT", 1, 2, {1})});
  s.filecount = 1;
  s.types(3);
  EXPECT_EQ(s.text(), crlf({"", kTypeHead + "\t    F1", ""}));
  EXPECT_EQ(s.counters.rangetypes, RangeCounters{});
}

TEST(FamilySection, ContinuesTheTitleAndListsFamiliesFoundThroughAnyWord) {
  Scratch s;
  loadnodes(s.store, {
                         family("GO", 0, 3, 100, {1, 2}),  // only members occur: TYFREQ 0
                         makenode("GO", 3, 1, {1, 2}),     // the word node is no family
                         family("RUN", 2, 2, 100, {2, 0}),
                         family("SIT", 0, 0, 100, {}),      // nothing occurs: not listed
                         family("ZIP", 4, 4, 200, {4, 0}),  // another list
                     });
  s.filecount = 2;
  s.out.write("BASE ONE FAMILIES" + std::string(13, ' '));
  s.families(100);
  EXPECT_EQ(
      s.text(),
      crlf({"BASE ONE FAMILIES" + std::string(13, ' ') + "\t RANGE\tTYFREQ\tFAFREQ\t    F1\t    F2",
            "GO" + std::string(28, ' ') + "\t     2\t     0\t     3\t     1\t     2",
            "RUN" + std::string(27, ' ') + "\t     1\t     2\t     2\t     2\t     0", ""}));
  EXPECT_EQ(s.counters.rangefamilies[1], 1);
  EXPECT_EQ(s.counters.rangefamilies[2], 1);
  EXPECT_EQ(s.counters.rangetypes, RangeCounters{});
}

// Word trees per first character: A: ANT; C: CAT with CAB left, COW right;
// Z: ZED (another list). Family tree G: GO.
TEST(ListSections, AlphabeticalOrderWalksTheTrees) {
  Scratch s;
  s.settings.sortbyalpha = true;
  std::vector<TWordNode> nodes = {
      makenode("CAT", 1, 1, {1}), makenode("ANT", 1, 1, {1}), makenode("COW", 1, 1, {1}),
      makenode("CAB", 1, 1, {1}), makenode("ZED", 1, 2, {1}), family("GO", 1, 1, 100, {1}),
  };
  nodes[0].left = 4;
  nodes[0].right = 3;
  loadnodes(s.store, nodes);
  s.store.wordroot['C'] = 1;
  s.store.wordroot['A'] = 2;
  s.store.wordroot['Z'] = 5;
  s.store.famroot['G'] = 6;
  s.filecount = 1;
  s.settings.Writenumbers = false;
  s.types(1);
  EXPECT_EQ(s.store.cachereads, 5);  // the nodes of the word trees, each once
  s.families(100);
  EXPECT_EQ(s.store.cachereads, 6);
  EXPECT_EQ(s.text(), crlf({"", kTypeHead + "\t    F1", "ANT", "CAB", "CAT", "COW", "",
                            "\t RANGE\tTYFREQ\tFAFREQ\t    F1", "GO", ""}));
}

TEST(ListSections, NodeReadsNameTheirWalk) {
  struct Case {
    bool alpha;
    bool familysection;
    const char* name;
  } cases[] = {
      {true, false, "writetypelist"},
      {true, true, "writefamlist"},
      {false, false, "dump sort"},
  };
  for (const Case& c : cases) {
    Scratch s;
    s.settings.sortbyalpha = c.alpha;
    loadnodes(s.store, {makenode("ANT", 1, 1, {1})});
    // A link to, or a count of, nodes on a page that was never allocated.
    s.store.wordroot['A'] = 4000;
    s.store.famroot['A'] = 4000;
    if (!c.alpha) s.store.nodecount = 4000;
    std::string message;
    try {
      if (c.familysection) {
        s.families(100);
      } else {
        s.types(1);
      }
    } catch (const NodeFatalError& e) {
      message = e.what();
    }
    EXPECT_EQ(message, std::string("whereami: ") + c.name +
                           "list_ptr: " + (c.alpha ? "4000" : "3000") + "depth: 0");
  }
}

TEST(ListSections, LinksThatLeadBackAreFatalNotEndless) {
  struct Case {
    const char* name;
    int32_t left, right;  // of ANT, under CAT
    int32_t at;           // the node the walk stops at
  } cases[] = {
      {"Cycle", -1, 1, 1},  // ANT leads back to CAT
      {"NodeMetTwice", 3, 3, 3},  // both of ANT's links lead to BEE
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scratch s;
    s.settings.sortbyalpha = true;
    std::vector<TWordNode> nodes = {makenode("CAT", 1, 1, {1}), makenode("ANT", 1, 1, {1}),
                                    makenode("BEE", 1, 1, {1})};
    nodes[0].left = 2;
    nodes[1].left = c.left;
    nodes[1].right = c.right;
    loadnodes(s.store, nodes);
    s.store.wordroot['C'] = 1;
    s.filecount = 1;
    std::string message;
    try {
      s.types(1);
    } catch (const NodeFatalError& e) {
      message = e.what();
    }
    EXPECT_EQ(message, "whereami: writetypelistlist_ptr: " + std::to_string(c.at) + "depth: 0");
  }
}

// The scan's index leaves the word order behind; sections written in it
// are those of a walk of the trees: the same lines, the same counts.
TEST(ListSections, TheOrderTheIndexLeavesIsTheWalksOrder) {
  Scratch s;
  s.settings.sortbyalpha = true;
  s.filecount = 2;
  storereset(s.store);
  s.store.cachelimit = 300;  // most nodes in tree.dvp
  std::mt19937 rng(3);
  for (int i = 0; i < 20000; ++i) {
    std::string word(1, static_cast<char>('A' + rng() % 4));
    for (int k = 0; k < 1 + static_cast<int>(rng() % 4); ++k) word += static_cast<char>('A' + rng() % 5);
    s.store.depth = 0;
    (void)addtowrdlist(s.store, rootfor(s.store.wordroot, word), word, s.store.wordgrown,
                       1 + i % 2);
  }
  releaseindex(s.store);
  ASSERT_EQ(s.store.wordorder.size(), static_cast<std::size_t>(s.store.nodecount));
  // Words of lists 1 and 2 among those of no list.
  TWordNode node;
  for (int32_t n = 1; n <= s.store.nodecount; n += 3) {
    readnode(s.store, n, node, "test");
    node.list = 1 + n % 2;
    writenode(s.store, n, node);
  }
  auto sections = [&s] {
    s.store.cachereads = s.store.diskreads = 0;
    s.counters = RunCounters{};
    s.out.close();
    s.out.open("temp$$$.dvp");
    ForestOrder order;
    for (int32_t code : {1, 2, kOtherCode}) {
      writetypesection(s.store, s.counters, s.settings, s.filecount, s.out, code, &order);
    }
    return std::make_tuple(s.text(), s.store.cachereads, s.store.diskreads, s.counters.rangetypes);
  };
  const auto inorder = sections();
  s.store.wordorder.clear();
  const auto walked = sections();
  EXPECT_EQ(inorder, walked);
  EXPECT_GT(std::get<2>(walked), 0);
  closetree(s.store);
}

}  // namespace
}  // namespace tavix
