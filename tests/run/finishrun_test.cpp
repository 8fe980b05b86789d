/*
 * Checks that finishrun drops stop words from the counters, works out the profile totals, and
 * writes the whole results report. ReportRun fills a RunState by hand: a three-node store,
 * counters, an open results file and a scratch writer in a temporary folder. It mirrors what the
 * scans would leave, so finishrun can run without reading any text. resultlines reads the results
 * file back line by line and masks the heap-size line, so whole reports can be compared exactly.
 * The tests cover the full report, counters wider than 32 bits, and the extra node that the
 * frequency sort adds.
 */
#include "run/finishrun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/clock.h"
#include "base/fileerror.h"
#include "base/fileops.h"
#include "results/storefixture.h"
#include "run/rundriver.h"
#include "support/fakescreen.h"
#include "support/resultsmask.h"
#include "support/tempdir.h"

namespace tavix {
namespace {

// Padding of n spaces, used to spell the fixed-width columns of the expected report lines.
std::string blanks(std::size_t n) { return std::string(n, ' '); }

// Heading of a type section; each test appends one tab-separated column per input file.
const std::string kTypeHead = "TYPE" + blanks(26) + "\t RANGE\t  FREQ";

// Splits on CR LF only, and every line, the last included, must end with CR LF: "a\r\nb" gives
// {"a"} and fails the check below, since start is 3 and the size is 4.
std::vector<std::string> splitlines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(text.substr(start, end - start));
  }
  EXPECT_EQ(start, text.size()) << "text after the last CR LF";
  return lines;
}

// THE is a stop word filed as an unlisted type, so it moves to the stop code and its 3 tokens
// leave the total (10 to 7). CAT, though stopped, keeps list 1. Each of the three nodes is read
// once and only THE is written back.
TEST(FinishRun, StopWordsLeaveTheProfileTotals) {
  NodeStore store;
  RunCounters counters;
  StopList stoplist;
  stoplist.words = {"CAT", "THE"};
  stoplist.loaded = true;
  loadnodes(store, {makenode("THE", 3, kOtherCode, {2, 1}), makenode("AND", 1, kOtherCode, {1}),
                    makenode("CAT", 2, 1, {2})});  // CAT belongs to list 1: stays
  // The counters must agree with the nodes: two unlisted types (THE and AND) and list 1 holding
  // CAT's 2 tokens.
  counters.totaltokens = 10;
  counters.othertypes = 2;
  counters.listtokens[1] = 2;
  counters.listtypes[1] = 1;
  counters.listfamilies[1] = 1;
  counters.listtokens[kStopCode] = 4;  // a family loaded under the stop code
  counters.listtypes[kStopCode] = 1;
  counters.listfamilies[kStopCode] = 1;

  processstopwords(store, counters, stoplist);
  EXPECT_EQ(peeknode(store, 1).list, kStopCode);
  EXPECT_EQ(peeknode(store, 2).list, kOtherCode);
  EXPECT_EQ(peeknode(store, 3).list, 1);
  EXPECT_EQ(counters.othertypes, 1);
  EXPECT_EQ(counters.totaltokens, 7);
  EXPECT_EQ(store.cachereads, 3);
  EXPECT_EQ(store.cachewrites, 1);

  // The expected figures fit othertokens = 7 - 2 (list 1) - 4 (stop code) = 1, with the totals
  // made of list 1 plus the unlisted row and the stop code left out: 2 + 1 tokens, 1 + 1 types, 1
  // family.
  computeprofile(counters, 3);
  EXPECT_EQ(counters.totalfamilies, 1);
  EXPECT_EQ(counters.totaltypes, 2);
  EXPECT_EQ(counters.totaltokens, 3);
  EXPECT_EQ(counters.othertokens, 1);
}

// A whole report without base lists: the store and counters are set by hand
// as the scans would leave them.
struct ReportRun {
  TempDir dir;
  FakeScreen screen;
  // rs keeps a reference to screen, so screen must be declared, and therefore built, before rs.
  RunState rs{screen};

  ReportRun() {
    rs.settings.sortbyalpha = false;
    // With every base list off, the report has no list rows of its own beyond those expected
    // below.
    rs.settings.Basewrd1_on = rs.settings.Basewrd2_on = rs.settings.Basewrd3_on = false;
    rs.settings.numlists = 1;
    // Two files, matching the two per-file frequencies each node carries.
    rs.filecount = 2;
    // Three words of two files, in order of first occurrence.
    loadnodes(rs.store,
              {makenode("ZED", 1, kOtherCode, {1, 0}), makenode("ANT", 3, kOtherCode, {2, 1}),
               makenode("BEE", 2, kOtherCode, {0, 2})});
    // The counters agree with the nodes: 1 + 3 + 2 = 6 tokens, three unlisted types and three
    // unique words.
    rs.counters.totaltokens = 6;
    rs.counters.othertypes = 3;
    rs.counters.uniquewords = 3;
    // An end time earlier than the start: counted as one second.
    rs.starttime = timestamp() + 10;
    // Opened by hand with its flag set, as the run would leave it; the test checks that finishrun
    // closes it.
    rs.log.results.open(dir.path() + "out_tavix.txt");
    rs.log.resultsopen = true;
    rs.scratch.writer.attach(createscratch("temp$$$.dvp"), "temp$$$.dvp");
    rs.scratch.open = true;
  }

  // Reads the report and replaces the one heap-usage line, whose figure differs from run to run,
  // with "(memory)". First it checks the line's fixed width and its " MB" ending.
  std::vector<std::string> resultlines() {
    std::vector<std::string> lines = splitlines(dir.read("out_tavix.txt"));
    for (std::string& line : lines) {
      if (isheapline(line)) {
        EXPECT_EQ(line.size(), 53u) << line;
        EXPECT_EQ(line[47], '.') << line;  // two decimals in columns 39-50
        EXPECT_EQ(line.substr(50), " MB");
        line = "(memory)";
      }
    }
    return lines;
  }
};

// Short name for the shared formatter of a label and a right-aligned statistics figure.
std::string stat(const char* label, int64_t value) { return statisticsline(label, value); }

// ZED, with 1 token, is removed as a stop word, leaving 5 tokens and 2 types. BEE appears in one
// file and ANT in two, which gives the range table's counts. The type section keeps the order in
// which the nodes were stored. A start time in the future is reported as 1 second, so every
// per-second figure equals its count.
TEST(FinishRun, WholeReportWithStopWordAndNodeOrder) {
  ReportRun run;
  run.rs.settings.UseStopList = true;
  run.rs.stoplist.words = {"ZED"};
  run.rs.stoplist.loaded = true;
  finishrun(run.rs);

  // After the report, the results file is closed, the scratch file is open for reading, and every
  // store page is released.
  EXPECT_FALSE(run.rs.log.resultsopen);
  EXPECT_TRUE(run.rs.scratch.reader.isopen());
  for (const auto& page : run.rs.store.pages) EXPECT_FALSE(page);  // released
  const std::vector<std::string> expected = {
      "",
      "",
      kProfileHead,
      "",
      "one" + blanks(20) + "       0/ 0.00" + blanks(8) + "       0/ 0.00" + blanks(8) + "       0",
      "not in the lists" + blanks(7) + "       5/100.00" + blanks(8) + "       2/100.00" +
          blanks(10) + "?????",
      "",
      "Total" + blanks(18) + "       5" + blanks(13) + "       2" + blanks(13) + "       0",
      "",
      "",
      "",
      " ",
      " Number of BASEWRD1.txt types: 0  Number of BASEWRD1.txt families: 0",
      "",
      "Table of Ranges: Types",
      "",
      "     1\tWords appear in  1 input files",
      "     1\tWords appear in  2 input files",
      "",
      "Table of Ranges: Families",
      "",
      "",
      "",
      "",
      "Types Not Found In Any List",
      "",
      kTypeHead + "\t    F1\t    F2",
      "ANT" + blanks(27) + "\t     2\t     3\t     2\t     1",
      "BEE" + blanks(27) + "\t     1\t     2\t     0\t     2",
      "",
      "",
      "",
      " time taken was : 1 Seconds",
      "",
      stat("Number of cache nodes read: ", 6),  // stop-word pass 3, section 3
      stat("Number of cache nodes written: ", 1),
      stat("Number of disk nodes read: ", 0),
      stat("Number of disk nodes written: ", 0),
      stat("Number of nodes per second, ", 0),
      stat("Total Number of words, ", 5),
      stat("Number of words per second, ", 5),
      stat("Number of unique words in tree, ", 3),
      stat("Number of unique words per second, ", 3),
      "(memory)",
      stat("Size of node, ", 316) + " bytes",
      "Memory used by nodes, " + blanks(16) + "        0.00 MB",
      " ",
      "",
      " ...Finished",
  };
  EXPECT_EQ(run.resultlines(), expected);
  // The last five lines echoed to the screen are the summary lines of the report.
  const std::vector<std::string> tail(run.screen.progress.end() - 5, run.screen.progress.end());
  EXPECT_EQ(tail,
            (std::vector<std::string>{" Number of BASEWRD1.txt types: 0  Number of "
                                      "BASEWRD1.txt families: 0",
                                      " time taken was : 1 Seconds", " ", " ", " ...Finished"}));
}

TEST(FinishRun, FiguresPast32BitsArePrintedWhole) {
  // A long run, as its counters would stand at the end of the scans.
  ReportRun run;
  // 3 << 31 is 6442450944, more than fits in 32 bits.
  const int64_t billions = int64_t{3} << 31;
  // 6 + 6442450944 = 6442450950 tokens. With no stop list, all 3 types stay unlisted.
  run.rs.counters.totaltokens += billions;
  run.rs.counters.uniquewords += billions;
  run.rs.store.cachereads += billions;
  run.rs.store.diskwrites += billions;
  finishrun(run.rs);

  const std::vector<std::string> lines = run.resultlines();
  auto has = [&](const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  };
  EXPECT_TRUE(has("Total" + blanks(18) + "6442450950" + blanks(13) + "       3" + blanks(13) +
                  "       0"));
  EXPECT_TRUE(has("not in the lists" + blanks(7) + "6442450950/100.00" + blanks(8) +
                  "       3/100.00" + blanks(10) + "?????"));
  EXPECT_TRUE(has(stat("Number of cache nodes read: ", billions + 3)));
  // The disk counter started at 0, so the line shows only the added 6442450944, right-aligned in
  // the field.
  EXPECT_TRUE(has("Number of disk nodes written: " + blanks(8) + "  6442450944"));
  EXPECT_TRUE(has(stat("Total Number of words, ", billions + 6)));
  EXPECT_TRUE(has(stat("Number of unique words in tree, ", billions + 3)));
  // The figure fits 6442450947 unique words times the 316-byte node size over 2^20: 6144 × 316 =
  // 1941504.
  EXPECT_TRUE(has("Memory used by nodes, " + blanks(16) + "  1941504.00 MB"));
}

// With sortbyfreq on, the store gains a fourth, blank node, and the type section lists ANT (3),
// BEE (2), ZED (1) in falling frequency.
TEST(FinishRun, FrequencySortAddsAnUnlistedNode) {
  ReportRun run;
  run.rs.settings.sortbyfreq = true;
  finishrun(run.rs);

  EXPECT_EQ(run.rs.store.nodecount, 4);
  const std::vector<std::string> lines = run.resultlines();
  auto at = [&](const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) - lines.begin();
  };
  const auto head = at(kTypeHead + "\t    F1\t    F2");
  ASSERT_LT(head + 4, static_cast<std::ptrdiff_t>(lines.size()));
  EXPECT_EQ(lines[static_cast<std::size_t>(head + 1)],
            "ANT" + blanks(27) + "\t     2\t     3\t     2\t     1");
  EXPECT_EQ(lines[static_cast<std::size_t>(head + 2)],
            "BEE" + blanks(27) + "\t     1\t     2\t     0\t     2");
  EXPECT_EQ(lines[static_cast<std::size_t>(head + 3)],
            "ZED" + blanks(27) + "\t     1\t     1\t     1\t     0");
  EXPECT_EQ(lines[static_cast<std::size_t>(head + 4)], "");
  // The sort of ZED, ANT, BEE and the blank node: a partition around ZED
  // (6 reads, 3 writes), then insertion of 1..3 (5 reads, 4 writes); the
  // blank node's own write; the section's pass over 4 nodes.
  EXPECT_LT(at(stat("Number of cache nodes read: ", 15)),
            static_cast<std::ptrdiff_t>(lines.size()));
  EXPECT_LT(at(stat("Number of cache nodes written: ", 8)),
            static_cast<std::ptrdiff_t>(lines.size()));
  EXPECT_LT(at(stat("Number of unique words in tree, ", 3)),
            static_cast<std::ptrdiff_t>(lines.size()));
  // BEE and ZED each appear in one file only.
  EXPECT_LT(at("     2\tWords appear in  1 input files"),
            static_cast<std::ptrdiff_t>(lines.size()));
}

}  // namespace
}  // namespace tavix
