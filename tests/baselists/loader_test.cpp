#include "baselists/loader.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "app/fileerror.h"
#include "scan/chartable.h"
#include "store/famtree.h"
#include "store/nodestore.h"
#include "store/wordtree.h"
#include "support/fakescreen.h"
#include "support/tempdir.h"

namespace tavix {
namespace {

using Lines = std::vector<std::string>;

// A run whose word trees hold the words given to scan(); the program
// directory is a fresh temporary directory.
class LoaderTest : public ::testing::Test {
 protected:
  LoaderTest() : rs(screen) {
    rs.progdir = dir.path();
    rs.chartable = defaultchartable();
    storereset(rs);
  }
  ~LoaderTest() override { closetree(rs); }

  // Counts every word as an occurrence in input file `file`.
  void scan(int32_t file, std::initializer_list<const char*> words) {
    rs.filecount = file;
    for (const char* w : words) {
      rs.depth = 0;
      addtowrdlist(rs, rootfor(rs.wordroot, w), w, rs.wordgrown, false);
    }
  }
  int32_t code(const std::string& w) { return lookuplist(rs, rootfor(rs.wordroot, w), w); }
  // The family node of headword h (the test fails when there is none).
  TWordNode family(const std::string& h) {
    TWordNode n{};
    int32_t at = rootfor(rs.famroot, h);
    while (at != kNoNode) {
      readnode(rs, at, n, "test");
      const int c = comparewords(n.wordview(), h);
      if (c == 0) return n;
      at = c > 0 ? n.left : n.right;
    }
    ADD_FAILURE() << "no family node for " << h;
    return n;
  }

  TempDir dir;
  FakeScreen screen;
  RunState rs;
};

TEST_F(LoaderTest, FirstListAndFirstFamilyKeepAWord) {
  scan(1, {"ABLE", "ABLE", "ABLE", "BAKE", "CAT", "DOG"});
  scan(2, {"ABLY", "ABLY"});
  ASSERT_EQ(rs.othertypes, 5);

  loadbaselist(rs, 1, {"ABLE 5", "\tABLY", "BAKE", "*ABLY 9", " ABSENT", "ABSENTEE"}, false);
  EXPECT_EQ(screen.progress,
            (Lines{"ERROR The word ABLY at 4 has already been used in basewrd1", " "}));
  screen.progress.clear();
  loadbaselist(rs, 2, {"ZOO", "\tABLE", "BAKE 2", "\tCAT", "DOG"}, false);
  EXPECT_EQ(screen.progress,
            (Lines{"ERROR The word ABLE at 2 has already been used in basewrd1", " ",
                   "ERROR The headword BAKE at 3 has already been used in basewrd1", " "}));

  EXPECT_EQ(code("ABLE"), 1);
  EXPECT_EQ(code("ABLY"), 1);
  EXPECT_EQ(code("BAKE"), 1);
  EXPECT_EQ(code("CAT"), 66);  // its family was left out with BAKE
  EXPECT_EQ(code("DOG"), 2);

  EXPECT_EQ(rs.listheadwords[1], 3);  // ABLE, BAKE, ABSENTEE
  EXPECT_EQ(rs.listmembers[1], 2);    // ABLY, ABSENT; the second ABLY is taken back
  EXPECT_EQ(rs.listtypes[1], 3);
  EXPECT_EQ(rs.listtokens[1], 6);
  EXPECT_EQ(rs.listfamilies[1], 2);
  EXPECT_EQ(rs.listheadwords[2], 2);  // ZOO, DOG
  EXPECT_EQ(rs.listmembers[2], 0);
  EXPECT_EQ(rs.listtypes[2], 1);
  EXPECT_EQ(rs.listtokens[2], 1);
  EXPECT_EQ(rs.listfamilies[2], 1);
  EXPECT_EQ(rs.othertypes, 1);  // CAT

  const TWordNode able = family("ABLE");
  EXPECT_EQ(able.list, 100);
  EXPECT_EQ(able.freq, 3);
  EXPECT_EQ(able.famfreq, 5);
  EXPECT_EQ(able.slot(1), 3);
  EXPECT_EQ(able.slot(2), 2);
  EXPECT_EQ(family("BAKE").famfreq, 1);
  EXPECT_EQ(family("DOG").list, 200);
}

TEST_F(LoaderTest, StopListedHeadwordGivesItsFamilyTheStopCode) {
  rs.stoplist = {"THE"};
  rs.stoplistloaded = true;
  const Lines list = {"THE", "\tTHEM", "THEY", "\tTHE"};
  for (const bool usestoplist : {true, false}) {
    SCOPED_TRACE(usestoplist ? "stop list on" : "stop list off");
    storereset(rs);
    rs.othertypes = 0;
    rs.listheadwords = {};
    rs.listfamilies = {};
    rs.listtypes = {};
    rs.listtokens = {};
    scan(1, {"THE", "THE", "THEM", "THEY"});
    loadbaselist(rs, 1, list, usestoplist);
    const int32_t c = usestoplist ? 65 : 1;
    EXPECT_EQ(code("THE"), c);
    EXPECT_EQ(code("THEM"), c);
    EXPECT_EQ(code("THEY"), 1);  // only the headword is looked up in the stop list
    EXPECT_EQ(family("THE").list, 100 * c);
    EXPECT_EQ(family("THE").famfreq, 3);
    EXPECT_EQ(rs.listheadwords[static_cast<std::size_t>(c)], usestoplist ? 1 : 2);
    EXPECT_EQ(rs.listfamilies[static_cast<std::size_t>(c)], usestoplist ? 1 : 2);
    EXPECT_EQ(rs.listtypes[static_cast<std::size_t>(c)], usestoplist ? 2 : 3);
    EXPECT_EQ(rs.listtokens[static_cast<std::size_t>(c)], usestoplist ? 3 : 4);
    EXPECT_EQ(rs.othertypes, 0);
  }
}

TEST_F(LoaderTest, FamilyNodeOnlyWhenAWordOfItOccurs) {
  scan(1, {"ABLY", "ABLY"});
  scan(3, {"ABLY"});
  const int32_t nodes = rs.nodecount;
  loadbaselist(rs, 1, {"GHOST 4", "\tGHOSTLY 2", "ABLE", "\tABLY"}, false);
  EXPECT_TRUE(screen.progress.empty());
  EXPECT_EQ(rs.famroot['G'], kNoNode);
  EXPECT_EQ(rs.nodecount, nodes + 1);  // the family ABLE only
  EXPECT_EQ(rs.listheadwords[1], 2);
  EXPECT_EQ(rs.listmembers[1], 2);
  EXPECT_EQ(rs.listtypes[1], 1);
  EXPECT_EQ(rs.listfamilies[1], 1);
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
  loadbaselist(rs, 1, {"ABLE", "\tABLY", "ABLE", "\tABLER"}, false);
  EXPECT_EQ(screen.progress, (Lines{"ERROR Serious Error in Add to Fam List!", " "}));
  EXPECT_EQ(code("ABLY"), 1);
  EXPECT_EQ(code("ABLER"), 1);  // keeps its code although its family has no node
  EXPECT_EQ(rs.listheadwords[1], 2);
  EXPECT_EQ(rs.listfamilies[1], 2);
  EXPECT_EQ(family("ABLE").famfreq, 1);  // the first family's node stays
}

TEST_F(LoaderTest, LoadbaselistsReadsTheSelectedListsInOrder) {
  dir.write("basewrd1.TXT", crlf({"ABLE", "\tABLY"}));
  dir.write("BASEWRD2.txt", crlf({"ABLY"}));  // switched off: not even read
  dir.write("BASEWRD3.txt", crlf({"ABLY", "BAKE"}));
  dir.write("BASEWRD4.txt", "CAT\n");
  rs.numlists = 4;
  rs.Basewrd2_on = false;
  scan(1, {"ABLY", "BAKE", "CAT"});
  loadbaselists(rs, false);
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
  rs.numlists = 2;
  EXPECT_THROW(loadbaselists(rs, false), FileError);
}

TEST(Baselistselected, BoxesGovernTheFirstThreeListsOnly) {
  FakeScreen screen;
  RunState rs(screen);
  rs.Basewrd1_on = false;
  rs.Basewrd3_on = false;
  EXPECT_FALSE(baselistselected(rs, 1));
  EXPECT_TRUE(baselistselected(rs, 2));
  EXPECT_FALSE(baselistselected(rs, 3));
  EXPECT_TRUE(baselistselected(rs, 4));
  EXPECT_TRUE(baselistselected(rs, 64));
}

class FixlistnameTest : public ::testing::Test {
 protected:
  FixlistnameTest() : rs(screen) { rs.progdir = dir.path(); }
  TempDir dir;
  FakeScreen screen;
  RunState rs;
};

TEST_F(FixlistnameTest, OkRenamesTheFileFound) {
  dir.write("basewrd2.DOC", "ABLE\r\n");
  dir.write("basewrd2.zip", "x");
  screen.answers = {true};
  EXPECT_FALSE(fixlistname(rs, dir.path(), "BASEWRD2"));
  EXPECT_EQ(screen.questions, (Lines{"The file BASEWRD2.txt\rseems to be called: basewrd2.DOC\r"
                                     "Would you like me to fix this?"}));
  EXPECT_EQ(dir.read("BASEWRD2.txt"), "ABLE\r\n");
  EXPECT_FALSE(dir.exists("basewrd2.DOC"));
  EXPECT_TRUE(dir.exists("basewrd2.zip"));
  EXPECT_TRUE(screen.progress.empty());
}

TEST_F(FixlistnameTest, CancelLeavesTheListMissing) {
  dir.write("BASEWRD2.doc", "ABLE\r\n");
  screen.answers = {false};
  EXPECT_TRUE(fixlistname(rs, dir.path(), "BASEWRD2"));
  EXPECT_EQ(screen.questions.size(), 1u);
  EXPECT_TRUE(dir.exists("BASEWRD2.doc"));
  EXPECT_FALSE(dir.exists("BASEWRD2.txt"));
}

TEST_F(FixlistnameTest, NoCandidateAsksNothing) {
  dir.write("BASEWRD21.doc", "x");  // another stem
  dir.write("BASEWRD2", "x");       // no extension
  EXPECT_TRUE(fixlistname(rs, dir.path(), "BASEWRD2"));
  EXPECT_TRUE(screen.questions.empty());
}

TEST_F(FixlistnameTest, FailedRenameIsLogged) {
  dir.write("BASEWRD2.doc", "ABLE\r\n");
  // A non-empty directory where the list should go cannot be replaced.
  ASSERT_EQ(::mkdir((dir.path() + "BASEWRD2.txt").c_str(), 0755), 0);
  dir.write("BASEWRD2.txt/keep", "x");
  EXPECT_TRUE(fixlistname(rs, dir.path(), "BASEWRD2"));
  EXPECT_EQ(screen.progress, (Lines{"ERROR Couldn't Rename BASEWRD2.doccannot run"}));
  EXPECT_TRUE(dir.exists("BASEWRD2.doc"));
}

}  // namespace
}  // namespace tavix
