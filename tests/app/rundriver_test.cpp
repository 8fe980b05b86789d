/*
 * Drives a whole run through RunState and a FakeScreen. It checks the naming rules for results
 * files, the list pruning and limits of checkfiles, the walk of nextfile, and openresults. It also
 * checks initrun, which copies the boxes, clears the counters, opens the scratch files temp$$$.dvp
 * and tree.dvp, and refuses missing base lists. Process_filesClick then combines these steps and
 * must leave no scratch or results file behind when it stops or throws.
 */
#include "app/rundriver.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/fileerror.h"
#include "support/fakescreen.h"
#include "support/tempdir.h"

namespace tavix {
namespace {

// A program directory with the three base lists and two small texts.
class RunDriver : public ::testing::Test {
 protected:
  // Each base list holds the one line "WORD". programstart then reads the state from this folder,
  // and the first test expects this folder as progdir with three lists found.
  RunDriver() : rs(screen) {
    for (const char* list : {"BASEWRD1.txt", "BASEWRD2.txt", "BASEWRD3.txt"}) {
      dir.write(list, crlf({"WORD"}));
    }
    dir.write("a.txt", crlf({"one two"}));
    dir.write("b.txt", crlf({"three"}));
    programstart(rs);
  }

  // The ERROR lines of the log.
  std::vector<std::string> errors() const {
    // rfind at position 0 matches only at the start, so this keeps the lines that begin with
    // "ERROR".
    std::vector<std::string> out;
    for (const std::string& l : screen.progress) {
      if (l.rfind("ERROR", 0) == 0) out.push_back(l);
    }
    return out;
  }

  TempDir dir;
  FakeScreen screen;
  RunState rs;
};

TEST_F(RunDriver, ProgramStartTakesTheCurrentDirectory) {
  EXPECT_EQ(rs.progdir, dir.path());
  EXPECT_EQ(rs.numlists, 3);
}

TEST(ResultsNames, BatchRule) {
  const struct {
    const char* input;
    const char* results;
  } cases[] = {
      {"/texts/story.dos", "/texts/story_tavix.txt"},
      {"a.b.txt", "a_tavix.b_tavix.txt"},
      {"x_tavix.txt", "x_tavix_tavix.txt"},
      {"notes", "notes_tavix.txt"},
      {"my.dir/notes", "my.dir/notes_tavix.txt"},
      {"/d/one.txt", "/d/one_tavix.txt"},
  };
  // The last extension becomes "_tavix.txt", and "_tavix" goes before every other dot of the
  // file-name part. Dots in the folder part stay, and a name already ending "_tavix" gets a second
  // one.
  for (const auto& c : cases) EXPECT_EQ(batchresultsname(c.input), c.results) << c.input;
}

TEST(ResultsNames, SaveRule) {
  const struct {
    const char* chosen;
    const char* results;
  } cases[] = {
      {"report", "report_tavix.txt"},
      {"my.results.txt", "my_tavix.results_tavix.txt"},
      {"x_tavix.txt", "x_tavix.txt"},
      {"x_tavix.doc", "x_tavix.txt"},
      {"/r/out", "/r/out_tavix.txt"},
      {"/r_tavix.d/out", "/r_tavix.d/out.txt"},  // the whole name is searched
      {"X_TAVIX.txt", "X_TAVIX_tavix.txt"},     // the search minds letter case
  };
  // Unlike the batch rule, a name with "_tavix" anywhere in it, folder included, only gets ".txt"
  // as its extension; the search minds letter case.
  for (const auto& c : cases) EXPECT_EQ(saveresultsname(c.chosen), c.results) << c.chosen;
}

TEST_F(RunDriver, SaveCommandAsksBeforeNamingAnExistingFile) {
  // The chosen name does not exist yet, so no question is asked and the label shows the new
  // results name.
  EXPECT_TRUE(chooseresultsfile(rs, dir.path() + "out"));
  EXPECT_EQ(rs.resultsname, dir.path() + "out_tavix.txt");
  EXPECT_EQ(screen.label, rs.resultsname);
  EXPECT_TRUE(screen.questions.empty());

  dir.write("new_tavix.txt", "old");
  // The two questions take these answers in order. No keeps the earlier name and returns false;
  // Yes accepts "new.txt", which maps to the same existing file.
  screen.answers = {false, true};
  EXPECT_FALSE(chooseresultsfile(rs, "new"));
  EXPECT_EQ(rs.resultsname, dir.path() + "out_tavix.txt");  // Cancel keeps the old name
  EXPECT_EQ(screen.label, rs.resultsname);
  EXPECT_TRUE(chooseresultsfile(rs, "new.txt"));
  EXPECT_EQ(rs.resultsname, "new_tavix.txt");
  EXPECT_EQ(screen.questions, (std::vector<std::string>{"File new_tavix.txt exists. Overwrite?",
                                                        "File new_tavix.txt exists. Overwrite?"}));
}

TEST_F(RunDriver, CheckfilesRemovesMissingFilesAndTheResultsFile) {
  // Both files exist and differ only in case. Only the entry equal to resultsname is dropped, and
  // the empty entry is logged as not found.
  dir.write("r_tavix.txt", "");
  dir.write("R_TAVIX.TXT", "");
  rs.resultsname = "r_tavix.txt";
  screen.files = {"a.txt", "gone1.txt", "gone2.txt", "r_tavix.txt", "", "R_TAVIX.TXT", "b.txt"};
  checkfiles(rs);
  EXPECT_FALSE(rs.cannotrun);
  // Bad entries are removed from the list itself and logged as errors. No message box appears and
  // the run is still allowed.
  EXPECT_EQ(screen.files, (std::vector<std::string>{"a.txt", "R_TAVIX.TXT", "b.txt"}));
  EXPECT_EQ(errors(), (std::vector<std::string>{"ERROR gone1.txt not found", "ERROR gone2.txt not found",
                                                "ERROR r_tavix.txt same as results file",
                                                "ERROR  not found"}));
  EXPECT_TRUE(screen.messages.empty());
}

// Each case must set cannotrun, show one message and end the log with its line: an empty list, a
// list whose only file is missing, and 65 files outside batch mode.
TEST_F(RunDriver, CheckfilesCannotRunCases) {
  const struct {
    std::vector<std::string> files;
    bool batch;
    const char* message;
    const char* log;
  } cases[] = {
      {{}, false, "No files selected for processing, cannot run",
       "ERROR No Files selected for processing cannot run"},
      {{"gone.txt"}, false, "No files selected for processing, cannot run",
       "ERROR No File\ts selected for processing cannot run"},
      {std::vector<std::string>(65, "a.txt"), false,
       "More than 64 files selected for processing, cannot run",
       "ERROR More than 64 files selected for processing cannot run"},
  };
  for (const auto& c : cases) {
    FakeScreen s;
    RunState r(s);
    s.files = c.files;
    s.setbox(Box::BatchFiles, c.batch);
    checkfiles(r);
    EXPECT_TRUE(r.cannotrun);
    EXPECT_EQ(s.messages, std::vector<std::string>{c.message});
    EXPECT_EQ(s.progress.back(), c.log);
  }
  // 64 files, or more in batch mode, may run.
  for (const auto& [count, batch] : {std::pair{64, false}, std::pair{65, true}}) {
    FakeScreen s;
    RunState r(s);
    s.files.assign(static_cast<std::size_t>(count), "a.txt");
    s.setbox(Box::BatchFiles, batch);
    checkfiles(r);
    EXPECT_FALSE(r.cannotrun) << count;
    EXPECT_TRUE(s.messages.empty());
  }
}

TEST_F(RunDriver, NextfileWalksTheListAndStopsAtAnEmptyLine) {
  screen.files = {"a.txt", "", "b.txt"};
  std::string name = "x";
  // Entries come back in order and each one counts in filecount. An empty entry ends the walk,
  // clears name and leaves the count as it was.
  EXPECT_TRUE(nextfile(rs, name));
  EXPECT_EQ(name, "a.txt");
  EXPECT_EQ(rs.filecount, 1);
  EXPECT_FALSE(nextfile(rs, name));
  EXPECT_EQ(name, "");
  EXPECT_EQ(rs.filecount, 1);
  // A count past the end of the list also yields false.
  rs.filecount = 3;
  EXPECT_FALSE(nextfile(rs, name));
}

TEST_F(RunDriver, OpenresultsNamesEachBatchFileAndRefusesAnUnnamedResultsFile) {
  // With no results name, openresults sets cannotrun, shows a message, logs an error and creates
  // no "_tavix.txt".
  EXPECT_FALSE(openresults(rs));
  EXPECT_TRUE(rs.cannotrun);
  EXPECT_EQ(screen.messages, std::vector<std::string>{"No save file selected, cannot run"});
  EXPECT_EQ(errors(), std::vector<std::string>{"ERROR Save File not set, cannot run"});
  EXPECT_FALSE(dir.exists("_tavix.txt"));

  screen.setbox(Box::BatchFiles, true);
  screen.files = {"a.txt", "b.txt"};
  // In batch mode the name comes from the file at filecount, counted from 1: 2 picks b.txt, giving
  // b_tavix.txt. That file is created and left open for the caller to close.
  rs.filecount = 2;
  EXPECT_TRUE(openresults(rs));
  EXPECT_EQ(rs.resultsname, "b_tavix.txt");
  EXPECT_EQ(screen.label, "b_tavix.txt");
  EXPECT_TRUE(rs.resultsopen);
  EXPECT_TRUE(dir.exists("b_tavix.txt"));
  rs.results.close();
  rs.resultsopen = false;
}

TEST_F(RunDriver, InitrunReportsEveryMissingBaseListAndTouchesNothing) {
  dir.write("BASEWRD5.txt", "");
  // Lists 1 to 3 exist and BASEWRD5 is written, so with six lists BASEWRD4 and BASEWRD6 are
  // missing. Each is reported before initrun stops, and no scratch file is opened.
  rs.numlists = 6;
  screen.defaultanswer = false;  // no list file to rename here anyway
  initrun(rs);
  EXPECT_TRUE(rs.cannotrun);
  EXPECT_EQ(errors(), (std::vector<std::string>{
                          "ERROR " + dir.path() + "BASEWRD4.txt not found, cannot run",
                          "ERROR " + dir.path() + "BASEWRD6.txt not found, cannot run"}));
  EXPECT_FALSE(dir.exists("temp$$$.dvp"));
  EXPECT_FALSE(dir.exists("tree.dvp"));
  EXPECT_FALSE(rs.tempopen);
}

TEST_F(RunDriver, InitrunNeedsNoListWhenAllThreeAreOff) {
  for (const char* list : {"BASEWRD1.txt", "BASEWRD2.txt", "BASEWRD3.txt"}) {
    std::remove((dir.path() + list).c_str());
  }
  // No BASEWRD file exists here, yet with the first three lists off initrun still runs. It opens
  // both scratch files, which cleanuprun deletes.
  rs.numlists = 5;
  screen.setbox(Box::Basewrd1_on, false);
  screen.setbox(Box::Basewrd2_on, false);
  screen.setbox(Box::Basewrd3_on, false);
  initrun(rs);
  EXPECT_FALSE(rs.cannotrun);
  EXPECT_FALSE(rs.baselistson);
  EXPECT_TRUE(dir.exists("temp$$$.dvp"));
  EXPECT_TRUE(dir.exists("tree.dvp"));
  cleanuprun(rs);
  EXPECT_FALSE(dir.exists("temp$$$.dvp"));
  EXPECT_FALSE(dir.exists("tree.dvp"));
}

TEST_F(RunDriver, InitrunCopiesTheSettingsAndClearsTheCounters) {
  screen.setbox(Box::Writenumbers, false);
  screen.setbox(Box::Basewrd2_on, false);
  screen.setbox(Box::Mark_Texts, true);
  screen.setbox(Box::Udate_Basewords, true);
  screen.setbox(Box::Zero_base, true);
  rs.totaltokens = 5;
  rs.listtypes[65] = 2;
  rs.listtokens[3] = 4;
  rs.rangefamilies[64] = 1;
  rs.uniquewords = 9;
  // initrun copies the boxes into rs, clears the counters and tables, opens the scratch files and
  // fills chartable, where 'A' reads 2.
  initrun(rs);
  EXPECT_FALSE(rs.Writenumbers);
  EXPECT_TRUE(rs.others);
  EXPECT_TRUE(rs.Basewrd1_on);
  EXPECT_FALSE(rs.Basewrd2_on);
  EXPECT_TRUE(rs.baselistson);
  EXPECT_TRUE(rs.Mark_Texts);
  EXPECT_FALSE(rs.Overwrite);
  EXPECT_TRUE(rs.Udate_Basewords);
  EXPECT_TRUE(rs.Zero_base);
  EXPECT_EQ(rs.totaltokens, 0);
  EXPECT_EQ(rs.listtypes[65], 0);
  EXPECT_EQ(rs.listtokens[3], 0);
  EXPECT_EQ(rs.rangefamilies[64], 0);
  EXPECT_EQ(rs.uniquewords, 0);
  EXPECT_EQ(rs.nodecount, 0);
  EXPECT_TRUE(rs.tempopen);
  EXPECT_EQ(rs.chartable['A'], 2);
  // A second initrun closes and re-creates the open scratch files.
  rs.tempwriter.write("left over");
  // Text left in the open scratch file must not stop the second initrun, and the file must still
  // be gone after cleanup.
  initrun(rs);
  cleanuprun(rs);
  EXPECT_FALSE(dir.exists("temp$$$.dvp"));
}

TEST_F(RunDriver, CannotRunCasesLeaveNoFilesBehind) {
  // An empty list; a list of missing files; no results file named; a missing
  // base list.
  const struct {
    std::vector<std::string> files;
    const char* results;
    bool removelist;
    std::vector<std::string> messages;
  } cases[] = {
      {{}, "r_tavix.txt", false, {"No files selected for processing, cannot run"}},
      {{"gone.txt"}, "r_tavix.txt", false, {"No files selected for processing, cannot run"}},
      {{"a.txt"}, "", false, {"No save file selected, cannot run"}},
      {{"a.txt"}, "r_tavix.txt", true, {}},
  };
  for (const auto& c : cases) {
    TempDir d;
    FakeScreen s;
    RunState r(s);
    if (!c.removelist) d.write("BASEWRD1.txt", "");
    d.write("BASEWRD2.txt", "");
    d.write("BASEWRD3.txt", "");
    d.write("a.txt", crlf({"one"}));
    s.files = c.files;
    s.defaultanswer = false;
    programstart(r);
    r.resultsname = c.results;
    Process_filesClick(r);
    // Whichever check stops it, Process_filesClick leaves no scratch file and no results file, and
    // the results flag is off.
    EXPECT_TRUE(r.cannotrun);
    EXPECT_EQ(s.messages, c.messages);
    EXPECT_FALSE(d.exists("temp$$$.dvp"));
    EXPECT_FALSE(d.exists("tree.dvp"));
    EXPECT_FALSE(d.exists("r_tavix.txt"));
    EXPECT_FALSE(r.resultsopen);
  }
}

TEST_F(RunDriver, AMissingListAndAnEmptyFileListAreBothReported) {
  std::remove((dir.path() + "BASEWRD2.txt").c_str());
  screen.defaultanswer = false;
  Process_filesClick(rs);
  EXPECT_TRUE(rs.cannotrun);
  // Both checks run and are logged, the missing base list before the empty file list.
  EXPECT_EQ(errors(), (std::vector<std::string>{
                          "ERROR " + dir.path() + "BASEWRD2.txt not found, cannot run",
                          "ERROR No Files selected for processing cannot run"}));
}

TEST_F(RunDriver, AFileErrorEndsTheRunAndCleansUp) {
  // The results file lies in a directory that does not exist.
  rs.resultsname = dir.path() + "no/such/dir/r_tavix.txt";
  screen.files = {"a.txt"};
  // The FileError leaves Process_filesClick only after every open flag is cleared and the scratch
  // files are deleted.
  EXPECT_THROW(Process_filesClick(rs), FileError);
  EXPECT_FALSE(rs.resultsopen);
  EXPECT_FALSE(rs.tempopen);
  EXPECT_FALSE(rs.treeopen);
  EXPECT_FALSE(dir.exists("temp$$$.dvp"));
  EXPECT_FALSE(dir.exists("tree.dvp"));
}

TEST_F(RunDriver, AWholeRunWritesTheReportAndRemovesTheScratchFiles) {
  rs.resultsname = "r_tavix.txt";
  screen.files = {"a.txt", "gone.txt", "b.txt"};
  Process_filesClick(rs);
  EXPECT_FALSE(rs.cannotrun);
  EXPECT_EQ(rs.filecount, 2);
  // The missing gone.txt is dropped from the list, so two files are counted and both appear in the
  // one results file, which is closed at the end.
  EXPECT_EQ(screen.files, (std::vector<std::string>{"a.txt", "b.txt"}));
  EXPECT_FALSE(rs.resultsopen);
  const std::string results = dir.read("r_tavix.txt");
  EXPECT_NE(results.find(" Processing file: a.txt\r\n"), std::string::npos);
  EXPECT_NE(results.find(" Processing file: b.txt\r\n"), std::string::npos);
  EXPECT_NE(results.find(" ...Finished\r\n"), std::string::npos);
  EXPECT_FALSE(dir.exists("temp$$$.dvp"));
  EXPECT_FALSE(dir.exists("tree.dvp"));
}

TEST_F(RunDriver, BatchModeWritesOneReportPerFile) {
  screen.setbox(Box::BatchFiles, true);
  dir.write("a_tavix.txt", "old");
  screen.files = {"a.txt", "b.txt"};
  Process_filesClick(rs);
  EXPECT_FALSE(rs.cannotrun);
  EXPECT_EQ(rs.filecount, 2);
  EXPECT_EQ(rs.resultsname, "b_tavix.txt");
  // The existing a_tavix.txt is replaced without any question being asked.
  EXPECT_TRUE(screen.questions.empty());
  const std::string a = dir.read("a_tavix.txt");
  const std::string b = dir.read("b_tavix.txt");
  // Each report starts with its own file and b's report holds nothing of a.txt, so each file gets
  // a fresh results file; resultsname ends at the last one.
  EXPECT_EQ(a.rfind(" Processing file: a.txt\r\n", 0), 0u);
  EXPECT_EQ(b.rfind(" Processing file: b.txt\r\n", 0), 0u);
  EXPECT_EQ(b.find("a.txt"), std::string::npos);
  EXPECT_FALSE(dir.exists("temp$$$.dvp"));
  EXPECT_FALSE(dir.exists("tree.dvp"));
}

}  // namespace
}  // namespace tavix
