/*
 * Checks logline's modes against a FakeScreen and a CRLF results file: a new line, blank lines
 * after it, and appending to the last line.
 */
#include "base/progresslog.h"

#include <gtest/gtest.h>

#include "support/fakescreen.h"
#include "support/tempdir.h"

namespace tavix {
namespace {

TEST(Logline, NewLineModeAndBlankLines) {
  TempDir dir;
  FakeScreen screen;
  ProgressLog log(screen);
  // logline sees the results file through both the stream and the resultsopen flag, so both are
  // set by hand.
  log.results.open(dir.path() + "r.txt");
  log.resultsopen = true;
  logline(log, "ERROR", "x", 0);
  logline(log, "", "y", 2);
  // A 35-character prefix is cut to 30 before the space and the text.
  logline(log, std::string(35, 'P'), "z", 0);
  log.results.close();
  // Mode 2 adds two blank lines after " y". The screen shows them as " ", while the file gets
  // empty CRLF lines.
  EXPECT_EQ(screen.progress,
            (std::vector<std::string>{"ERROR x", " y", " ", " ", std::string(30, 'P') + " z"}));
  // Five screen lines give a lastline index of 4.
  EXPECT_EQ(log.lastline, 4);
  EXPECT_EQ(dir.read("r.txt"), "ERROR x\r\n y\r\n\r\n\r\n" + std::string(30, 'P') + " z\r\n");
}

TEST(Logline, AppendModeExtendsTheLastLineAndLeavesTheFileLineOpen) {
  TempDir dir;
  FakeScreen screen;
  ProgressLog log(screen);
  log.results.open(dir.path() + "r.txt");
  log.resultsopen = true;
  logline(log, "", "Processing file: a", 1);
  // Mode -1 extends the blank line that mode 1 added, so the screen line keeps both leading
  // spaces.
  logline(log, "", "0001000, ", -1);
  logline(log, "", "0002000, ", -1);
  // Appending leaves the file line unended, so it is ended here before closing.
  log.results.endline();
  log.results.close();
  EXPECT_EQ(screen.progress.back(), "  0001000,  0002000, ");
  EXPECT_EQ(log.lastline, 1);
  EXPECT_EQ(dir.read("r.txt"), " Processing file: a\r\n\r\n 0001000,  0002000, \r\n");
}

TEST(Logline, ClosedResultsFileGetsNothing) {
  FakeScreen screen;
  ProgressLog log(screen);
  logline(log, "", "", 0);
  // Even an empty prefix and text show a line of one space.
  EXPECT_EQ(screen.progress, std::vector<std::string>{" "});
}

}  // namespace
}  // namespace tavix
