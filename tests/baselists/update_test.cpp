#include "baselists/update.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <initializer_list>
#include <set>
#include <string>
#include <vector>

#include "base/fileerror.h"
#include "base/fileops.h"
#include "baselists/listfixture.h"

namespace tavix {
namespace {

// The texts are scanned and the lists loaded, ready for the update.
using UpdateTest = ListTest;

std::set<std::string> dirnames(const TempDir& dir) {
  std::set<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
    names.insert(e.path().filename().string());
  }
  return names;
}

struct RewriteCase {
  std::string line;
  std::string added;   // written with Zero_base off
  std::string zeroed;  // written with Zero_base on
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
      {"\t# aside", "\t# aside", "\t# aside"},  // a comment to the loader: kept
      {" #note on houses", " #note on houses", " #note on houses"},
      {"C# 3", "C# 3", "C# 3"},
      {"12345", "12345", "12345"},  // no word: kept as it is
      {"\t*", "\t*", "\t*"},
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
    for (const RewriteCase& c : cases) expected.push_back(zero ? c.zeroed : c.added);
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
  dir.write("basewrd1.tmp", "a file of the user's");  // no temporary of the update: kept
  settings.Basewrd2_on = false;
  scan({"ABLE", "ABLY", "BAKE", "BAKE"});
  loadall();
  screen.progress.clear();

  FileCommit lists(dir.path());
  updatebaselists(log, store, chartable, settings, lists);
  EXPECT_EQ(screen.progress, (Lines{"  Updating: " + dir.path() + "basewrd1.txt",
                                    "  Updating: " + dir.path() + "basewrd3.txt"}));
  EXPECT_EQ(dir.read("BASEWRD1.txt"), "# one\nable 5\n*ably 2\n12\n");  // only staged
  lists.commit(nullptr);
  EXPECT_EQ(dir.read("BASEWRD1.txt"), crlf({"# one", "ABLE 7", "\tABLY 3", "12"}));
  EXPECT_EQ(dir.read("BASEWRD2.txt"), crlf({"ABLE 1"}));
  EXPECT_EQ(dir.read("Basewrd3.TXT"), crlf({"BAKE 2"}));
  for (const char* gone : {"basewrd1.txt", "BASEWRD1.txt.tmp", "Basewrd3.TXT.tmp"}) {
    EXPECT_FALSE(dir.exists(gone)) << gone;
  }
  EXPECT_EQ(dir.read("basewrd1.tmp"), "a file of the user's");
  EXPECT_EQ(dirnames(dir), (std::set<std::string>{"BASEWRD1.txt", "BASEWRD2.txt", "Basewrd3.TXT",
                                                  "basewrd1.tmp", "tree.dvp"}));
}

TEST_F(UpdateTest, AFailedListStopsTheUpdateAndLeavesEveryListIntact) {
  const std::string one = crlf({"ABLE 5", "\tABLY 2"});
  const std::string two = crlf({"BAKE 1"});
  dir.write("BASEWRD1.txt", one);
  dir.write("BASEWRD2.txt", two);
  settings.numlists = 2;
  // A directory at the name the new list 2 is called after: left alone.
  ASSERT_EQ(::mkdir((dir.path() + "basewrd2.tmp").c_str(), 0755), 0);
  // No new version of list 2 can be made beside it (a full disk).
  const std::string temps[] = {dir.path() + "basewrd2.tmp.", dir.path() + "BASEWRD2.txt."};
  const FileFaultScope fault([&temps](const char* op, const std::string& name) {
    for (const std::string& t : temps) {
      if (std::string(op) == "create" && name.rfind(t, 0) == 0) return ENOSPC;
    }
    return 0;
  });
  scan({"ABLE", "BAKE"});
  loadall();
  screen.progress.clear();

  {
    FileCommit lists(dir.path());
    EXPECT_THROW(updatebaselists(log, store, chartable, settings, lists), FileError);
  }  // discarded, as the run does on an error
  ASSERT_EQ(screen.progress.size(), 3u);
  EXPECT_EQ(screen.progress[2].rfind("ERROR Couldn't update " + dir.path() +
                                         "basewrd2.txt: Cannot create file " + dir.path(),
                                     0),
            0u)
      << screen.progress[2];
  EXPECT_EQ(dir.read("BASEWRD1.txt"), one);
  EXPECT_EQ(dir.read("BASEWRD2.txt"), two);
  EXPECT_FALSE(dir.exists("basewrd1.tmp"));
  EXPECT_FALSE(dir.exists("tavix.journal"));
  struct stat st {};
  EXPECT_EQ(::stat((dir.path() + "basewrd2.tmp").c_str(), &st), 0);  // not ours to remove
}

TEST_F(UpdateTest, ListsFromFourOnAreRewrittenEvenWhenNoListWasLoaded) {
  // With the first three lists off nothing is loaded, so no family exists:
  // every word, headword included, takes its own count of the run.
  dir.write("BASEWRD4.txt", crlf({"ABLE 5", "\tABLY 2"}));
  settings.numlists = 4;
  settings.Basewrd1_on = settings.Basewrd2_on = settings.Basewrd3_on = false;
  scan({"ABLE", "ABLY", "ABLY"});
  FileCommit lists(dir.path());
  updatebaselists(log, store, chartable, settings, lists);
  lists.commit(nullptr);
  EXPECT_EQ(dir.read("BASEWRD4.txt"), crlf({"ABLE 6", "\tABLY 4"}));
  EXPECT_EQ(screen.progress,
            std::vector<std::string>{"  Updating: " + dir.path() + "basewrd4.txt"});
}

TEST_F(UpdateTest, UnreadableListIsAFileError) {
  settings.numlists = 1;
  FileCommit lists(dir.path());
  EXPECT_THROW(updatebaselists(log, store, chartable, settings, lists), FileError);
  EXPECT_EQ(
      screen.progress.back().rfind("ERROR Couldn't update " + dir.path() + "basewrd1.txt: ", 0),
      0u);
}

TEST_F(UpdateTest, CommentsAndTheBytesAfterACtrlZAreKeptAsTheyWere) {
  // HOUSE's family: HOUSE once and HOUSES twice; two comments inside it
  // that begin with a blank and a tab; after a Ctrl-Z (two files joined), a
  // family the loader never reads, stray bytes and no line end.
  struct Case {
    const char* name;
    std::string list;
    std::string updated;
  };
  const std::string tail =
      "\x1a"
      "DOG 5\r\n\tDOGS 1\r\n\x1a\xff\x00 no end";
  const Case cases[] = {
      {"Windows-1252",
       "house 1\r\n #note on houses\r\n\tHOUSES 2\r\n\t#  see also HOME\r\n\r\n12345\r\n" + tail,
       crlf({"HOUSE 4", " #note on houses", "\tHOUSES 4", "\t#  see also HOME", "", "12345"}) +
           tail},
      {"UTF-8 with its mark",
       "\xEF\xBB\xBFhouse 1\n #note \xE2\x86\x92 houses\n\tHOUSES 2\n\t#  see also HOME\n" + tail,
       "\xEF\xBB\xBF" +
           crlf({"HOUSE 4", " #note \xE2\x86\x92 houses", "\tHOUSES 4", "\t#  see also HOME"}) +
           tail},
      {"lone CRs before the Ctrl-Z", "HOUSE 1\n\tHOUSES 2\n\r\r" + tail,
       crlf({"HOUSE 4", "\tHOUSES 4"}) + "\r\r" + tail},
      {"nothing before the Ctrl-Z", tail, tail},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir folder;
    settings.progdir = folder.path();
    settings.numlists = 1;
    folder.write("BASEWRD1.txt", c.list);
    storereset(store);
    counters = RunCounters{};
    scan({"HOUSE", "HOUSES", "HOUSES", "DOG", "NOTE", "SEE"});
    loadall();
    FileCommit lists(folder.path());
    updatebaselists(log, store, chartable, settings, lists);
    lists.commit(nullptr);
    EXPECT_EQ(folder.read("BASEWRD1.txt"), c.updated);

    // Read again, the list holds the same words: NOTE and SEE are in no family.
    storereset(store);
    counters = RunCounters{};
    scan({"HOUSE", "HOUSES", "DOG", "NOTE", "SEE"});
    loadall();
    EXPECT_EQ(code("NOTE"), kOtherCode);
    EXPECT_EQ(code("SEE"), kOtherCode);
    EXPECT_EQ(code("DOG"), kOtherCode);
    EXPECT_EQ(counters.listtypes[1], c.list == tail ? 0 : 2);
  }
}

}  // namespace
}  // namespace tavix
