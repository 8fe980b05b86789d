#include "baselists/loader.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "base/fileerror.h"
#include "baselists/listfixture.h"
#include "store/wordindex.h"

namespace tavix {
namespace {

// The word trees hold the words given to scan().
class LoaderTest : public ListTest {
 protected:
  // The family node of headword h (the test fails when there is none).
  TWordNode family(const std::string& h) {
    TWordNode n{};
    int32_t at = rootfor(store.famroot, h);
    while (at != kNoNode) {
      readnode(store, at, n, "test");
      const int c = comparewords(n.wordview(), h);
      if (c == 0) return n;
      at = c > 0 ? n.left : n.right;
    }
    ADD_FAILURE() << "no family node for " << h;
    return n;
  }
};

TEST_F(LoaderTest, FirstListAndFirstFamilyKeepAWord) {
  scan(1, {"ABLE", "ABLE", "ABLE", "BAKE", "CAT", "DOG"});
  scan(2, {"ABLY", "ABLY"});
  ASSERT_EQ(counters.othertypes, 5);

  load(1, {"ABLE 5", "\tABLY", "BAKE", "*ABLY 9", " ABSENT", "ABSENTEE"});
  EXPECT_EQ(screen.progress,
            (Lines{"ERROR The word ABLY at 4 has already been used in basewrd1", " "}));
  screen.progress.clear();
  load(2, {"ZOO", "\tABLE", "BAKE 2", "\tCAT", "DOG"});
  EXPECT_EQ(screen.progress,
            (Lines{"ERROR The word ABLE at 2 has already been used in basewrd1", " ",
                   "ERROR The headword BAKE at 3 has already been used in basewrd1", " "}));

  EXPECT_EQ(code("ABLE"), 1);
  EXPECT_EQ(code("ABLY"), 1);
  EXPECT_EQ(code("BAKE"), 1);
  EXPECT_EQ(code("CAT"), 66);  // its family was left out with BAKE
  EXPECT_EQ(code("DOG"), 2);

  EXPECT_EQ(counters.listheadwords[1], 3);  // ABLE, BAKE, ABSENTEE
  EXPECT_EQ(counters.listmembers[1], 2);    // ABLY, ABSENT; the second ABLY is taken back
  EXPECT_EQ(counters.listtypes[1], 3);
  EXPECT_EQ(counters.listtokens[1], 6);
  EXPECT_EQ(counters.listfamilies[1], 2);
  EXPECT_EQ(counters.listheadwords[2], 2);  // ZOO, DOG
  EXPECT_EQ(counters.listmembers[2], 0);
  EXPECT_EQ(counters.listtypes[2], 1);
  EXPECT_EQ(counters.listtokens[2], 1);
  EXPECT_EQ(counters.listfamilies[2], 1);
  EXPECT_EQ(counters.othertypes, 1);  // CAT

  const TWordNode able = family("ABLE");
  EXPECT_EQ(able.list, 100);
  EXPECT_EQ(able.freq, 3);
  EXPECT_EQ(able.famfreq, 5);
  EXPECT_EQ(able.slot(1), 3);
  EXPECT_EQ(able.slot(2), 2);
  EXPECT_EQ(family("BAKE").famfreq, 1);
  EXPECT_EQ(family("DOG").list, 200);
}

// A word's own count stops at 2147483647; the tokens a list has go on
// counting, from the word's counts per file, so that the profile table's
// rows still add up to the tokens read.
TEST_F(LoaderTest, ListTokensStayExactPastAWordsCountLimit) {
  struct Case {
    const char* name;
    std::vector<int32_t> perfile;  // the word's count in files 1, 2, ...
    bool stop;                     // the word is stop-listed
    int64_t tokens;                // listtokens of its code afterwards
  };
  constexpr int32_t kMax = INT32_MAX;
  const std::vector<Case> cases = {
      {"below the limit", {5, 7}, false, 12},
      {"exactly the limit", {kMax - 1, 1}, false, kMax},
      {"past it: 64 files of 33.6 M", std::vector<int32_t>(64, 33554432), false, 2147483648},
      {"past it in every file", {kMax, kMax, 3}, false, int64_t{2} * kMax + 3},
      {"stop-listed, past it", {kMax, 10}, true, int64_t{kMax} + 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    closetree(store);
    storereset(store);
    counters = RunCounters{};
    scan(1, {"THE", "A"});
    // The node as the scan leaves it after so many occurrences.
    TWordNode n{};
    int32_t at = rootfor(store.wordroot, "THE");
    for (;;) {
      readnode(store, at, n, "test");
      const int d = comparewords(n.wordview(), "THE");
      if (d == 0) break;
      at = d > 0 ? n.left : n.right;
    }
    int64_t sum = 0;
    for (std::size_t f = 0; f < c.perfile.size(); ++f) {
      n.slot(static_cast<int>(f + 1)) = c.perfile[f];
      sum += c.perfile[f];
    }
    n.freq = sum > kMax ? kMax : static_cast<int32_t>(sum);
    writenode(store, at, n);
    stoplist.words = {"THE"};
    stoplist.loaded = c.stop;
    load(1, {"THE", "A"}, c.stop);
    EXPECT_EQ(counters.listtokens[c.stop ? kStopCode : 1], c.tokens + (c.stop ? 0 : 1));
  }
}

TEST_F(LoaderTest, StopListedHeadwordGivesItsFamilyTheStopCode) {
  stoplist.words = {"THE"};
  stoplist.loaded = true;
  const Lines list = {"THE", "\tTHEM", "THEY", "\tTHE"};
  for (const bool usestoplist : {true, false}) {
    SCOPED_TRACE(usestoplist ? "stop list on" : "stop list off");
    storereset(store);
    counters = RunCounters{};
    scan(1, {"THE", "THE", "THEM", "THEY"});
    load(1, list, usestoplist);
    const int32_t c = usestoplist ? 65 : 1;
    EXPECT_EQ(code("THE"), c);
    EXPECT_EQ(code("THEM"), c);
    EXPECT_EQ(code("THEY"), 1);  // only the headword is looked up in the stop list
    EXPECT_EQ(family("THE").list, 100 * c);
    EXPECT_EQ(family("THE").famfreq, 3);
    EXPECT_EQ(counters.listheadwords[static_cast<std::size_t>(c)], usestoplist ? 1 : 2);
    EXPECT_EQ(counters.listfamilies[static_cast<std::size_t>(c)], usestoplist ? 1 : 2);
    EXPECT_EQ(counters.listtypes[static_cast<std::size_t>(c)], usestoplist ? 2 : 3);
    EXPECT_EQ(counters.listtokens[static_cast<std::size_t>(c)], usestoplist ? 3 : 4);
    EXPECT_EQ(counters.othertypes, 0);
  }
}

TEST_F(LoaderTest, FamilyNodeOnlyWhenAWordOfItOccurs) {
  scan(1, {"ABLY", "ABLY"});
  scan(3, {"ABLY"});
  const int32_t nodes = store.nodecount;
  load(1, {"GHOST 4", "\tGHOSTLY 2", "ABLE", "\tABLY"});
  EXPECT_TRUE(screen.progress.empty());
  EXPECT_EQ(store.famroot['G'], kNoNode);
  EXPECT_EQ(store.nodecount, nodes + 1);  // the family ABLE only
  EXPECT_EQ(counters.listheadwords[1], 2);
  EXPECT_EQ(counters.listmembers[1], 2);
  EXPECT_EQ(counters.listtypes[1], 1);
  EXPECT_EQ(counters.listfamilies[1], 1);
  // The headword does not occur: the family node carries its word all the same.
  const TWordNode able = family("ABLE");
  EXPECT_EQ(able.list, 100);
  EXPECT_EQ(able.freq, 0);
  EXPECT_EQ(able.famfreq, 3);
  EXPECT_EQ(able.slot(1), 2);
  EXPECT_EQ(able.slot(2), 0);
  EXPECT_EQ(able.slot(3), 1);
}

TEST_F(LoaderTest, DuplicateHeadwordAbsentFromTheTexts) {
  scan(1, {"ABLY", "ABLER", "ABLER"});
  load(1, {"ABLE", "\tABLY", "ABLE", "\tABLER"});
  EXPECT_EQ(screen.progress, (Lines{"ERROR Serious Error in Add to Fam List!", " "}));
  EXPECT_EQ(code("ABLY"), 1);
  EXPECT_EQ(code("ABLER"), 1);  // keeps its code although its family has no node
  EXPECT_EQ(counters.listheadwords[1], 2);
  EXPECT_EQ(counters.listfamilies[1], 2);
  EXPECT_EQ(family("ABLE").famfreq, 1);  // the first family's node stays
}

TEST_F(LoaderTest, LoadbaselistsReadsTheSelectedListsInOrder) {
  dir.write("basewrd1.TXT", crlf({"ABLE", "\tABLY"}));
  dir.write("BASEWRD2.txt", crlf({"ABLY"}));  // switched off: not even read
  dir.write("BASEWRD3.txt", crlf({"ABLY", "BAKE"}));
  dir.write("BASEWRD4.txt", "CAT\n");
  settings.numlists = 4;
  settings.Basewrd2_on = false;
  scan(1, {"ABLY", "BAKE", "CAT"});
  loadall();
  EXPECT_EQ(screen.progress,
            (Lines{"  Reading: " + dir.path() + "BASEWRD1.txt",
                   "  Reading: " + dir.path() + "BASEWRD3.txt",
                   "ERROR The headword ABLY at 1 has already been used in basewrd1", " ",
                   "  Reading: " + dir.path() + "BASEWRD4.txt"}));
  EXPECT_EQ(code("ABLY"), 1);
  EXPECT_EQ(code("BAKE"), 3);
  EXPECT_EQ(code("CAT"), 4);
}

TEST_F(LoaderTest, LoadbaselistsFailsOnAMissingList) {
  dir.write("BASEWRD1.txt", "ABLE\r\n");
  settings.numlists = 2;
  EXPECT_THROW(loadall(), FileError);
}

TEST(Baselistselected, BoxesGovernTheFirstThreeListsOnly) {
  RunSettings settings;
  settings.Basewrd1_on = false;
  settings.Basewrd3_on = false;
  EXPECT_FALSE(baselistselected(settings, 1));
  EXPECT_TRUE(baselistselected(settings, 2));
  EXPECT_FALSE(baselistselected(settings, 3));
  EXPECT_TRUE(baselistselected(settings, 4));
  EXPECT_TRUE(baselistselected(settings, 64));
}

TEST_F(LoaderTest, CountsBeyondThirtyTwoBitsStopAtTheLargestNeverNegative) {
  scan({"ABLE", "ABLY", "ABLE"});
  releaseindex(store);  // the counts are in the records from here on
  for (const char* w : {"ABLE", "ABLY"}) {
    bool found = false;
    TWordNode node{};
    checklist(store, rootfor(store.wordroot, w), w, found, node);
    node.freq = node.slot(1) = INT32_MAX - 1;
    writenode(store, node.nodenum, node);
  }
  scan({"ABLE", "ABLE", "ABLY"});  // ABLE twice past the largest count, ABLY up to it
  load(1, {"ABLE", "\tABLY"});
  const TWordNode able = family("ABLE");
  EXPECT_EQ(able.freq, INT32_MAX);
  EXPECT_EQ(able.famfreq, INT32_MAX);
  EXPECT_EQ(able.slot(1), INT32_MAX);
  EXPECT_EQ(counters.listtokens[1], int64_t{INT32_MAX} * 2);
}

}  // namespace
}  // namespace tavix
