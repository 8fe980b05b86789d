/*
 * Tests the stop list: loading it from a file, looking words up in it, and applying it to a
 * scanned store. The load test shows that loadstoplist upper-cases each line, cuts it to 30 bytes,
 * sorts the result and drops duplicates, but does not trim it. processstopwords then marks a stop
 * word with kStopCode only when the word belongs to no list, adjusting the run counters to match.
 */
#include "scan/stoplist.h"

#include <gtest/gtest.h>

#include "base/fileerror.h"
#include "scan/wordscanner.h"
#include "support/fakescreen.h"
#include "support/tempdir.h"

namespace tavix {
namespace {

TEST(Loadstoplist, SortedUniqueUpperCaseFirst30Untrimmed) {
  TempDir dir;
  StopList stoplist;
  // The blank inside "The " is kept, the empty line stays as "", and 40 w's become 30 W's; ""
  // sorts first.
  dir.write("stop.txt", crlf({"the", "The ", "THE", "", std::string(40, 'w'), "and"}));
  loadstoplist(stoplist, dir.path() + "stop.txt");
  EXPECT_TRUE(stoplist.loaded);
  EXPECT_EQ(stoplist.words,
            (std::vector<std::string>{"", "AND", "THE", "THE ", std::string(30, 'W')}));
  EXPECT_TRUE(instoplist(stoplist, "THE"));
  EXPECT_TRUE(instoplist(stoplist, std::string(30, 'W')));
  // Lookups compare exactly, so lower case or a prefix finds nothing.
  EXPECT_FALSE(instoplist(stoplist, "the"));
  EXPECT_FALSE(instoplist(stoplist, "TH"));
}

TEST(Loadstoplist, AnUnreadableFileLeavesAnEmptyListHeld) {
  TempDir dir;
  StopList stoplist;
  stoplist.words = {"OLD"};
  EXPECT_THROW(loadstoplist(stoplist, dir.path() + "none.txt"), FileError);
  EXPECT_TRUE(stoplist.loaded);
  // A failed load still leaves loaded true with the old words dropped, so discardstoplist is still
  // needed afterwards.
  EXPECT_TRUE(stoplist.words.empty());
  discardstoplist(stoplist);
  EXPECT_FALSE(stoplist.loaded);
}

TEST(Processstopwords, StopWordsInNoListLeaveTheProfile) {
  TempDir dir;
  FakeScreen screen;
  ProgressLog log(screen);
  NodeStore store;
  RunCounters counters;
  storereset(store);
  dir.write("a.txt", crlf({"the cat the dog"}));
  dir.write("b.txt", crlf({"the end"}));
  scanfile(log, store, counters, defaultchartable(), false, 1, "a.txt");
  scanfile(log, store, counters, defaultchartable(), false, 2, "b.txt");
  // DOG belongs to a list: a stop word there stays.
  TWordNode node;
  // Nodes are numbered in the order their words are first met: THE, CAT, DOG, END.
  readnode(store, 3, node, "test");
  ASSERT_EQ(node.wordview(), "DOG");
  node.list = 1;
  writenode(store, 3, node);
  counters.othertypes = 3;
  StopList stoplist;
  stoplist.words = {"DOG", "THE"};

  processstopwords(store, counters, stoplist);
  // THE leaves the other types, while DOG stays because it belongs to list 1.
  EXPECT_EQ(counters.othertypes, 2);
  EXPECT_EQ(counters.totaltokens, 6 - 3);  // THE twice in a.txt, once in b.txt
  const int32_t codes[] = {kStopCode, kOtherCode, 1, kOtherCode};  // THE, CAT, DOG, END
  for (int32_t n = 1; n <= 4; ++n) {
    readnode(store, n, node, "test");
    EXPECT_EQ(node.list, codes[n - 1]) << node.wordview();
  }
  closetree(store);
}

}  // namespace
}  // namespace tavix
