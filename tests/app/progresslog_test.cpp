/*
 * Tests logline, which writes each message to the screen's progress lines and, while the results
 * file is open, to that file with CR LF line ends; also tests the wording of elapsedtext and the
 * range of timestamp.
 */
#include "app/progresslog.h"

#include <gtest/gtest.h>

#include "support/fakescreen.h"
#include "support/tempdir.h"

namespace tavix {
namespace {

TEST(Logline, NewLineModeAndBlankLines) {
  TempDir dir;
  FakeScreen screen;
  RunState rs(screen);
  rs.results.open(dir.path() + "r.txt");
  rs.resultsopen = true;
  logline(rs, "ERROR", "x", 0);
  // An empty label still leaves a leading space. The last argument 2 adds two blank lines, which
  // show as " " on screen and as empty lines in the file; 0 adds none.
  logline(rs, "", "y", 2);
  // A label longer than 30 characters is cut to 30, both on screen and in the file.
  logline(rs, std::string(35, 'P'), "z", 0);
  rs.results.close();
  EXPECT_EQ(screen.progress,
            (std::vector<std::string>{"ERROR x", " y", " ", " ", std::string(30, 'P') + " z"}));
  // lastline counts from zero: five screen lines leave it at 4.
  EXPECT_EQ(rs.lastline, 4);
  EXPECT_EQ(dir.read("r.txt"), "ERROR x\r\n y\r\n\r\n\r\n" + std::string(30, 'P') + " z\r\n");
}

TEST(Logline, AppendModeExtendsTheLastLineAndLeavesTheFileLineOpen) {
  TempDir dir;
  FakeScreen screen;
  RunState rs(screen);
  rs.results.open(dir.path() + "r.txt");
  rs.resultsopen = true;
  logline(rs, "", "Processing file: a", 1);
  // Mode 1 added one blank line. Mode -1 extends the last screen line, here that blank " ", and
  // writes to the file without a line end, so the test ends the line itself.
  logline(rs, "", "0001000, ", -1);
  logline(rs, "", "0002000, ", -1);
  rs.results.endline();
  rs.results.close();
  EXPECT_EQ(screen.progress.back(), "  0001000,  0002000, ");
  EXPECT_EQ(rs.lastline, 1);
  EXPECT_EQ(dir.read("r.txt"), " Processing file: a\r\n\r\n 0001000,  0002000, \r\n");
}

TEST(Logline, ClosedResultsFileGetsNothing) {
  FakeScreen screen;
  RunState rs(screen);
  // With no results file open, only the screen gets the line.
  logline(rs, "", "", 0);
  EXPECT_EQ(screen.progress, std::vector<std::string>{" "});
}

TEST(Elapsedtext, Wordings) {
  struct Case {
    int32_t n;
    const char* text;
  } cases[] = {
      {1, "1 Seconds"},
      {60, "60 Seconds"},
      {61, "61 Seconds or 1 Minute 1 Seconds "},
      {75, "75 Seconds or 1 Minute 15 Seconds "},
      {120, "120 Seconds or 2 Minutes 0 Seconds "},
      {3600, "3600 Seconds or 60 Minutes 0 Seconds "},
      {3661, "3661 Seconds or 1 Hour 1 Minute 1 Seconds "},
      {7322, "7322 Seconds or 2 Hours 2 Minutes 2 Seconds "},
      {86400, "86400 Seconds or 24 Hours 0 Seconds "},
      {90061, "90061 Seconds or 1 Days 1 Hour 1 Minute 1 Seconds "},
  };
  // Up to 60 seconds, only the count is written. Above 60, a breakdown follows with a trailing
  // space: hours start above 3600 and days above 86400, and a zero minutes part is left out. Only
  // Minute and Hour take the singular.
  for (const Case& c : cases) {
    std::string s = "time taken was : ";
    elapsedtext(c.n, s);
    EXPECT_EQ(s, std::string("time taken was : ") + c.text);
  }
}

TEST(Timestamp, IsSecondsOfTheDay) {
  const int32_t t = timestamp();
  // The value lies within one day's seconds, 0 to 86399.
  EXPECT_GE(t, 0);
  EXPECT_LT(t, 86400);
}

}  // namespace
}  // namespace tavix
