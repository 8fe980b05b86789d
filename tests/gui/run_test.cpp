// Runs started from the window: the same results as tavix-cli for the same
// options, and the window's handling of runs that cannot go on or fail.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QAction>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/resultsmask.h"
#include "support/tempdir.h"
#include "resultsview.h"
#include "testwindow.h"

namespace tavix {
namespace {

const char* const kFixtures[] = {"BASEWRD1.txt", "BASEWRD2.txt", "BASEWRD3.txt",
                                 "one.txt",      "two.txt",      "stop.txt"};

void copyfixtures(const TempDir& dir) {
  for (const char* name : kFixtures) {
    std::filesystem::copy_file(std::string(TAVIX_FIXTURES_GUI) + "/" + name, dir.path() + name);
  }
}

void clickprocess(TestWindow& window) {
  window.findChild<QPushButton*>("Process_files")->click();
}

struct RunCase {
  const char* what;
  std::vector<const char*> clicks;  // boxes clicked in the window, in order
  const char* lists;                // text of "Number of Baseword Files"
  const char* cliargs;              // the same options for tavix-cli
  std::vector<std::string> results;
};

// Names the case in test output (instead of a dump of its bytes).
void PrintTo(const RunCase& c, std::ostream* os) { *os << c.what; }

class WindowRunTest : public ::testing::TestWithParam<RunCase> {};

TEST_P(WindowRunTest, WritesWhatTheCommandLineWrites) {
  const RunCase& c = GetParam();
  TempDir dir;
  copyfixtures(dir);
  {
    TestWindow window;
    window.setfiletext("one.txt\ntwo.txt\n");
    window.chosen = {{"results"}};
    window.Save1Click();
    window.edit("BaseWrdNum")->setText(QString::fromLatin1(c.lists));
    for (const char* box : c.clicks) {
      if (std::string(box) == "UseStopList") window.chosen = {{"stop.txt"}};
      window.box(box)->click();
    }
    clickprocess(window);
    EXPECT_TRUE(window.errors.empty()) << window.errors.front().toStdString();
    EXPECT_TRUE(window.asked.empty()) << window.asked.front().toStdString();
    EXPECT_EQ(window.filelinecount(), 2);
    EXPECT_GT(window.progresslinecount(), 0);
  }
  for (const std::string& name : c.results) {
    ASSERT_TRUE(dir.exists(name)) << name;
    std::filesystem::rename(dir.path() + name, dir.path() + "window-" + name);
  }

  const std::string command = std::string("\"") + TAVIX_CLI_BINARY + "\" profile -q -y -o results " +
                              c.cliargs + " one.txt two.txt >cli.out 2>cli.err";
  ASSERT_EQ(std::system(command.c_str()), 0) << dir.read("cli.err");
  for (const std::string& name : c.results) {
    SCOPED_TRACE(name);
    const std::string fromwindow = dir.read("window-" + name);
    EXPECT_NE(fromwindow.find("\r\n"), std::string::npos);
    EXPECT_EQ(maskedlines(fromwindow), maskedlines(dir.read(name)));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Options, WindowRunTest,
    ::testing::Values(
        RunCase{"defaults", {}, "3", "", {"results_tavix.txt"}},
        RunCase{"frequency order without numbers or forms, two lists",
                {"sortbyfreq", "Writenumbers", "Forms"},
                "2",
                "--sort freq --no-numbers --no-forms -n 2",
                {"results_tavix.txt"}},
        RunCase{"range order, stop list, angle brackets skipped",
                {"sortbyrange", "UseStopList", "Ignore_Angle"},
                "3",
                "--sort range --stop-list stop.txt --ignore-angle",
                {"results_tavix.txt"}},
        RunCase{"batch without others or list 2",
                {"BatchFiles", "others", "Basewrd2_on"},
                "3",
                "--batch --no-others --no-list2",
                {"one_tavix.txt", "two_tavix.txt"}},
        RunCase{"no sort box on", {"sortbyalpha"}, "3", "--sort none", {"results_tavix.txt"}}),
    [](const ::testing::TestParamInfo<RunCase>& param) {
      std::string name;
      for (const char* p = param.param.what; *p != '\0'; ++p) {
        if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
      }
      return name;
    });

TEST(WindowRun, EmptyFileListIsAnnouncedAndTheWindowGoesOn) {
  TempDir dir;
  TestWindow window;
  clickprocess(window);
  ASSERT_EQ(window.asked.size(), 1u);
  EXPECT_EQ(window.asked[0], "No files selected for processing, cannot run");
  ASSERT_GT(window.progresslinecount(), 0);
  EXPECT_EQ(window.progressline(window.progresslinecount() - 1),
            "ERROR No Files selected for processing cannot run");
  EXPECT_FALSE(dir.exists("temp$$$.dvp"));
  EXPECT_FALSE(dir.exists("tree.dvp"));
  EXPECT_TRUE(window.errors.empty());
}

// More than 64 files in one run: the box says the way round, BatchFiles.
TEST(WindowRun, MoreThan64FilesPointsToBatchFiles) {
  TempDir dir;
  copyfixtures(dir);
  QString files;
  for (int i = 0; i < 65; ++i) {
    const std::string name = "t" + std::to_string(i) + ".txt";
    dir.write(name, "the river\r\n");
    files += QString::fromStdString(name) + "\n";
  }
  TestWindow window;
  window.setfiletext(files);
  window.chosen = {{"results"}};
  window.Save1Click();
  clickprocess(window);
  ASSERT_FALSE(window.asked.empty());
  EXPECT_TRUE(window.asked.front().startsWith("More than 64 files selected"));
  EXPECT_TRUE(window.asked.front().contains("Tick BatchFiles")) << window.asked.front().toStdString();
}

// A run that cannot start leaves the results of the run before in the view,
// and Export with them: their results file is as it was.
TEST(WindowRun, ARunThatCannotStartKeepsTheResultsBefore) {
  TempDir dir;
  copyfixtures(dir);
  TestWindow window;
  window.setfiletext("one.txt");
  window.chosen = {{"results"}};
  window.Save1Click();
  clickprocess(window);
  auto* view = window.findChild<TResultsView*>("ResultsView");
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(view->reportcount(), 1);
  std::filesystem::rename(dir.path() + "BASEWRD2.txt", dir.path() + "BASEWRD2.old");
  window.answers = {false, false, false};
  clickprocess(window);
  EXPECT_EQ(view->reportcount(), 1);
  EXPECT_TRUE(window.findChild<QAction*>("Export1")->isEnabled());
}

TEST(WindowRun, MissingFilesLeaveTheListAndTheRunCoversTheRest) {
  TempDir dir;
  copyfixtures(dir);
  TestWindow window;
  window.setfiletext("one.txt\ngone.txt\ntwo.txt");
  window.chosen = {{"results"}};
  window.Save1Click();
  clickprocess(window);
  EXPECT_EQ(window.filelines(), std::vector<std::string>({"one.txt", "two.txt"}));
  // Checked before the results file is opened: the log has it, the file not.
  std::vector<std::string> log;
  for (int i = 0; i < window.progresslinecount(); ++i) log.push_back(window.progressline(i));
  EXPECT_NE(std::find(log.begin(), log.end(), "ERROR gone.txt not found"), log.end());
  EXPECT_TRUE(dir.exists("results_tavix.txt"));
  EXPECT_TRUE(window.errors.empty());
}

TEST(WindowRun, TheBarMovesWithinABigFile) {
  TempDir dir;
  copyfixtures(dir);
  std::string big;
  while (big.size() < (std::size_t{3} << 20)) big += "the cat sat on the mat with one more word\n";
  dir.write("big.txt", big);
  TestWindow window;
  window.setfiletext("big.txt\none.txt");
  window.chosen = {{"results"}};
  window.Save1Click();
  auto* bar = window.findChild<QProgressBar*>("RunBar");
  ASSERT_NE(bar, nullptr);
  std::vector<int> within;  // values of the bar inside the first of two files
  QStringList texts;        // and its texts meanwhile
  QObject::connect(bar, &QProgressBar::valueChanged, [bar, &within, &texts](int value) {
    if (bar->maximum() > 0 && value > 0 && value < bar->maximum() / 2) {
      within.push_back(value);
      texts << bar->text();
    }
  });
  clickprocess(window);
  EXPECT_TRUE(window.errors.empty());
  EXPECT_GE(within.size(), 2U);
  EXPECT_TRUE(std::is_sorted(within.begin(), within.end()));
  // The text counts the file being read with the share done, never "0 of
  // 2 files" at 40%; at the end it counts files.
  ASSERT_FALSE(texts.isEmpty());
  for (const QString& text : texts) {
    EXPECT_TRUE(text.startsWith("File 1 of 2, ")) << text.toStdString();
    EXPECT_TRUE(text.endsWith('%')) << text.toStdString();
  }
  EXPECT_EQ(bar->format(), "2 of 2 files");
}

TEST(WindowRun, FileErrorIsShownAndTheNextRunWorks) {
  TempDir dir;
  copyfixtures(dir);
  TestWindow window;
  window.setfiletext("one.txt");
  const std::string unwritable = dir.path() + "no-such-dir/out";
  window.chosen = {{QString::fromStdString(unwritable)}, {"results"}};
  window.Save1Click();
  clickprocess(window);
  ASSERT_EQ(window.errors.size(), 1u);
  EXPECT_TRUE(window.errors[0].contains(QString::fromStdString(unwritable + "_tavix.txt")))
      << window.errors[0].toStdString();
  EXPECT_FALSE(window.runstate().log.resultsopen);

  window.Save1Click();
  clickprocess(window);
  EXPECT_EQ(window.errors.size(), 1u);
  EXPECT_TRUE(dir.exists("results_tavix.txt"));
  EXPECT_FALSE(dir.exists("temp$$$.dvp"));
  EXPECT_FALSE(dir.exists("tree.dvp"));
}

// The last line of the Progress box as the core wrote it.
std::string lastlogline(const TestWindow& window) {
  return window.progressline(window.progresslinecount() - 1);
}

// A run keeps the window alive: it answers while the run works, the controls
// a run must not meet changed are disabled and a click on them is lost, not
// applied afterwards; closing the window asks, and declined, the run goes on.
TEST(WindowRun, RunKeepsTheWindowAliveAndClosingAsks) {
  TempDir dir;
  copyfixtures(dir);
  TestWindow window;
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  window.setfiletext("one.txt\ntwo.txt");
  window.chosen = {{"results"}};
  window.Save1Click();
  window.answers = {false};  // do not cancel
  bool held = false;
  holdrun(
      window, [](const RunProgress& p) { return p.filesdone == 1; },
      [&] {
        held = true;
        EXPECT_FALSE(window.findChild<QPushButton*>("Process_files")->isEnabled());
        EXPECT_TRUE(window.findChild<QPushButton*>("Cancel_run")->isVisible());
        EXPECT_TRUE(window.textbox("ListFiles")->isReadOnly());
        for (const char* name : {"Mark_Texts", "sortbyfreq", "Basewrd1_on"}) {
          EXPECT_FALSE(window.box(name)->isEnabled()) << name;
        }
        for (const char* name : {"Open1", "Save1", "ClearLog1", "MakeNewBaseList1"}) {
          EXPECT_FALSE(window.findChild<QAction*>(name)->isEnabled()) << name;
        }
        EXPECT_TRUE(window.findChild<QAction*>("Help1")->isEnabled());
        QTest::mouseClick(window.box("Mark_Texts"), Qt::LeftButton);
        QTest::keyClick(&window, Qt::Key_R, Qt::ControlModifier);
        // The background runs the rule of the sort boxes, but not now.
        QWidget* background = window.centralWidget();
        QTest::mouseClick(background, Qt::LeftButton, {},
                          QPoint(background->width() - 2, background->height() - 2));
        EXPECT_FALSE(window.box("sortbyrange")->isEnabled());
        window.close();
        EXPECT_TRUE(window.isVisible());
      });
  clickprocess(window);
  EXPECT_TRUE(held);
  EXPECT_TRUE(window.isVisible());
  EXPECT_EQ(window.asked, std::vector<QString>(
                              {"Files are being processed. Stop the run and close the window?"}));
  // Its buttons say what they do: no Cancel that means "keep running".
  EXPECT_EQ(window.buttons.back(), QStringList({"&Stop and Close", "&Keep Running"}));
  EXPECT_FALSE(window.offthread);
  EXPECT_TRUE(window.errors.empty());
  // The click on Mark Texts is gone; the boxes are as they were.
  EXPECT_FALSE(window.box("Mark_Texts")->isChecked());
  EXPECT_TRUE(window.box("Mark_Texts")->isEnabled());
  EXPECT_FALSE(window.box("Zero_base")->isEnabled());
  EXPECT_TRUE(window.findChild<QPushButton*>("Process_files")->isEnabled());
  EXPECT_FALSE(window.findChild<QPushButton*>("Cancel_run")->isVisible());
  EXPECT_FALSE(dir.exists("one.mrk"));
  EXPECT_NE(dir.read("results_tavix.txt").find("Processing file: two.txt"), std::string::npos);
  window.close();
  EXPECT_FALSE(window.isVisible());
}

// Cancel ends the run as a file error does: the results file closed and
// saying so, the scratch files gone, every base list as it was, since the
// update had not begun; the window is ready for the next run.
TEST(WindowRun, CancelLeavesNoScratchFileAndEveryListAsItWas) {
  struct Case {
    const char* what;
    int filesdone;     // held at the report with this many files read...
    bool writing;      // ... and no file taken: the results are begun
    bool escape;       // Cancel by its key instead of a click
    bool secondfile;   // the results file has the second file's log
  };
  const Case cases[] = {
      {"at the second file", 1, false, false, false},
      {"when the results are begun, by Escape", 3, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    copyfixtures(dir);
    dir.write("three.txt", dir.read("one.txt"));
    TestWindow window;
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    window.setfiletext("one.txt\ntwo.txt\nthree.txt");
    window.chosen = {{"results"}};
    window.Save1Click();
    window.box("Udate_Basewords")->click();
    window.box("Mark_Texts")->click();
    holdrun(
        window,
        [&c](const RunProgress& p) {
          return p.filesdone == c.filesdone && p.file.empty() == c.writing;
        },
        [&window, &c] {
          auto* cancel = window.findChild<QPushButton*>("Cancel_run");
          if (c.escape) {
            QTest::keyClick(&window, Qt::Key_Escape);
            QTRY_VERIFY(!cancel->isEnabled());  // the key animates a click
          } else {
            QTest::mouseClick(cancel, Qt::LeftButton);
            EXPECT_FALSE(cancel->isEnabled());
          }
          // The log of the run is in front.
          EXPECT_TRUE(window.textbox("Progress")->isVisible());
        });
    clickprocess(window);

    EXPECT_TRUE(window.errors.empty()) << window.errors.front().toStdString();
    EXPECT_EQ(lastlogline(window), "ERROR Run cancelled");
    const std::string results = dir.read("results_tavix.txt");
    EXPECT_TRUE(results.size() >= 21 && results.substr(results.size() - 21) ==
                                            "ERROR Run cancelled\r\n")
        << results;
    EXPECT_EQ(results.find("Processing file: two.txt") != std::string::npos, c.secondfile);
    EXPECT_FALSE(window.runstate().log.resultsopen);
    for (const char* scratch : {"temp$$$.dvp", "tree.dvp", "one.mrk"}) {
      EXPECT_FALSE(dir.exists(scratch)) << scratch;
    }
    for (const char* list : {"BASEWRD1.txt", "BASEWRD2.txt", "BASEWRD3.txt"}) {
      std::ifstream in(std::string(TAVIX_FIXTURES_GUI) + "/" + list, std::ios::binary);
      const std::string original((std::istreambuf_iterator<char>(in)),
                                 std::istreambuf_iterator<char>());
      EXPECT_EQ(dir.read(list), original) << list;
    }

    // The next run goes to its end and updates the lists.
    window.onprogress = nullptr;
    clickprocess(window);
    EXPECT_TRUE(window.errors.empty());
    EXPECT_NE(dir.read("results_tavix.txt").find("Total"), std::string::npos);
    EXPECT_NE(dir.read("BASEWRD1.txt").find("HOUSE "), std::string::npos);
    EXPECT_FALSE(dir.exists("temp$$$.dvp"));
  }
}

// Closing the window during a run and answering OK cancels the run; the
// window closes once it has ended.
TEST(WindowRun, ClosingDuringARunCancelsItAndCloses) {
  TempDir dir;
  copyfixtures(dir);
  TestWindow window;
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  window.setfiletext("one.txt\ntwo.txt");
  window.chosen = {{"results"}};
  window.Save1Click();
  holdrun(
      window, [](const RunProgress& p) { return p.filesdone == 1; },
      [&window] { window.findChild<QAction*>("Exit1")->trigger(); });
  clickprocess(window);
  EXPECT_EQ(window.asked.size(), 1u);
  EXPECT_FALSE(window.isVisible());
  EXPECT_EQ(lastlogline(window), "ERROR Run cancelled");
  EXPECT_FALSE(dir.exists("temp$$$.dvp"));
}

// The run's questions are asked on the window's thread, their lines broken
// where the text has CR.
TEST(WindowRun, QuestionsOfTheRunAreAskedInTheWindow) {
  TempDir dir;
  copyfixtures(dir);
  std::filesystem::rename(dir.path() + "BASEWRD3.txt", dir.path() + "BASEWRD3.doc");
  TestWindow window;
  window.setfiletext("one.txt");
  window.chosen = {{"results"}};
  window.Save1Click();
  window.answers = {true};
  clickprocess(window);
  ASSERT_EQ(window.asked.size(), 1u);
  EXPECT_EQ(window.asked[0],
            "The file BASEWRD3.txt\nseems to be called: BASEWRD3.doc\nWould you like me to fix this?");
  EXPECT_FALSE(window.offthread);
  EXPECT_TRUE(dir.exists("BASEWRD3.txt"));
  EXPECT_TRUE(dir.exists("results_tavix.txt"));
}

// Each run's log starts with a line naming its time, in the Progress box
// only; Clear Log empties the box, and the log goes on from the top.
TEST(WindowRun, EachRunOpensTheLogWithItsTimeAndClearLogEmptiesIt) {
  TempDir dir;
  copyfixtures(dir);
  TestWindow window;
  window.setfiletext("one.txt");
  window.chosen = {{"results"}};
  window.Save1Click();
  clickprocess(window);
  const QRegularExpression separator(
      "^-+ Run of \\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d -+$");
  ASSERT_GT(window.progresslinecount(), 3);
  EXPECT_TRUE(separator.match(QString::fromStdString(window.progressline(0))).hasMatch())
      << window.progressline(0);
  EXPECT_EQ(window.progressline(1), " Processing file: one.txt");
  EXPECT_EQ(dir.read("results_tavix.txt").find("Run of"), std::string::npos);

  window.findChild<QAction*>("ClearLog1")->trigger();
  EXPECT_EQ(window.progresslinecount(), 0);
  EXPECT_TRUE(window.textbox("Progress")->toPlainText().isEmpty());
  window.answers = {true};  // replace the results file
  clickprocess(window);
  EXPECT_TRUE(separator.match(QString::fromStdString(window.progressline(0))).hasMatch());
  EXPECT_EQ(window.progressline(1), " Processing file: one.txt");
  // The counters of a file are appended to its lines in place.
  const QStringList shown = window.textbox("Progress")->toPlainText().split('\n');
  EXPECT_EQ(shown.size(), window.progresslinecount());
}

}  // namespace
}  // namespace tavix
