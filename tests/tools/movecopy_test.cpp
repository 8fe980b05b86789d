/*
 * Tests for movecopybasewords, which moves or copies selected word families from one list file in
 * a folder into another, and for planmovecopy, which counts the same selection without writing
 * anything. The fixture runs the tool against a fresh TempDir and captures the tool's progress
 * lines on a FakeScreen through a ProgressLog. Each test writes a source such as basewrd1.txt,
 * sometimes a target basewrd4.txt, runs once per case in a loop, and then compares the exact bytes
 * of both files and the captured lines. Backups made by a run are checked through listbackups and
 * restorebackup.
 */
#include "tools/movecopy.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>

#include "base/backups.h"
#include "base/fileerror.h"
#include "tools/headwordlist.h"
#include "support/fakescreen.h"
#include "support/tempdir.h"

namespace tavix {
namespace {

class MoveCopy : public ::testing::Test {
 protected:
  // screen is declared before log, so it is built first and log can safely refer to it.
  MoveCopy() : log(screen) {}

  bool run(const MoveCopySettings& settings) {
    // chartable is passed to the tool, which fills it, so a test can check which character classes
    // were loaded.
    return movecopybasewords(log, chartable, dir.path(), settings);
  }

  // The progress lines of the tool's closing log line: the text and its
  // empty line.
  std::vector<std::string> wrote(int written, int families, const std::string& target) {
    // dir.path() ends in a separator, so the path is made by plain concatenation. target is the
    // name the tool reports, which can differ in letter case from the file on disk.
    return {" Wrote " + std::to_string(written) + " families out of " +
                std::to_string(families) + " to file " + dir.path() + target,
            " "};
  }

  std::vector<std::string> files() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
      names.push_back(e.path().filename().string());
    }
    // directory_iterator gives no fixed order, so the names are sorted before comparing.
    std::sort(names.begin(), names.end());
    return names;
  }

  TempDir dir;
  FakeScreen screen;
  ProgressLog log;
  CharTable chartable{};
};

// Three families; ABLE and CAT hold a count of 0, BACK does not.
const std::string kList = crlf({"# graded list", "ABLE 3", "\tably 0", "back 2", "*BACKS 5", "CAT"});

// Sets the copy and headwords-only options for one case and gives the exact bytes each file should
// hold afterwards.
struct ModeCase {
  const char* name;
  bool copy;
  bool headwordsonly;
  std::string target;
  std::string source;
};

TEST_F(MoveCopy, ThreeModesWithTheDefaults) {
  // Only a move takes lines out of the source, and it adds an empty line at the end.
  // Headwords-only keeps just the headword lines. ably and a bare CAT come out as ABLY and CAT 0
  // in every mode.
  const ModeCase cases[] = {
      {"move", false, false, crlf({"OLD 1", "ABLE 3", "\tABLY 0", "CAT 0"}),
       crlf({"# graded list", "back 2", "*BACKS 5", ""})},
      {"copy", true, false, crlf({"OLD 1", "ABLE 3", "\tABLY 0", "CAT 0"}), kList},
      {"headwords only", false, true, crlf({"OLD 1", "ABLE 3", "CAT 0"}), kList},
      {"copy headwords only", true, true, crlf({"OLD 1", "ABLE 3", "CAT 0"}), kList},
  };
  for (const ModeCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Upper-case file names on disk are found from the lower-case defaults.
    dir.write("BASEWRD1.txt", kList);
    dir.write("BASEWRD4.txt", crlf({"OLD 1"}));
    // The fixture is shared by all cases, so the files are rewritten and the captured lines
    // cleared before each one.
    screen.progress.clear();
    MoveCopySettings settings;
    settings.Copy_Words = c.copy;
    settings.headwrds_only = c.headwordsonly;
    EXPECT_TRUE(run(settings));
    EXPECT_EQ(chartable, defaultchartable());  // the tool loads the classes
    EXPECT_EQ(dir.read("BASEWRD4.txt"), c.target);
    EXPECT_EQ(dir.read("BASEWRD1.txt"), c.source);
    // The report uses the lower-case default name, while files() shows that the upper-case file
    // was reused and no second target was made.
    EXPECT_EQ(screen.progress, wrote(2, 3, "basewrd4.txt"));
    EXPECT_EQ(files(), (std::vector<std::string>{"BASEWRD1.txt", "BASEWRD4.txt"}));
  }
}

// limit is the raw text the tool parses, so cases can test spacing and text that is not a number.
struct CompareCase {
  Compare compare;
  const char* limit;
  bool familytotals;
  std::string selected;  // the headword lines written
};

TEST_F(MoveCopy, ComparisonsAndFamilyTotals) {
  // Family totals: ABLE 7, BACK 10, CAT 3, DOG 7.
  dir.write("basewrd1.txt", crlf({"ABLE 3", "\tABLY 4", "BACK 10", "CAT 1", "\tCATS 2", "DOG 0",
                                  "\tDOGS 7"}));
  // Without totals a family is picked when any of its lines matches. For example, greater_than 3
  // picks ABLE because of ABLY 4, and DOG because of DOGS 7. With totals only the sum counts, so
  // equal_to 7 picks ABLE (3+4) and DOG (0+7).
  const CompareCase cases[] = {
      {Compare::greater_than, "3", false, crlf({"ABLE 3", "BACK 10", "DOG 0"})},
      {Compare::greater_than, "7", true, crlf({"BACK 10"})},
      {Compare::equal_to, "7", false, crlf({"DOG 0"})},
      {Compare::equal_to, "7", true, crlf({"ABLE 3", "DOG 0"})},
      {Compare::less_than, "2", false, crlf({"CAT 1", "DOG 0"})},
      {Compare::less_than, "4", true, crlf({"CAT 1"})},
      {Compare::less_than, "0", false, ""},
      {Compare::equal_to, " 10", false, crlf({"BACK 10"})},
      {Compare::equal_to, "$A", false, crlf({"BACK 10"})},
      // Text that is no number (as a whole) is the limit 0.
      {Compare::equal_to, "7x", false, crlf({"DOG 0"})},
      {Compare::equal_to, "", false, crlf({"DOG 0"})},
  };
  for (const CompareCase& c : cases) {
    SCOPED_TRACE(std::string("limit '") + c.limit + "' totals " + (c.familytotals ? "on" : "off") +
                 " compare " + std::to_string(static_cast<int>(c.compare)));
    MoveCopySettings settings;
    settings.compare = c.compare;
    settings.limit = c.limit;
    settings.usefamilytotal = c.familytotals;
    // Headwords-only without copy leaves the source unchanged, so the single source written above
    // serves every case. Replacing stops the target from building up across cases.
    settings.headwrds_only = true;
    settings.appendtofile = false;
    ASSERT_TRUE(run(settings));
    EXPECT_EQ(dir.read("basewrd4.txt"), c.selected);
  }
}

// The plan counts what OK would select, and touches nothing: no file, no
// log line, no backup.
TEST_F(MoveCopy, PlanCountsWhatOkWouldSelectWithoutWriting) {
  // The trailing "7 8" line is not counted as a family, so families stays 4.
  const std::string list =
      crlf({"ABLE 3", "\tABLY 4", "BACK 10", "CAT 1", "\tCATS 2", "DOG 0", "\tDOGS 7", "7 8"});
  struct Case {
    Compare compare;
    const char* limit;
    bool familytotals;
    bool copy;
    int selected;
  };
  const Case cases[] = {
      {Compare::equal_to, "0", false, false, 1},  // the start state: a move of DOG
      {Compare::greater_than, "3", false, false, 3},
      {Compare::equal_to, "7", true, true, 2},
      {Compare::less_than, "0", false, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.selected);
    dir.write("basewrd1.txt", list);
    screen.progress.clear();
    MoveCopySettings settings;
    settings.compare = c.compare;
    settings.limit = c.limit;
    settings.usefamilytotal = c.familytotals;
    settings.Copy_Words = c.copy;
    const MoveCopyPlan plan = planmovecopy(dir.path(), settings);
    EXPECT_TRUE(plan.canrun);
    // The source is checked right after planning to show the plan changed nothing on disk.
    EXPECT_EQ(plan.families, 4);
    EXPECT_EQ(plan.selected, c.selected);
    EXPECT_EQ(plan.sourcename, dir.path() + "basewrd1.txt");
    EXPECT_EQ(plan.targetname, dir.path() + "basewrd4.txt");
    EXPECT_EQ(files(), (std::vector<std::string>{"basewrd1.txt"}));
    EXPECT_EQ(dir.read("basewrd1.txt"), list);
    EXPECT_TRUE(listbackups().empty());
    EXPECT_TRUE(screen.progress.empty());
    // OK then does what the plan said.
    ASSERT_TRUE(run(settings));
    // The report is the second-to-last line because wrote() ends with the empty " " line. Any
    // error lines come before it.
    EXPECT_EQ(screen.progress[screen.progress.size() - 2],
              wrote(c.selected, 4, "basewrd4.txt")[0]);
    // The target and the backups from this run are removed, so the next case again starts with one
    // file and no backups.
    std::filesystem::remove(dir.path() + "basewrd4.txt");
    for (const Backup& b : listbackups()) std::filesystem::remove_all(b.folder);
  }
  // No plan for a missing source or one that is its own target.
  MoveCopySettings missing;
  missing.from = "none";
  EXPECT_FALSE(planmovecopy(dir.path(), missing).canrun);
  MoveCopySettings same;
  // This names the lower-case basewrd1.txt in another letter case, so the plan sees it as the
  // source itself.
  same.to = "BASEWRD1";
  EXPECT_FALSE(planmovecopy(dir.path(), same).canrun);
}

TEST_F(MoveCopy, FamilyTotalBeyondThirtyTwoBitsIsNotWrapped) {
  // Each count fits in 32 bits, but the total 4294967294 would wrap to -2 in a 32-bit int. That
  // would be less than 2 and wrongly pick ABLE, so only BACK may be copied.
  dir.write("basewrd1.txt", crlf({"ABLE 2147483647", "\tABLY 2147483647", "BACK 1"}));
  MoveCopySettings settings;
  settings.compare = Compare::less_than;
  settings.usefamilytotal = true;
  settings.limit = "2";
  settings.Copy_Words = true;
  ASSERT_TRUE(run(settings));
  EXPECT_EQ(dir.read("basewrd4.txt"), crlf({"BACK 1"}));
}

TEST_F(MoveCopy, MoveLeavesCommentsBlankLinesAndOrphansInPlace) {
  dir.write("basewrd1.txt", crlf({
                                "# top",         // before any headword: stays
                                "\tORPHAN 0",    // member without headword: stays
                                "ABLE 0",        // moved
                                "# inside",      // stays at the family's place
                                "\tABLY 1",      // moved
                                "\t# tabbed",    // a comment to the parser, moved with the family
                                "",              // stays
                                "BACK 1",        // not selected
                                "\tBACKS 2",
                                "CAT 0",         // moved
                                "\t123",         // a member line without a word, moved with it
                                "#end",          // stays
                            }));
  MoveCopySettings settings;
  ASSERT_TRUE(run(settings));
  EXPECT_EQ(dir.read("basewrd4.txt"),
            crlf({"ABLE 0", "\tABLY 1", "\t# tabbed", "CAT 0", "\t123"}));
  // In a move, the unselected lines stay in their original order, and one more empty line is added
  // at the end.
  EXPECT_EQ(dir.read("basewrd1.txt"),
            crlf({"# top", "\tORPHAN 0", "# inside", "", "BACK 1", "\tBACKS 2", "#end", ""}));
  // Line numbers count the lines as they stand after the earlier moves.
  std::vector<std::string> expected = {
      "SKIPPING  \tORPHAN 0",
      " ",
      "ERROR  Member word in basewrd file has no associated headword! Skipping line: 2",
      "SKIPPING  \t123",
      " ",
      "ERROR  Invalid type in basewrd file! Skipping line: 8",
  };
  for (const std::string& line : wrote(2, 3, "basewrd4.txt")) expected.push_back(line);
  EXPECT_EQ(screen.progress, expected);
}

TEST_F(MoveCopy, NoLineIsLostAndTheBytesAfterACtrlZStayInBothFiles) {
  // HOUSE's family holds a count of 0 and two comments that begin with a
  // blank and a tab; after the source's Ctrl-Z, a family nobody reads.
  const std::string sourcetail = "\x1a" "DOG 0\r\n\tDOGS 0\r\n";
  // The comment lines begin with a blank or a tab and belong to HOUSE's family. The bytes after
  // the Ctrl-Z are never read, so DOG is not counted: one family out of two is written.
  const std::string source = crlf({"# graded list", "HOUSE 0", " #note on houses", "\tHOUSES 0",
                                   "\t#  see also HOME", "BACK 2"}) +
                             sourcetail;
  // The target's own tail after a Ctrl-Z, including a non-ASCII byte, must survive an append
  // unchanged.
  const std::string targettail = "\x1aold \xff tail";
  struct Case {
    const char* name;
    bool copy;
    bool headwordsonly;
    bool append;
    std::string target;
    std::string source;
  };
  // Only a move carries the family's comment lines. The copy and headwords-only cases leave them
  // out of the target, and an append puts the new lines before the target's Ctrl-Z tail. Replacing
  // the target drops its tail completely.
  const Case cases[] = {
      {"move", false, false, true,
       crlf({"ABLE 1", "HOUSE 0", " #note on houses", "\tHOUSES 0", "\t#  see also HOME"}) +
           targettail,
       crlf({"# graded list", "BACK 2", ""}) + sourcetail},
      {"move, target replaced", false, false, false,
       crlf({"HOUSE 0", " #note on houses", "\tHOUSES 0", "\t#  see also HOME"}),
       crlf({"# graded list", "BACK 2", ""}) + sourcetail},
      {"copy", true, false, true, crlf({"ABLE 1", "HOUSE 0", "\tHOUSES 0"}) + targettail, source},
      {"headwords only", false, true, true, crlf({"ABLE 1", "HOUSE 0"}) + targettail, source},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dir.write("basewrd1.txt", source);
    dir.write("basewrd4.txt", crlf({"ABLE 1"}) + targettail);
    MoveCopySettings settings;
    settings.Copy_Words = c.copy;
    settings.headwrds_only = c.headwordsonly;
    settings.appendtofile = c.append;
    screen.progress.clear();
    ASSERT_TRUE(run(settings));
    EXPECT_EQ(dir.read("basewrd4.txt"), c.target);
    EXPECT_EQ(dir.read("basewrd1.txt"), c.source);
    EXPECT_EQ(screen.progress, wrote(1, 2, "basewrd4.txt"));
  }
}

TEST_F(MoveCopy, EveryMoveEndsTheSourceWithOneMoreEmptyLine) {
  struct Case {
    const char* name;
    std::string source;
    std::string after;  // the source after each of two runs
    std::string after2;
    int families;
  };
  // Limit 99 selects nothing, yet each move still rewrites the source and adds an empty line. A
  // last line without a line end first gets one.
  const Case cases[] = {
      {"nothing selected", crlf({"ABLE 5"}), crlf({"ABLE 5", ""}), crlf({"ABLE 5", "", ""}), 1},
      {"no headword", crlf({"# only a comment"}), crlf({"# only a comment", ""}),
       crlf({"# only a comment", "", ""}), 0},
      {"last line without line end", "ABLE 5", crlf({"ABLE 5", ""}), crlf({"ABLE 5", "", ""}), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dir.write("basewrd1.txt", c.source);
    MoveCopySettings settings;
    settings.limit = "99";
    screen.progress.clear();
    ASSERT_TRUE(run(settings));
    EXPECT_EQ(dir.read("basewrd1.txt"), c.after);
    ASSERT_TRUE(run(settings));
    EXPECT_EQ(dir.read("basewrd1.txt"), c.after2);
    // Only the first captured line is compared, and it is the report, which shows that no error
    // line comes before it.
    EXPECT_EQ(screen.progress.front(), wrote(0, c.families, "basewrd4.txt").front());
  }
}

TEST_F(MoveCopy, AppendOrReplaceTheTarget) {
  struct Case {
    const char* name;
    bool append;
    const char* limit;
    std::string before;  // "" : no target file
    std::string after;
  };
  // Appending after a last line without a line end adds a line end first. Replacing when nothing
  // is selected still leaves an empty target file.
  const Case cases[] = {
      {"append", true, "0", crlf({"OLD 1"}), crlf({"OLD 1", "ABLE 0"})},
      {"append to a new file", true, "0", "", crlf({"ABLE 0"})},
      {"append after a last line without line end", true, "0", "OLD 1", crlf({"OLD 1", "ABLE 0"})},
      {"replace", false, "0", crlf({"OLD 1"}), crlf({"ABLE 0"})},
      {"replace with nothing selected", false, "99", crlf({"OLD 1"}), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dir.write("basewrd1.txt", crlf({"ABLE 0"}));
    // The target is deleted first so that an empty before value really means there is no file.
    std::filesystem::remove(dir.path() + "basewrd4.txt");
    if (!c.before.empty()) dir.write("basewrd4.txt", c.before);
    MoveCopySettings settings;
    settings.Copy_Words = true;
    settings.appendtofile = c.append;
    settings.limit = c.limit;
    ASSERT_TRUE(run(settings));
    EXPECT_TRUE(dir.exists("basewrd4.txt"));
    EXPECT_EQ(dir.read("basewrd4.txt"), c.after);
  }
}

TEST_F(MoveCopy, BadMemberCountCountsZero) {
  // "1,000" is read as the bad count 1 and reset to 0. That 0 matches the default selection, so
  // ABLE's family moves while BACK 5 stays.
  dir.write("basewrd1.txt", crlf({"ABLE 5", "\tABLY 1,000", "BACK 5"}));
  MoveCopySettings settings;
  ASSERT_TRUE(run(settings));
  EXPECT_EQ(dir.read("basewrd4.txt"), crlf({"ABLE 5", "\tABLY 0"}));
  EXPECT_EQ(dir.read("basewrd1.txt"), crlf({"BACK 5", ""}));
  ASSERT_GE(screen.progress.size(), 2u);
  // The expected message has no space after the word, so it must match character for character.
  EXPECT_EQ(screen.progress[0], "ERROR  Entry: ABLYhas bad count value: 1 resetting to zero");
}

TEST_F(MoveCopy, MissingSourceTouchesNoFile) {
  MoveCopySettings settings;
  settings.from = "nolist";
  EXPECT_FALSE(run(settings));
  EXPECT_EQ(screen.progress,
            (std::vector<std::string>{"ERROR " + dir.path() + "nolist.txtdoesn't exist!", " "}));
  // When the source is missing, no target is created in the folder.
  EXPECT_TRUE(files().empty());
}

TEST_F(MoveCopy, RefusesToWorkOnOneFileAsSourceAndTarget) {
  const std::string list = crlf({"ABLE 0", "\tABLY 0"});
  dir.write("BASEWRD1.txt", list);
  // link.txt is a symlink to the source, so a name check alone would not catch it. The tool must
  // see that both names lead to the same file.
  ASSERT_EQ(::symlink("BASEWRD1.txt", (dir.path() + "link.txt").c_str()), 0);
  // "basewrd1" differs from BASEWRD1.txt only in letter case and is still found as the source. The
  // error repeats the name as it was given, with .txt added.
  for (const char* to : {"basewrd1", "link"}) {
    SCOPED_TRACE(to);
    screen.progress.clear();
    MoveCopySettings settings;
    settings.to = to;
    EXPECT_FALSE(run(settings));
    EXPECT_EQ(screen.progress,
              (std::vector<std::string>{
                  "ERROR Source and target are the same file: " + dir.path() + to + ".txt", " "}));
    EXPECT_EQ(dir.read("BASEWRD1.txt"), list);
  }
  EXPECT_EQ(files(), (std::vector<std::string>{"BASEWRD1.txt", "link.txt"}));
}

TEST_F(MoveCopy, TheStopListInUseIsNoTarget) {
  // The window's stop list, under its own name, another letter case or a
  // link: refused by both tools, and left as it was.
  const std::string list = crlf({"ABLE 0", "\tABLY 0"});
  const std::string stop = crlf({"THE", "A"});
  dir.write("BASEWRD1.txt", list);
  dir.write("stop.txt", stop);
  ASSERT_EQ(::symlink("stop.txt", (dir.path() + "other.txt").c_str()), 0);
  // The stop list is refused under its own name, in upper case, and through the link other.txt.
  // The same message comes from both tools.
  for (const char* to : {"stop", "STOP", "other"}) {
    SCOPED_TRACE(to);
    const std::vector<std::string> refused = {
        "ERROR The target is the stop list in use, not a list: " + dir.path() + to + ".txt", " "};
    screen.progress.clear();
    MoveCopySettings settings;
    settings.to = to;
    settings.stoplist = dir.path() + "stop.txt";
    EXPECT_FALSE(run(settings));
    EXPECT_EQ(screen.progress, refused);
    screen.progress.clear();
    HeadwordSettings headwords;
    headwords.to = to;
    headwords.stoplist = settings.stoplist;
    EXPECT_FALSE(makeheadwordlist(log, dir.path(), headwords));
    EXPECT_EQ(screen.progress, refused);
    EXPECT_EQ(dir.read("stop.txt"), stop);
    EXPECT_EQ(dir.read("BASEWRD1.txt"), list);
  }
  // Without a stop list in use the same file is an ordinary target.
  MoveCopySettings settings;
  settings.to = "stop";
  settings.Copy_Words = true;
  EXPECT_TRUE(run(settings));
  EXPECT_NE(dir.read("stop.txt"), stop);
}

TEST_F(MoveCopy, RewriteKeepsTheSourcesPermissionsAndLinks) {
  dir.write("real.txt", crlf({"ABLE 0", "BACK 1"}));
  ASSERT_EQ(::chmod((dir.path() + "real.txt").c_str(), 0640), 0);
  // The source is reached through a symlink. The rewrite must write through to real.txt and not
  // replace the link with a regular file.
  ASSERT_EQ(::symlink("real.txt", (dir.path() + "basewrd1.txt").c_str()), 0);
  ASSERT_TRUE(run(MoveCopySettings{}));
  EXPECT_TRUE(std::filesystem::is_symlink(dir.path() + "basewrd1.txt"));
  EXPECT_EQ(dir.read("real.txt"), crlf({"BACK 1", ""}));
  struct stat st {};
  ASSERT_EQ(::stat((dir.path() + "real.txt").c_str(), &st), 0);
  // Only the permission bits are compared, so the file type bits in st_mode do not matter.
  EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST_F(MoveCopy, FailedRewriteLeavesTheSourceIntact) {
  // The new source cannot be written past the file size limit; the old one
  // is read whole beforehand and the small target stays below the limit.
  std::string list = crlf({"ZERO 0"});
  // The source is one 8-byte line plus 40 lines of at least 9 bytes each. The rewritten source is
  // far over the 100-byte limit, while the 8-byte target "ZERO 0\r\n" fits under it.
  for (int i = 0; i < 40; ++i) list += "WORD" + std::to_string(i) + " 5\r\n";
  dir.write("basewrd1.txt", list);
  struct rlimit old {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  struct rlimit small = old;
  small.rlim_cur = 100;
  // SIGXFSZ is ignored so that going over the limit makes the write fail instead of ending the
  // test process.
  void (*oldhandler)(int) = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  bool threw = false;
  try {
    run(MoveCopySettings{});
  } catch (const FileError&) {
    threw = true;
  }
  ::setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldhandler);
  EXPECT_TRUE(threw);
  EXPECT_EQ(dir.read("basewrd1.txt"), list);
  // Nor is the target made: the two are replaced together or not at all.
  EXPECT_EQ(files(), (std::vector<std::string>{"basewrd1.txt"}));
}

TEST_F(MoveCopy, ARestoreBringsBothListsBackByteForByte) {
  // LF line ends and no end on the last line: the backup keeps bytes, not lines.
  const std::string list = "# mine\nABLE 0\n\tABLY 0\nBACK 2\nCAT 0";
  dir.write("BASEWRD1.txt", list);
  // The run uses LF line ends and leaves the last line without an end, so the changed file differs
  // in bytes from the original, not just in lines.
  ASSERT_TRUE(run(MoveCopySettings{}));
  ASSERT_NE(dir.read("BASEWRD1.txt"), list);
  ASSERT_TRUE(dir.exists("basewrd4.txt"));
  const std::vector<Backup> backups = listbackups();
  ASSERT_EQ(backups.size(), 1u);
  EXPECT_EQ(backups[0].command, "move-copy");
  // The one backup is labelled "move-copy". Restoring it rewrites the source exactly as it was and
  // removes the target that the run created.
  restorebackup(log, backups[0]);
  EXPECT_EQ(dir.read("BASEWRD1.txt"), list);
  EXPECT_EQ(files(), (std::vector<std::string>{"BASEWRD1.txt"}));  // the new target is gone
}

}  // namespace
}  // namespace tavix
