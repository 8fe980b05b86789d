#include "baselists/update.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "base/fileerror.h"
#include "baselists/listfixture.h"

namespace tavix {
namespace {

// The texts are scanned and the lists loaded, ready for the update.
using UpdateTest = ListTest;

struct RewriteCase {
  std::string line;
  std::string added;   // written with Zero_base off ("-" for dropped)
  std::string zeroed;  // written with Zero_base on ("-" for dropped)
};

TEST_F(UpdateTest, RewritesEveryEntryWithTheRunCounts) {
  // ABLE's family occurs 7 times (ABLE 4, ABLY 3); BAKE once; GHOST never.
  scan({"ABLE", "ABLY", "ABLE", "ABLY", "ABLE", "ABLY", "ABLE", "BAKE"});
  const std::vector<RewriteCase> cases = {
      {"# list one 12", "# list one 12", "# list one 12"},
      {"", "", ""},
      {"\t", "\t", "\t"},
      {" \t ", " \t ", " \t "},
      {"ABLE 5", "ABLE 12", "ABLE 7"},
      {"*ABLY 2", "\tABLY 5", "\tABLY 3"},
      {"  abler 3 (rare)", "\tABLER 3", "\tABLER 0"},
      {"\t# aside", "\tASIDE 0", "\tASIDE 0"},
      {"12345", "-", "-"},
      {"\t*", "-", "-"},
      {"Bake", "BAKE 1", "BAKE 1"},
      {"GHOST 4", "GHOST 4", "GHOST 0"},
      {"GHOST 2147483647", "GHOST 2147483647", "GHOST 0"},
      {"ABLE 2147483647", "ABLE 2147483647", "ABLE 7"},  // stays at the largest count
  };
  Lines list;
  for (const RewriteCase& c : cases) list.push_back(c.line);
  load(1, list);

  for (const bool zero : {false, true}) {
    SCOPED_TRACE(zero ? "Zero_base on" : "Zero_base off");
    settings.Zero_base = zero;
    screen.progress.clear();
    Lines expected;
    for (const RewriteCase& c : cases) {
      const std::string& e = zero ? c.zeroed : c.added;
      if (e != "-") expected.push_back(e);
    }
    EXPECT_EQ(updatebaselist(log, store, chartable, settings.Zero_base, list), expected);
    EXPECT_TRUE(screen.progress.empty());
  }
}

TEST_F(UpdateTest, BadCountIsReportedAndCountsAsZero) {
  scan({"ABLE", "ABLE"});
  const Lines out = updatebaselist(log, store, chartable, settings.Zero_base, {"ABLE 1,000"});
  EXPECT_EQ(out, Lines{"ABLE 2"});
  EXPECT_EQ(screen.progress,
            (Lines{"ERROR  Entry: ABLEhas bad count value: 1 resetting to zero", " "}));
}

TEST_F(UpdateTest, ListsAreReplacedInPlaceKeepingTheirNames) {
  dir.write("BASEWRD1.txt", "# one\nable 5\n*ably 2\n12\n");
  dir.write("BASEWRD2.txt", crlf({"ABLE 1"}));  // switched off: untouched
  dir.write("Basewrd3.TXT", crlf({"BAKE"}));
  dir.write("basewrd1.tmp", "left from an earlier run");  // taken over and renamed away
  settings.Basewrd2_on = false;
  scan({"ABLE", "ABLY", "BAKE", "BAKE"});
  loadall();
  screen.progress.clear();

  updatebaselists(log, store, chartable, settings);
  EXPECT_EQ(screen.progress, (Lines{"  Updating: " + dir.path() + "basewrd1.txt",
                                    "  Updating: " + dir.path() + "basewrd3.txt"}));
  EXPECT_EQ(dir.read("BASEWRD1.txt"), crlf({"# one", "ABLE 7", "\tABLY 3"}));
  EXPECT_EQ(dir.read("BASEWRD2.txt"), crlf({"ABLE 1"}));
  EXPECT_EQ(dir.read("Basewrd3.TXT"), crlf({"BAKE 2"}));
  for (const char* gone :
       {"basewrd1.txt", "BASEWRD1.txt.tmp", "Basewrd3.TXT.tmp", "basewrd1.tmp"}) {
    EXPECT_FALSE(dir.exists(gone)) << gone;
  }
}

TEST_F(UpdateTest, FailedWriteLeavesTheOldListIntact) {
  const std::string old = crlf({"ABLE 5", "\tABLY 2"});
  dir.write("BASEWRD1.txt", old);
  dir.write("BASEWRD2.txt", crlf({"BAKE 1"}));
  settings.numlists = 2;
  // A directory where the new list would be written beside the old one.
  ASSERT_EQ(::mkdir((dir.path() + "basewrd1.tmp").c_str(), 0755), 0);
  scan({"ABLE", "BAKE"});
  loadall();
  screen.progress.clear();

  updatebaselists(log, store, chartable, settings);
  EXPECT_EQ(screen.progress, (Lines{"  Updating: " + dir.path() + "basewrd1.txt",
                                    "ERROR Couldn't update " + dir.path() + "basewrd1.txt",
                                    "  Updating: " + dir.path() + "basewrd2.txt"}));
  EXPECT_EQ(dir.read("BASEWRD1.txt"), old);
  EXPECT_EQ(dir.read("BASEWRD2.txt"), crlf({"BAKE 2"}));  // the next list goes on
  struct stat st {};
  EXPECT_EQ(::stat((dir.path() + "basewrd1.tmp").c_str(), &st), 0);  // not ours to remove
}

TEST_F(UpdateTest, ListsFromFourOnAreRewrittenEvenWhenNoListWasLoaded) {
  // With the first three lists off nothing is loaded, so no family exists:
  // every word, headword included, takes its own count of the run.
  dir.write("BASEWRD4.txt", crlf({"ABLE 5", "\tABLY 2"}));
  settings.numlists = 4;
  settings.Basewrd1_on = settings.Basewrd2_on = settings.Basewrd3_on = false;
  scan({"ABLE", "ABLY", "ABLY"});
  updatebaselists(log, store, chartable, settings);
  EXPECT_EQ(dir.read("BASEWRD4.txt"), crlf({"ABLE 6", "\tABLY 4"}));
  EXPECT_EQ(screen.progress,
            std::vector<std::string>{"  Updating: " + dir.path() + "basewrd4.txt"});
}

TEST_F(UpdateTest, UnreadableListIsAFileError) {
  settings.numlists = 1;
  EXPECT_THROW(updatebaselists(log, store, chartable, settings), FileError);
}

}  // namespace
}  // namespace tavix
