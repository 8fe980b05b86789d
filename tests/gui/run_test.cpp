// Runs started from the window: the same results as tavix-cli for the same
// options, and the window's handling of runs that cannot go on or fail.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/resultsmask.h"
#include "support/tempdir.h"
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

// A long run holds the window: it paints the log now and then, and a request
// to close the window made meanwhile is refused.
TEST(WindowRun, LongRunKeepsPaintingAndCannotBeClosed) {
  TempDir dir;
  std::string text;
  for (int i = 0; i < 200000; ++i) text += "the river and the house go by the garden walk\r\n";
  dir.write("big.txt", text);
  TestWindow window;
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  window.setfiletext("big.txt");
  window.edit("BaseWrdNum")->setText("0");
  window.chosen = {{"results"}};
  window.Save1Click();
  bool closeasked = false;
  bool visibleafterclose = false;
  QTimer::singleShot(0, &window, [&] {
    closeasked = true;
    window.close();
    visibleafterclose = window.isVisible();
  });
  clickprocess(window);
  EXPECT_TRUE(closeasked);  // the timer ran during the run
  EXPECT_TRUE(visibleafterclose);
  EXPECT_TRUE(window.isVisible());
  EXPECT_TRUE(window.errors.empty());
  EXPECT_NE(dir.read("results_tavix.txt").find("Number of words: 2000000"), std::string::npos);
  window.close();
  EXPECT_FALSE(window.isVisible());
}

}  // namespace
}  // namespace tavix
