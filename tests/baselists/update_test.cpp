#include "baselists/update.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "app/fileerror.h"
#include "baselists/loader.h"
#include "scan/chartable.h"
#include "store/famtree.h"
#include "store/nodestore.h"
#include "store/wordtree.h"
#include "support/fakescreen.h"
#include "support/tempdir.h"

namespace tavix {
namespace {

using Lines = std::vector<std::string>;

// A run whose texts were scanned and whose lists were loaded, ready for the
// update; the program directory is a fresh temporary directory.
class UpdateTest : public ::testing::Test {
 protected:
  UpdateTest() : rs(screen) {
    rs.progdir = dir.path();
    rs.chartable = defaultchartable();
    storereset(rs);
    rs.filecount = 1;
  }
  ~UpdateTest() override { closetree(rs); }

  void scan(std::initializer_list<const char*> words) {
    for (const char* w : words) {
      rs.depth = 0;
      addtowrdlist(rs, rootfor(rs.wordroot, w), w, rs.wordgrown, false);
    }
  }

  TempDir dir;
  FakeScreen screen;
  RunState rs;
};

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
  loadbaselist(rs, 1, list, false);

  for (const bool zero : {false, true}) {
    SCOPED_TRACE(zero ? "Zero_base on" : "Zero_base off");
    rs.Zero_base = zero;
    screen.progress.clear();
    Lines expected;
    for (const RewriteCase& c : cases) {
      const std::string& e = zero ? c.zeroed : c.added;
      if (e != "-") expected.push_back(e);
    }
    EXPECT_EQ(updatebaselist(rs, list), expected);
    EXPECT_TRUE(screen.progress.empty());
  }
}

TEST_F(UpdateTest, BadCountIsReportedAndCountsAsZero) {
  scan({"ABLE", "ABLE"});
  const Lines out = updatebaselist(rs, {"ABLE 1,000"});
  EXPECT_EQ(out, Lines{"ABLE 2"});
  EXPECT_EQ(screen.progress,
            (Lines{"ERROR  Entry: ABLEhas bad count value: 1 resetting to zero", " "}));
}

TEST_F(UpdateTest, ListsAreReplacedInPlaceKeepingTheirNames) {
  dir.write("BASEWRD1.txt", "# one\nable 5\n*ably 2\n12\n");
  dir.write("BASEWRD2.txt", crlf({"ABLE 1"}));  // switched off: untouched
  dir.write("Basewrd3.TXT", crlf({"BAKE"}));
  dir.write("basewrd1.tmp", "left from an earlier run");  // taken over and renamed away
  rs.Basewrd2_on = false;
  scan({"ABLE", "ABLY", "BAKE", "BAKE"});
  loadbaselists(rs, false);
  screen.progress.clear();

  updatebaselists(rs);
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
  rs.numlists = 2;
  // A directory where the new list would be written beside the old one.
  ASSERT_EQ(::mkdir((dir.path() + "basewrd1.tmp").c_str(), 0755), 0);
  scan({"ABLE", "BAKE"});
  loadbaselists(rs, false);
  screen.progress.clear();

  updatebaselists(rs);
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
  rs.numlists = 4;
  rs.Basewrd1_on = rs.Basewrd2_on = rs.Basewrd3_on = false;
  rs.baselistson = false;
  scan({"ABLE", "ABLY", "ABLY"});
  updatebaselists(rs);
  EXPECT_EQ(dir.read("BASEWRD4.txt"), crlf({"ABLE 6", "\tABLY 4"}));
  EXPECT_EQ(screen.progress,
            std::vector<std::string>{"  Updating: " + dir.path() + "basewrd4.txt"});
}

TEST_F(UpdateTest, UnreadableListIsAFileError) {
  rs.numlists = 1;
  EXPECT_THROW(updatebaselists(rs), FileError);
}

}  // namespace
}  // namespace tavix
