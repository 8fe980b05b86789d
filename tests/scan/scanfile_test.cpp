#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/fileerror.h"
#include "scan/chartable.h"
#include "scan/wordscanner.h"
#include "store/nodestore.h"
#include "store/wordnode.h"
#include "support/fakescreen.h"
#include "support/tempdir.h"

namespace tavix {
namespace {

// A store ready for a scan, with the results file r.txt open.
class ScanFile : public ::testing::Test {
 protected:
  ScanFile() : rs(screen) {
    rs.progdir = dir.path();
    storereset(rs);
    loadchartable(rs);
    rs.filecount = 1;
    rs.results.open("r.txt");
    rs.resultsopen = true;
  }
  ~ScanFile() override {
    rs.results.abandon();
    closetree(rs);
  }

  // Closes the results file and returns its bytes.
  std::string results() {
    rs.results.close();
    rs.resultsopen = false;
    return dir.read("r.txt");
  }

  // Every word node as word -> (freq, slot of the current file).
  std::map<std::string, std::pair<int32_t, int32_t>> counted(int slot) {
    std::map<std::string, std::pair<int32_t, int32_t>> out;
    TWordNode node;
    for (int32_t n = 1; n <= rs.nodecount; ++n) {
      readnode(rs, n, node, "test");
      out[std::string(node.wordview())] = {node.freq, node.slot(slot)};
    }
    return out;
  }

  TempDir dir;
  FakeScreen screen;
  RunState rs;
};

TEST_F(ScanFile, EmptyFileLogsZeroLinesAndWords) {
  dir.write("empty.txt", "");
  scanfile(rs, "empty.txt");
  EXPECT_EQ(screen.progress, (std::vector<std::string>{" Processing file: empty.txt", " ",
                                                       "  Number of lines: 0",
                                                       "  Number of words: 0", " "}));
  EXPECT_EQ(results(), crlf({" Processing file: empty.txt", "", "", "  Number of lines: 0",
                             "  Number of words: 0", ""}));
  EXPECT_EQ(rs.totaltokens, 0);
  EXPECT_EQ(rs.nodecount, 0);
}

TEST_F(ScanFile, CommentAndBlankLinesCountAsLinesOnly) {
  dir.write("t.txt", crlf({"  # a note", "#", "", " \t ", "Re-enter don't 4x4 \xC9t\xE9 the The",
                           "  the  "}));
  rs.totaltokens = 10;  // the run's total goes on from where it stands
  scanfile(rs, "t.txt");
  EXPECT_EQ(screen.progress[2], "  Number of lines: 6");
  EXPECT_EQ(screen.progress[3], "  Number of words: 8");
  EXPECT_EQ(rs.totaltokens, 18);
  const auto words = counted(1);
  EXPECT_EQ(words, (std::map<std::string, std::pair<int32_t, int32_t>>{{"RE-ENTER", {1, 1}},
                                                                     {"DON", {1, 1}},
                                                                     {"T", {1, 1}},
                                                                     {"X4", {1, 1}},
                                                                     {"\xC9T\xC9", {1, 1}},
                                                                     {"THE", {3, 3}}}));
  EXPECT_EQ(rs.uniquewords, 6);
}

TEST_F(ScanFile, CountsInTheSlotOfTheFileOrSlotOneInBatchMode) {
  dir.write("t.txt", crlf({"cat cat dog"}));
  rs.filecount = 3;
  scanfile(rs, "t.txt");
  EXPECT_EQ(counted(3), (std::map<std::string, std::pair<int32_t, int32_t>>{{"CAT", {2, 2}},
                                                                          {"DOG", {1, 1}}}));
  screen.setbox(Box::BatchFiles, true);
  rs.filecount = 5;
  scanfile(rs, "t.txt");
  EXPECT_EQ(counted(1), (std::map<std::string, std::pair<int32_t, int32_t>>{{"CAT", {4, 2}},
                                                                          {"DOG", {2, 1}}}));
}

TEST_F(ScanFile, IgnoreAngleSkipsTags) {
  dir.write("t.txt", crlf({"A<B C>D", "A <B C"}));
  screen.setbox(Box::Ignore_Angle, true);
  scanfile(rs, "t.txt");
  EXPECT_EQ(counted(1), (std::map<std::string, std::pair<int32_t, int32_t>>{{"A", {2, 2}},
                                                                          {"D", {1, 1}}}));
}

TEST_F(ScanFile, CountersEveryThousandLinesAndANewLineEveryFiveThousand) {
  std::string text;
  for (int i = 0; i < 11000; ++i) text += (i == 10999 ? "last\n" : "1\n");
  dir.write("t.txt", text);
  scanfile(rs, "t.txt");
  const std::string first = "  0001000,  0002000,  0003000,  0004000,  0005000, ";
  const std::string second = "  0006000,  0007000,  0008000,  0009000,  0010000, ";
  EXPECT_EQ(screen.progress,
            (std::vector<std::string>{" Processing file: t.txt", first, second, "  0011000, ",
                                      "  Number of lines: 11000", "  Number of words: 1", " "}));
  EXPECT_EQ(results(), crlf({" Processing file: t.txt", "", first.substr(1) + " ",
                             second.substr(1) + " ", " 0011000, ", "  Number of lines: 11000",
                             "  Number of words: 1", ""}));
}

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
    RunState r(s);
    r.progdir = dir.path();
    storereset(r);
    loadchartable(r);
    r.filecount = 1;
    dir.write("wp.txt", c.bytes);
    scanfile(r, "wp.txt");
    if (c.skipped) {
      EXPECT_EQ(s.progress, (std::vector<std::string>{
                                "ERROR  File wp.txt is a Word Perfect File, skipping!", "   "}))
          << c.bytes;
      EXPECT_EQ(r.nodecount, 0);
    } else {
      EXPECT_EQ(s.progress.front(), " Processing file: wp.txt") << c.bytes;
    }
    closetree(r);
  }
}

TEST_F(ScanFile, LongRunsOfLettersAreCutIntoWordsOfThirty) {
  dir.write("t.txt", crlf({std::string(300, 'a'), std::string(35, 'b')}));
  scanfile(rs, "t.txt");
  EXPECT_EQ(counted(1), (std::map<std::string, std::pair<int32_t, int32_t>>{
                            {std::string(30, 'A'), {10, 10}},
                            {std::string(30, 'B'), {1, 1}},
                            {std::string(5, 'B'), {1, 1}}}));
}

TEST_F(ScanFile, AMissingFileIsAFileError) {
  EXPECT_THROW(scanfile(rs, "missing.txt"), FileError);
}

}  // namespace
}  // namespace tavix
