/*
 * Runs the run driver against a temporary program folder that holds three one-word base lists and
 * two small texts. A FakeScreen supplies the file list, the ticked boxes and the answers to
 * questions, and records messages, questions and progress lines. The fixture calls programstart
 * after writing the files, so each test starts from the settings it took. The tests cover how the
 * file list is pruned, every case that cannot run, naming of batch results, and the lifetime of
 * the scratch files. They also cover file errors, fatal node errors, cancellation, safe
 * replacement of an earlier results file, and the offer to rename a misnamed list.
 */
#include "run/rundriver.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "base/fileerror.h"
#include "support/fakescreen.h"
#include "support/tempdir.h"

namespace tavix {
namespace {

// A program directory with the three base lists and two small texts.
class RunDriver : public ::testing::Test {
 protected:
  // programstart comes last so it sees the lists already written. As the next test shows, the
  // program folder it takes is the temporary folder.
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
    std::vector<std::string> out;
    for (const std::string& l : screen.progress) {
      // rfind at position 0 tests for the "ERROR" prefix only.
      if (l.rfind("ERROR", 0) == 0) out.push_back(l);
    }
    return out;
  }

  TempDir dir;
  FakeScreen screen;
  RunState rs;
};

TEST_F(RunDriver, ProgramStartTakesTheCurrentDirectory) {
  EXPECT_EQ(rs.settings.progdir, dir.path());
  EXPECT_EQ(rs.settings.numlists, 3);
}

// Missing names are dropped with an ERROR line, and so is the name equal to resultsname. The
// comparison is exact, so R_TAVIX.TXT stays. An empty name is logged as not found with an empty
// name. Two good files remain, so the run may go on and no message box appears.
TEST_F(RunDriver, CheckfilesRemovesMissingFilesAndTheResultsFile) {
  dir.write("r_tavix.txt", "");
  dir.write("R_TAVIX.TXT", "");
  rs.resultsname = "r_tavix.txt";
  screen.files = {"a.txt", "gone1.txt", "gone2.txt", "r_tavix.txt", "", "R_TAVIX.TXT", "b.txt"};
  checkfiles(rs);
  EXPECT_FALSE(rs.cannotrun);
  EXPECT_EQ(screen.files, (std::vector<std::string>{"a.txt", "R_TAVIX.TXT", "b.txt"}));
  EXPECT_EQ(errors(), (std::vector<std::string>{
                          "ERROR gone1.txt not found", "ERROR gone2.txt not found",
                          "ERROR r_tavix.txt same as results file", "ERROR  not found"}));
  EXPECT_TRUE(screen.messages.empty());
}

// Each case gets its own screen and state without programstart. Each must set cannotrun, show
// exactly one message and log the given last line.
TEST_F(RunDriver, CheckfilesCannotRunCases) {
  const struct {
    std::vector<std::string> files;
    bool batch;
    const char* message;
    const char* log;
  } cases[] = {
      {{},
       false,
       "No files selected for processing, cannot run",
       "ERROR No Files selected for processing cannot run"},
      {{"gone.txt"},
       false,
       "No files selected for processing, cannot run",
       "ERROR No File\ts selected for processing cannot run"},
      {std::vector<std::string>(65, "a.txt"), false,
       "More than 64 files selected for processing, cannot run",
       "ERROR More than 64 files selected for processing cannot run"},
  };
  for (const auto& c : cases) {
    FakeScreen s;
    RunState r(s);
    s.files = c.files;
    r.settings.BatchFiles = c.batch;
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
    r.settings.BatchFiles = batch;
    checkfiles(r);
    EXPECT_FALSE(r.cannotrun) << count;
    EXPECT_TRUE(s.messages.empty());
  }
}

// nextfile returns the entry after the filecount already taken and advances the count. An empty
// entry ends the walk, clears name and leaves the count as it was; a count past the list also
// returns false.
TEST_F(RunDriver, NextfileWalksTheListAndStopsAtAnEmptyLine) {
  screen.files = {"a.txt", "", "b.txt"};
  std::string name = "x";
  EXPECT_TRUE(nextfile(rs, name));
  EXPECT_EQ(name, "a.txt");
  EXPECT_EQ(rs.filecount, 1);
  EXPECT_FALSE(nextfile(rs, name));
  EXPECT_EQ(name, "");
  EXPECT_EQ(rs.filecount, 1);
  rs.filecount = 3;
  EXPECT_FALSE(nextfile(rs, name));
}

// With no resultsname, nothing is created, not even a file named from an empty stem.
TEST_F(RunDriver, OpenresultsNamesEachBatchFileAndRefusesAnUnnamedResultsFile) {
  EXPECT_FALSE(openresults(rs));
  EXPECT_TRUE(rs.cannotrun);
  EXPECT_EQ(screen.messages, std::vector<std::string>{"No save file selected, cannot run"});
  EXPECT_EQ(errors(), std::vector<std::string>{"ERROR Save File not set, cannot run"});
  EXPECT_FALSE(dir.exists("_tavix.txt"));

  // In batch mode the name comes from the file at the current filecount: file 2, b.txt, gives
  // b_tavix.txt, which is also shown in the label.
  rs.settings.BatchFiles = true;
  screen.files = {"a.txt", "b.txt"};
  rs.filecount = 2;
  EXPECT_TRUE(openresults(rs));
  EXPECT_EQ(rs.resultsname, "b_tavix.txt");
  EXPECT_EQ(screen.label, "b_tavix.txt");
  EXPECT_TRUE(rs.log.resultsopen);
  EXPECT_TRUE(dir.exists("b_tavix.txt"));
  // The test closes the file itself, since no finishrun follows.
  rs.log.results.close();
  rs.log.resultsopen = false;
}

// Lists 4 to 6 are checked. BASEWRD5 exists, so only 4 and 6 are reported, both of them, and no
// scratch file is made before the check fails.
TEST_F(RunDriver, InitrunReportsEveryMissingBaseListAndTouchesNothing) {
  dir.write("BASEWRD5.txt", "");
  rs.settings.numlists = 6;
  screen.defaultanswer = false;  // no list file to rename here anyway
  initrun(rs);
  EXPECT_TRUE(rs.cannotrun);
  EXPECT_EQ(errors(), (std::vector<std::string>{
                          "ERROR " + dir.path() + "BASEWRD4.txt not found, cannot run",
                          "ERROR " + dir.path() + "BASEWRD6.txt not found, cannot run"}));
  EXPECT_FALSE(dir.exists("temp$$$.dvp"));
  EXPECT_FALSE(dir.exists("tree.dvp"));
  EXPECT_FALSE(rs.scratch.open);
}

// With all three boxes off, the missing lists do not matter, even with numlists at 5. The scratch
// files are still made, and cleanuprun removes both.
TEST_F(RunDriver, InitrunNeedsNoListWhenAllThreeAreOff) {
  for (const char* list : {"BASEWRD1.txt", "BASEWRD2.txt", "BASEWRD3.txt"}) {
    std::remove((dir.path() + list).c_str());
  }
  rs.settings.numlists = 5;
  screen.setbox(Box::Basewrd1_on, false);
  screen.setbox(Box::Basewrd2_on, false);
  screen.setbox(Box::Basewrd3_on, false);
  initrun(rs);
  EXPECT_FALSE(rs.cannotrun);
  EXPECT_FALSE(rs.settings.baselistson());
  EXPECT_TRUE(dir.exists("temp$$$.dvp"));
  EXPECT_TRUE(dir.exists("tree.dvp"));
  cleanuprun(rs);
  EXPECT_FALSE(dir.exists("temp$$$.dvp"));
  EXPECT_FALSE(dir.exists("tree.dvp"));
}

// initrun copies the boxes into settings and zeroes every counter, including the high slots 65 and
// 64 set here, as well as the node count.
TEST_F(RunDriver, InitrunCopiesTheSettingsAndClearsTheCounters) {
  screen.setbox(Box::Writenumbers, false);
  screen.setbox(Box::Basewrd2_on, false);
  screen.setbox(Box::Mark_Texts, true);
  screen.setbox(Box::Udate_Basewords, true);
  screen.setbox(Box::Zero_base, true);
  rs.counters.totaltokens = 5;
  rs.counters.listtypes[65] = 2;
  rs.counters.listtokens[3] = 4;
  rs.counters.rangefamilies[64] = 1;
  rs.counters.uniquewords = 9;
  initrun(rs);
  EXPECT_FALSE(rs.settings.Writenumbers);
  EXPECT_TRUE(rs.settings.others);
  EXPECT_TRUE(rs.settings.Basewrd1_on);
  EXPECT_FALSE(rs.settings.Basewrd2_on);
  EXPECT_TRUE(rs.settings.baselistson());
  EXPECT_TRUE(rs.settings.Mark_Texts);
  EXPECT_FALSE(rs.settings.Overwrite);
  EXPECT_TRUE(rs.settings.Udate_Basewords);
  EXPECT_TRUE(rs.settings.Zero_base);
  EXPECT_EQ(rs.counters.totaltokens, 0);
  EXPECT_EQ(rs.counters.listtypes[65], 0);
  EXPECT_EQ(rs.counters.listtokens[3], 0);
  EXPECT_EQ(rs.counters.rangefamilies[64], 0);
  EXPECT_EQ(rs.counters.uniquewords, 0);
  EXPECT_EQ(rs.store.nodecount, 0);
  EXPECT_TRUE(rs.scratch.open);
  EXPECT_EQ(rs.chartable['A'], 2);
  // A second initrun closes and re-creates the open scratch files.
  rs.scratch.writer.write("left over");
  initrun(rs);
  cleanuprun(rs);
  EXPECT_FALSE(dir.exists("temp$$$.dvp"));
}

// Each case has its own folder and goes through the whole Process_filesClick.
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
  // No case may create a scratch file or the results file, or leave the results flag set.
  for (const auto& c : cases) {
    TempDir d;
    FakeScreen s;
    RunState r(s);
    // The fourth case lacks BASEWRD1. With defaultanswer false, it ends with no message box.
    if (!c.removelist) d.write("BASEWRD1.txt", "");
    d.write("BASEWRD2.txt", "");
    d.write("BASEWRD3.txt", "");
    d.write("a.txt", crlf({"one"}));
    s.files = c.files;
    s.defaultanswer = false;
    programstart(r);
    r.resultsname = c.results;
    Process_filesClick(r);
    EXPECT_TRUE(r.cannotrun);
    EXPECT_EQ(s.messages, c.messages);
    EXPECT_FALSE(d.exists("temp$$$.dvp"));
    EXPECT_FALSE(d.exists("tree.dvp"));
    EXPECT_FALSE(d.exists("r_tavix.txt"));
    EXPECT_FALSE(r.log.resultsopen);
  }
}

// Without files nothing else is asked: the lists are not looked at.
TEST_F(RunDriver, AnEmptyFileListStopsTheRunBeforeTheListsAreChecked) {
  std::remove((dir.path() + "BASEWRD2.txt").c_str());
  dir.write("BASEWRD2.old", "");  // would be offered as the list
  // The scratch files of a killed run (0600, as a run makes them) go all
  // the same.
  dir.write("temp$$$.dvp", "left");
  dir.write("tree.dvp", "left");
  ASSERT_EQ(::chmod((dir.path() + "temp$$$.dvp").c_str(), 0600), 0);
  ASSERT_EQ(::chmod((dir.path() + "tree.dvp").c_str(), 0600), 0);
  screen.defaultanswer = false;
  // With no files, the run ends before the lists are looked at: no question about BASEWRD2.old and
  // no list problem. It still removes the 0600 scratch files.
  Process_filesClick(rs);
  EXPECT_FALSE(dir.exists("temp$$$.dvp"));
  EXPECT_FALSE(dir.exists("tree.dvp"));
  EXPECT_TRUE(rs.cannotrun);
  EXPECT_EQ(errors(), (std::vector<std::string>{"ERROR No Files selected for processing cannot run"}));
  EXPECT_EQ(screen.messages, (std::vector<std::string>{"No files selected for processing, cannot run"}));
  EXPECT_TRUE(screen.questions.empty());
  EXPECT_TRUE(rs.listproblems.empty());
}

// The FileError comes out of Process_filesClick only after the results file, the scratch files and
// the tree are closed and both scratch files are removed.
TEST_F(RunDriver, AFileErrorEndsTheRunAndCleansUp) {
  // The results file lies in a directory that does not exist.
  rs.resultsname = dir.path() + "no/such/dir/r_tavix.txt";
  screen.files = {"a.txt"};
  EXPECT_THROW(Process_filesClick(rs), FileError);
  EXPECT_FALSE(rs.log.resultsopen);
  EXPECT_FALSE(rs.scratch.open);
  EXPECT_FALSE(rs.store.treeopen);
  EXPECT_FALSE(dir.exists("temp$$$.dvp"));
  EXPECT_FALSE(dir.exists("tree.dvp"));
}

TEST_F(RunDriver, AFatalNodeErrorIsLoggedAndClosesTheResultsFile) {
  // The question about an existing marked copy comes while the trees are in
  // use; pages released then leave the marking a broken store.
  dir.write("a.mrk", "old");
  screen.setbox(Box::Mark_Texts, true);
  screen.files = {"a.txt"};
  rs.resultsname = "r_tavix.txt";
  // The confirm hook runs while the existing-mark question is open, so releasing the pages here
  // breaks the store in use.
  screen.onconfirm = [this] { releasepages(rs.store); };
  std::string message;
  try {
    Process_filesClick(rs);
  } catch (const NodeFatalError& e) {
    message = e.what();
  }
  // The fatal error's text is logged as the last progress line and is written as the last CR LF
  // line of the results file before it is closed.
  EXPECT_EQ(message.rfind("whereami: checklistlist_ptr: ", 0), 0u) << message;
  EXPECT_EQ(screen.progress.back(), "ERROR " + message);
  EXPECT_FALSE(rs.log.resultsopen);
  const std::string results = dir.read("r_tavix.txt");
  const std::string last = "ERROR " + message + "\r\n";
  ASSERT_GE(results.size(), last.size());
  EXPECT_EQ(results.substr(results.size() - last.size()), last);
  EXPECT_TRUE(dir.exists("tree.dvp"));  // left as it is: the program ends
}

// gone.txt is dropped by checkfiles, leaving two files counted and each logged into one results
// file.
TEST_F(RunDriver, AWholeRunWritesTheReportAndRemovesTheScratchFiles) {
  rs.resultsname = "r_tavix.txt";
  screen.files = {"a.txt", "gone.txt", "b.txt"};
  Process_filesClick(rs);
  EXPECT_FALSE(rs.cannotrun);
  EXPECT_EQ(rs.filecount, 2);
  EXPECT_EQ(screen.files, (std::vector<std::string>{"a.txt", "b.txt"}));
  EXPECT_FALSE(rs.log.resultsopen);
  const std::string results = dir.read("r_tavix.txt");
  EXPECT_NE(results.find(" Processing file: a.txt\r\n"), std::string::npos);
  EXPECT_NE(results.find(" Processing file: b.txt\r\n"), std::string::npos);
  EXPECT_NE(results.find(" ...Finished\r\n"), std::string::npos);
  EXPECT_FALSE(dir.exists("temp$$$.dvp"));
  EXPECT_FALSE(dir.exists("tree.dvp"));
}

// a_tavix.txt already exists and is overwritten without a question. b's report names only its own
// file, and resultsname ends as the last batch name.
TEST_F(RunDriver, BatchModeWritesOneReportPerFile) {
  screen.setbox(Box::BatchFiles, true);
  dir.write("a_tavix.txt", "old");
  screen.files = {"a.txt", "b.txt"};
  Process_filesClick(rs);
  EXPECT_FALSE(rs.cannotrun);
  EXPECT_EQ(rs.filecount, 2);
  EXPECT_EQ(rs.resultsname, "b_tavix.txt");
  EXPECT_TRUE(screen.questions.empty());
  const std::string a = dir.read("a_tavix.txt");
  const std::string b = dir.read("b_tavix.txt");
  EXPECT_EQ(a.rfind(" Processing file: a.txt\r\n", 0), 0u);
  EXPECT_EQ(b.rfind(" Processing file: b.txt\r\n", 0), 0u);
  EXPECT_EQ(b.find("a.txt"), std::string::npos);
  EXPECT_FALSE(dir.exists("temp$$$.dvp"));
  EXPECT_FALSE(dir.exists("tree.dvp"));
}

// A run asked to stop at one of its reports: it stops at its next check,
// logs that it was cancelled (into the results file too while that is open)
// and ends as after a file error. A list update not begun leaves the lists
// as they were.
TEST_F(RunDriver, ACancelledRunStopsCleanlyAtItsNextCheck) {
  struct Case {
    const char* what;
    bool batch;
    int report;               // cancel at this report of the run (1 = the first)
    std::vector<RunProgress> reports;  // what the run reported up to it
    const char* resultsfile;  // the file cut short; "" when none was open
    bool listsupdated;
  };
  // Each report is {filesdone, filestotal, file}. The one with an empty file comes after the last
  // text, before the results; in batch mode {1, 2, ""} ends the first file's own run.
  const Case cases[] = {
      {"before the first file", false, 1, {{0, 2, "a.txt"}}, "", false},
      {"before the second file", false, 2, {{0, 2, "a.txt"}, {1, 2, "b.txt"}}, "r_tavix.txt",
       false},
      {"before the results", false, 3,
       {{0, 2, "a.txt"}, {1, 2, "b.txt"}, {2, 2, ""}}, "r_tavix.txt", false},
      // In batch mode the first file's run is complete, its update included.
      {"batch, before the second file", true, 3,
       {{0, 2, "a.txt"}, {1, 2, ""}, {1, 2, "b.txt"}}, "", true},
  };
  const std::string list1 = dir.read("BASEWRD1.txt");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from the original list, so an update in one case cannot change the next.
    dir.write("BASEWRD1.txt", list1);
    FakeScreen s;
    s.setbox(Box::Basewrd1_on, true);
    s.setbox(Box::BatchFiles, c.batch);
    s.setbox(Box::Udate_Basewords, true);
    s.files = {"a.txt", "b.txt"};
    RunState r(s);
    programstart(r);
    r.resultsname = "r_tavix.txt";
    std::vector<RunProgress> reports;
    r.control.progress = [&](const RunProgress& p) {
      reports.push_back(p);
      if (static_cast<int>(reports.size()) == c.report) r.control.cancel = true;
    };
    EXPECT_THROW(Process_filesClick(r), RunCancelled);

    ASSERT_EQ(reports.size(), c.reports.size());
    for (std::size_t i = 0; i < reports.size(); ++i) {
      EXPECT_EQ(reports[i].filesdone, c.reports[i].filesdone) << i;
      EXPECT_EQ(reports[i].filestotal, c.reports[i].filestotal) << i;
      EXPECT_EQ(reports[i].file, c.reports[i].file) << i;
    }
    EXPECT_EQ(s.progress.back(), "ERROR Run cancelled");
    EXPECT_FALSE(r.log.resultsopen);
    if (*c.resultsfile != '\0') {
      const std::string results = dir.read(c.resultsfile);
      const std::string last = "ERROR Run cancelled\r\n";
      ASSERT_GE(results.size(), last.size());
      EXPECT_EQ(results.substr(results.size() - last.size()), last);
    }
    // Only the batch case, whose first file's run finished with its update, leaves BASEWRD1.txt
    // changed.
    EXPECT_EQ(dir.read("BASEWRD1.txt") != list1, c.listsupdated);
    EXPECT_FALSE(dir.exists("temp$$$.dvp"));
    EXPECT_FALSE(dir.exists("tree.dvp"));
    // Removes the results file by the same relative name the run used, so the next case starts
    // without it.
    std::remove("r_tavix.txt");
  }
}

// The names in the folder that start with prefix.
std::vector<std::string> namesstarting(const std::string& folder, const std::string& prefix) {
  // Used to show that no temporary copy named after the results file stays behind.
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(prefix, 0) == 0) names.push_back(name);
  }
  return names;
}

// A list that is there but cannot be read stops the run before anything is
// written: an ERROR line, no offer to rename another file, the results file
// as it was.
TEST_F(RunDriver, AListThatCannotBeReadStopsTheRunWithoutAQuestion) {
  struct Case {
    const char* what;
    void (*make)(const std::string& list);
  };
  const Case cases[] = {
      {"a folder", [](const std::string& l) { std::filesystem::create_directory(l); }},
      {"a device", [](const std::string& l) { ASSERT_EQ(::symlink("/dev/null", l.c_str()), 0); }},
      {"a link to nothing", [](const std::string& l) { ASSERT_EQ(::symlink("gone", l.c_str()), 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir d;
    FakeScreen s;
    RunState r(s);
    d.write("BASEWRD1.txt", crlf({"WORD"}));
    d.write("BASEWRD2.txt", crlf({"WORD"}));
    d.write("BASEWRD3.old", crlf({"WORD"}));  // a name fixlistname would offer
    c.make(d.path() + "BASEWRD3.txt");
    d.write("a.txt", crlf({"one"}));
    d.write("r_tavix.txt", "earlier results\r\n");
    s.setbox(Box::Basewrd1_on, true);
    s.files = {"a.txt"};
    programstart(r);
    r.resultsname = "r_tavix.txt";
    Process_filesClick(r);
    EXPECT_TRUE(r.cannotrun);
    // The same text goes to the progress log, after ERROR, and to listproblems. The .old candidate
    // is neither offered nor renamed.
    const std::string line = d.path() + "BASEWRD3.txt is not a file Tavix can read, cannot run";
    EXPECT_EQ(s.progress.back(), "ERROR " + line);
    EXPECT_EQ(r.listproblems, std::vector<std::string>{line});
    EXPECT_TRUE(s.questions.empty());
    EXPECT_TRUE(s.messages.empty());
    EXPECT_EQ(d.read("r_tavix.txt"), "earlier results\r\n");
    EXPECT_TRUE(d.exists("BASEWRD3.old"));
    EXPECT_FALSE(d.exists("temp$$$.dvp"));
  }
}

// A run over the name of an earlier results file: the earlier file stays
// whole until the new one is complete. A cancel leaves it as it was; a
// complete run and a run stopped by an error replace it; no temporary file
// stays behind.
TEST_F(RunDriver, AnEarlierResultsFileIsReplacedOnlyByAFinishedRun) {
  const std::string earlier = "earlier complete results\r\n";
  struct Case {
    const char* what;
    int cancelat;     // cancel at this report; 0: never
    bool failing;     // b.txt becomes a folder as it is taken: a file error
    bool kept;        // the earlier file is as it was
  };
  const Case cases[] = {
      {"cancelled before the second file", 2, false, true},
      {"cancelled before the results", 3, false, true},
      {"complete", 0, false, false},
      {"stopped by a file error", 0, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir d;
    for (const char* list : {"BASEWRD1.txt", "BASEWRD2.txt", "BASEWRD3.txt"}) {
      d.write(list, crlf({"WORD"}));
    }
    d.write("a.txt", crlf({"one two"}));
    d.write("b.txt", crlf({"three"}));
    d.write("r_tavix.txt", earlier);
    ::chmod((d.path() + "r_tavix.txt").c_str(), 0640);
    FakeScreen s;
    s.setbox(Box::Basewrd1_on, true);
    s.files = {"a.txt", "b.txt"};
    RunState r(s);
    programstart(r);
    r.resultsname = "r_tavix.txt";
    int reports = 0;
    // In the failing case, b.txt is swapped for a folder at the second report, just before it is
    // read.
    r.control.progress = [&](const RunProgress&) {
      if (++reports == c.cancelat) r.control.cancel = true;
      if (reports == 2 && c.failing) {
        std::remove((d.path() + "b.txt").c_str());
        std::filesystem::create_directory(d.path() + "b.txt");
      }
    };
    if (c.cancelat > 0) {
      EXPECT_THROW(Process_filesClick(r), RunCancelled);
      EXPECT_EQ(s.progress.back(), " Nothing was written: r_tavix.txt is as it was");
    } else if (c.failing) {
      EXPECT_THROW(Process_filesClick(r), FileError);
    } else {
      Process_filesClick(r);
    }
    const std::string now = d.read("r_tavix.txt");
    if (c.kept) {
      EXPECT_EQ(now, earlier);
    } else {
      EXPECT_NE(now.find("Processing file: a.txt"), std::string::npos) << now;
      struct stat st {};
      ASSERT_EQ(::stat((d.path() + "r_tavix.txt").c_str(), &st), 0);
      EXPECT_EQ(st.st_mode & 0777, 0640u);
    }
    // Only the results file itself starts with its name, so no temporary copy remains in any case.
    EXPECT_EQ(namesstarting(d.path(), "r_tavix.txt"), std::vector<std::string>{"r_tavix.txt"});
    EXPECT_FALSE(r.log.resultsopen);
    EXPECT_TRUE(r.resultstemp.empty());
  }
}

// Sets progdir directly, without programstart, since fixlistname needs only the folder.
class FixlistnameTest : public ::testing::Test {
 protected:
  FixlistnameTest() : rs(screen) { rs.settings.progdir = dir.path(); }
  TempDir dir;
  FakeScreen screen;
  RunState rs;
};

// A false return means the list now exists. The stem matches whatever the letter case; of the two
// candidates only basewrd2.DOC is offered and renamed, and the .zip is kept. The question uses CR
// as its line break.
TEST_F(FixlistnameTest, OkRenamesTheFileFound) {
  dir.write("basewrd2.DOC", "ABLE\r\n");
  dir.write("basewrd2.zip", "x");
  screen.answers = {true};
  EXPECT_FALSE(fixlistname(rs, dir.path(), "BASEWRD2"));
  EXPECT_EQ(screen.questions,
            (std::vector<std::string>{"The file BASEWRD2.txt\rseems to be called: basewrd2.DOC\r"
                                      "Would you like me to fix this?"}));
  EXPECT_EQ(dir.read("BASEWRD2.txt"), "ABLE\r\n");
  EXPECT_FALSE(dir.exists("basewrd2.DOC"));
  EXPECT_TRUE(dir.exists("basewrd2.zip"));
  EXPECT_TRUE(screen.progress.empty());
}

// Declining leaves the candidate in place and returns true: the list is still missing.
TEST_F(FixlistnameTest, CancelLeavesTheListMissing) {
  dir.write("BASEWRD2.doc", "ABLE\r\n");
  screen.answers = {false};
  EXPECT_TRUE(fixlistname(rs, dir.path(), "BASEWRD2"));
  EXPECT_EQ(screen.questions.size(), 1u);
  EXPECT_TRUE(dir.exists("BASEWRD2.doc"));
  EXPECT_FALSE(dir.exists("BASEWRD2.txt"));
}

// Neither a longer stem nor a name without an extension counts as a candidate, so nothing is
// asked.
TEST_F(FixlistnameTest, NoCandidateAsksNothing) {
  dir.write("BASEWRD21.doc", "x");  // another stem
  dir.write("BASEWRD2", "x");       // no extension
  EXPECT_TRUE(fixlistname(rs, dir.path(), "BASEWRD2"));
  EXPECT_TRUE(screen.questions.empty());
}

// The rename cannot replace a non-empty folder, so the failure is logged, true is returned and the
// source file stays.
TEST_F(FixlistnameTest, FailedRenameIsLogged) {
  dir.write("BASEWRD2.doc", "ABLE\r\n");
  // A non-empty directory where the list should go cannot be replaced.
  ASSERT_EQ(::mkdir((dir.path() + "BASEWRD2.txt").c_str(), 0755), 0);
  dir.write("BASEWRD2.txt/keep", "x");
  EXPECT_TRUE(fixlistname(rs, dir.path(), "BASEWRD2"));
  EXPECT_EQ(screen.progress,
            (std::vector<std::string>{"ERROR Couldn't Rename BASEWRD2.doccannot run"}));
  EXPECT_TRUE(dir.exists("BASEWRD2.doc"));
}

}  // namespace
}  // namespace tavix
