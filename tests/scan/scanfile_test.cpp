/*
 * Tests scanfile end to end: it reads a file, cuts each line into words with the character table,
 * counts them into the node store under a file slot, and writes progress both to the screen and to
 * the results file r.txt. The fixture resets the store and loads the table from an empty temp dir,
 * so the default classes apply. The counters and the store persist across scans, so a second scan
 * adds to the first. A RunControl passed to scanfile lets a test cancel the run or watch how far
 * the file has been read.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "base/fileerror.h"
#include "base/textfile.h"
#include "scan/chartable.h"
#include "scan/wordscanner.h"
#include "store/nodestore.h"
#include "support/fakescreen.h"
#include "support/tempdir.h"

namespace tavix {
namespace {

// A store ready for a scan, with the results file r.txt open.
class ScanFile : public ::testing::Test {
 protected:
  // log is built on screen, which is declared before it, so the screen already exists when log is
  // constructed.
  ScanFile() : log(screen) {
    storereset(store);
    // The temp dir holds no TAVIX.TXT, so this yields the defaults.
    chartable = loadchartable(dir.path());
    log.results.open("r.txt");
    // Both the open file and the flag are set, so scanfile writes to the results file as well as
    // the screen.
    log.resultsopen = true;
  }
  ~ScanFile() override {
    // A test that never called results() still has the file open here; it is abandoned and the
    // store's tree is closed.
    log.results.abandon();
    closetree(store);
  }

  // Scans name under file slot file.
  void scan(const std::string& name, int32_t file = 1, bool ignoreangle = false) {
    // file picks the slot the counts go into; ignoreangle is the flag that drops text between '<'
    // and '>'.
    scanfile(log, store, counters, chartable, ignoreangle, file, name);
  }

  // Closes the results file and returns its bytes.
  std::string results() {
    // Closed before reading so that every line scanfile wrote is in the bytes returned.
    log.results.close();
    log.resultsopen = false;
    return dir.read("r.txt");
  }

  // Every word node as word -> (freq, slot of the current file).
  std::map<std::string, std::pair<int32_t, int32_t>> counted(int slot) {
    std::map<std::string, std::pair<int32_t, int32_t>> out;
    TWordNode node;
    // Node numbers run from 1 to nodecount, one node per distinct word.
    for (int32_t n = 1; n <= store.nodecount; ++n) {
      readnode(store, n, node, "test");
      out[std::string(node.wordview())] = {node.freq, node.slot(slot)};
    }
    return out;
  }

  TempDir dir;
  FakeScreen screen;
  ProgressLog log;
  NodeStore store;
  RunCounters counters;
  CharTable chartable{};
};

TEST_F(ScanFile, EmptyFileLogsZeroLinesAndWords) {
  dir.write("empty.txt", "");
  scan("empty.txt");
  // The screen gets " " where the results file gets an empty line, and the results file has an
  // extra empty line after the header.
  EXPECT_EQ(screen.progress, (std::vector<std::string>{" Processing file: empty.txt", " ",
                                                       "  Number of lines: 0",
                                                       "  Number of words: 0", " "}));
  EXPECT_EQ(results(), crlf({" Processing file: empty.txt", "", "", "  Number of lines: 0",
                             "  Number of words: 0", ""}));
  EXPECT_EQ(counters.totaltokens, 0);
  EXPECT_EQ(store.nodecount, 0);
}

TEST_F(ScanFile, CommentAndBlankLinesCountAsLinesOnly) {
  dir.write("t.txt", crlf({"  # a note", "#", "", " \t ", "Re-enter don't 4x4 \xC9t\xE9 the The",
                           "  the  "}));
  counters.totaltokens = 10;  // the run's total goes on from where it stands
  counters.othertypes = 2;
  scan("t.txt");
  // All six lines count, including the comment, empty and blank ones.
  EXPECT_EQ(screen.progress[2], "  Number of lines: 6");
  // RE-ENTER, DON, T, X4, ÉTÉ and three forms of "the" make 8; upper-casing also turns \xE9 into
  // \xC9.
  EXPECT_EQ(screen.progress[3], "  Number of words: 8");
  EXPECT_EQ(counters.totaltokens, 18);
  const auto words = counted(1);
  EXPECT_EQ(words, (std::map<std::string, std::pair<int32_t, int32_t>>{{"RE-ENTER", {1, 1}},
                                                                     {"DON", {1, 1}},
                                                                     {"T", {1, 1}},
                                                                     {"X4", {1, 1}},
                                                                     {"\xC9T\xC9", {1, 1}},
                                                                     {"THE", {3, 3}}}));
  EXPECT_EQ(counters.uniquewords, 6);
  // Each of the six new word types adds one to othertypes: 2 + 6 = 8.
  EXPECT_EQ(counters.othertypes, 8);
}

TEST_F(ScanFile, CountsInTheSlotOfTheFile) {
  dir.write("t.txt", crlf({"cat cat dog"}));
  scan("t.txt", 3);
  EXPECT_EQ(counted(3), (std::map<std::string, std::pair<int32_t, int32_t>>{{"CAT", {2, 2}},
                                                                          {"DOG", {1, 1}}}));
  scan("t.txt", 1);
  // The total frequency grows to 4 and 2 across both scans, while slot 1 holds only this scan's
  // counts.
  EXPECT_EQ(counted(1), (std::map<std::string, std::pair<int32_t, int32_t>>{{"CAT", {4, 2}},
                                                                          {"DOG", {2, 1}}}));
}

TEST_F(ScanFile, IgnoreAngleSkipsTags) {
  dir.write("t.txt", crlf({"A<B C>D", "A <B C"}));
  // "A<B C>D" gives A and D; in "A <B C" the tag never closes, so only A is counted, making A 2.
  scan("t.txt", 1, true);
  EXPECT_EQ(counted(1), (std::map<std::string, std::pair<int32_t, int32_t>>{{"A", {2, 2}},
                                                                          {"D", {1, 1}}}));
}

TEST_F(ScanFile, CountersEveryThousandLinesAndANewLineEveryFiveThousand) {
  std::string text;
  // Lines of "1" give no words, so only "last" is counted, as the word total of 1 shows.
  for (int i = 0; i < 11000; ++i) text += (i == 10999 ? "last\n" : "1\n");
  dir.write("t.txt", text);
  scan("t.txt");
  // The counter is logged every 1000 lines, five to a row, before a new row starts.
  const std::string first = "  0001000,  0002000,  0003000,  0004000,  0005000, ";
  const std::string second = "  0006000,  0007000,  0008000,  0009000,  0010000, ";
  EXPECT_EQ(screen.progress,
            (std::vector<std::string>{" Processing file: t.txt", first, second, "  0011000, ",
                                      "  Number of lines: 11000", "  Number of words: 1", " "}));
  // In the results file each row starts with one blank fewer and ends with one blank more than on
  // the screen.
  EXPECT_EQ(results(), crlf({" Processing file: t.txt", "", first.substr(1) + " ",
                             second.substr(1) + " ", " 0011000, ", "  Number of lines: 11000",
                             "  Number of words: 1", ""}));
}

// A run asked to stop is stopped where the counter is logged, every 1000
// lines.
TEST_F(ScanFile, ACancelIsSeenEveryThousandLines) {
  std::string text;
  for (int i = 0; i < 2500; ++i) text += "word\n";
  dir.write("t.txt", text);
  RunControl control;
  control.cancel = true;
  EXPECT_THROW(scanfile(log, store, counters, chartable, false, 1, "t.txt", &control),
               RunCancelled);
  // The 1000th line is never cut, so the run stops at 999 words.
  EXPECT_EQ(counters.totaltokens, 999);  // the check comes before the 1000th line is cut
  EXPECT_EQ(screen.progress.back(), "  0001000, ");
  // The counter's line is complete in the results file.
  EXPECT_EQ(results(), crlf({" Processing file: t.txt", "", " 0001000, "}));
}

TEST_F(ScanFile, ACancelIsSeenWithinALineLongerThanTheReaderHolds) {
  std::string line;
  while (line.size() < 3 * kMaxLineBytes) line += "word ";
  dir.write("t.txt", line);
  RunControl control;
  control.cancel = true;
  EXPECT_THROW(scanfile(log, store, counters, chartable, false, 1, "t.txt", &control),
               RunCancelled);
  EXPECT_GT(counters.totaltokens, 0);
  // Fewer words than the line's five-byte groups: the scan stopped before the line's end.
  EXPECT_LT(counters.totaltokens, static_cast<int64_t>(line.size() / 5));
  // No counter line appears, since the line count never reached 1000.
  EXPECT_EQ(results(), crlf({" Processing file: t.txt", "", ""}));
}

// The progress bar follows a big file: in many lines, and in one line longer
// than the reader holds.
TEST_F(ScanFile, HowFarTheFileIsReadIsReportedAsItGrows) {
  std::string lines;
  while (lines.size() < 4 * kReadBytes) lines += "a line of words\n";
  std::string line;
  while (line.size() < 3 * kMaxLineBytes) line += "word ";
  for (const std::string& text : {lines, line}) {
    dir.write("t.txt", text);
    RunControl control;
    std::vector<int64_t> done;
    // Each call passes the bytes read so far and the file's size, which must equal the text's
    // length.
    control.fileprogress = [&done, &text](int64_t d, int64_t size) {
      EXPECT_EQ(size, static_cast<int64_t>(text.size()));
      done.push_back(d);
    };
    scanfile(log, store, counters, chartable, false, 1, "t.txt", &control);
    ASSERT_FALSE(done.empty());
    EXPECT_TRUE(std::is_sorted(done.begin(), done.end()));
    EXPECT_LE(done.back(), static_cast<int64_t>(text.size()));
    // More than one step of the bar along the way.
    EXPECT_GE(std::set<int64_t>(done.begin(), done.end()).size(), 3U);
  }
}

// A file is skipped when it starts with \xFF followed by 'W' or 'w'; the bytes the other way
// round, or \xFF alone, are scanned as usual.
TEST_F(ScanFile, WordPerfectFilesAreSkippedByTheirFirstTwoBytes) {
  const struct {
    const char* bytes;
    bool skipped;
  } cases[] = {
      {"\xFFWPC cat", true},
      {"\xFFwpc cat", true},
      {"\xFFX cat", false},
      {"W\xFF cat", false},
      {"\xFF", false},
  };
  for (const auto& c : cases) {
    FakeScreen s;
    ProgressLog l(s);
    NodeStore st;
    RunCounters rc;
    storereset(st);
    dir.write("wp.txt", c.bytes);
    scanfile(l, st, rc, chartable, false, 1, "wp.txt");
    if (c.skipped) {
      EXPECT_EQ(s.progress, (std::vector<std::string>{
                                "ERROR  File wp.txt is a Word Perfect File, skipping!", "   "}))
          << c.bytes;
      EXPECT_EQ(st.nodecount, 0);
      EXPECT_EQ(rc.totaltokens, 0);
    } else {
      EXPECT_EQ(s.progress.front(), " Processing file: wp.txt") << c.bytes;
    }
    closetree(st);
  }
}

TEST_F(ScanFile, LongRunsOfLettersAreCutIntoWordsOfThirty) {
  // 300 letters give ten words of 30; 35 give one of 30 and one of 5.
  dir.write("t.txt", crlf({std::string(300, 'a'), std::string(35, 'b')}));
  scan("t.txt");
  EXPECT_EQ(counted(1), (std::map<std::string, std::pair<int32_t, int32_t>>{
                            {std::string(30, 'A'), {10, 10}},
                            {std::string(30, 'B'), {1, 1}},
                            {std::string(5, 'B'), {1, 1}}}));
}

TEST_F(ScanFile, ALineLongerThanTheReaderHoldsGivesTheSameWords) {
  // Words and blanks of every kind stand where the line's pieces meet.
  std::string line = "  ";
  int32_t groups = 0;
  // Each group is ten bytes, and the groups run past twice the reader's size, so the piece
  // boundaries fall at many points inside words and blanks.
  for (; line.size() < 2 * kMaxLineBytes + 100; ++groups) line += "ab\tcd-e\x01 ";
  dir.write("t.txt", line + "\r\nlast\r\n");
  CharTable classes = chartable;
  classes[1] = 1;  // a control character that continues words, unless it ends the line
  scanfile(log, store, counters, classes, false, 1, "t.txt");
  // AB occurs once per group; in the last group the \x01 ends up at the line's end once the
  // trailing blank is trimmed, so that word is plain CD-E.
  EXPECT_EQ(counted(1), (std::map<std::string, std::pair<int32_t, int32_t>>{
                            {"AB", {groups, groups}},
                            {"CD-E\x01", {groups - 1, groups - 1}},
                            {"CD-E", {1, 1}},
                            {"LAST", {1, 1}}}));
  // The long line still counts as one line, plus "last".
  EXPECT_EQ(screen.progress[2], "  Number of lines: 2");
}

TEST_F(ScanFile, AMissingFileIsAFileError) { EXPECT_THROW(scan("missing.txt"), FileError); }

}  // namespace
}  // namespace tavix
