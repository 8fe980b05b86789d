#include "results/report.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/progresslog.h"
#include "results/storefixture.h"
#include "support/fakescreen.h"
#include "support/tempdir.h"

namespace tavix {
namespace {

std::string blanks(std::size_t n) { return std::string(n, ' '); }

const std::string kTypeHead = "TYPE" + blanks(26) + "\t RANGE\t  FREQ";
const std::string kFamHead = "\t RANGE\tTYFREQ\tFAFREQ";

std::vector<std::string> splitlines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(text.substr(start, end - start));
  }
  EXPECT_EQ(start, text.size()) << "text after the last CR LF";
  return lines;
}

TEST(Percent, ExactDecimalRoundingHalfUp) {
  struct Case {
    int32_t value;
    int32_t total;
    const char* text;
  } cases[] = {
      {0, 5, " 0.00"},          {1, 800, " 0.13"},  // 0.125 rounds up, never to 0.12
      {23, 160, "14.38"},       {1, 8, "12.50"},
      {1, 3, "33.33"},          {2, 3, "66.67"},
      {1, 20000, " 0.01"},      {1, 80000, " 0.00"},  // 0.005 up, 0.00125 down
      {19999, 20000, "100.00"},                       // 99.995
      {39997, 40000, "99.99"},                        // 99.9925
      {5, 5, "100.00"},         {7, 0, " 0.00"},
      {0, 0, " 0.00"},          {2147483647, 2147483647, "100.00"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(percenttext(c.value, c.total), c.text) << c.value << "/" << c.total;
  }
}

// Every row keeps its columns: lists 1-9 fill 23 columns with their label,
// "ten" 21, two-digit numbers 20; the rest of the row follows the label.
TEST(ProfileTable, ListRowColumns) {
  FakeScreen screen;
  RunState rs(screen);
  rs.totaltokens = 5000;
  rs.totaltypes = 300;
  struct Case {
    int32_t n;
    std::string label;
  } cases[] = {
      {1, "one" + blanks(20)},   {2, "two" + blanks(20)},   {3, "three" + blanks(18)},
      {4, "four" + blanks(19)},  {5, "five" + blanks(19)},  {6, "six" + blanks(20)},
      {7, "seven" + blanks(18)}, {8, "eight" + blanks(18)}, {9, "nine" + blanks(19)},
      {10, "ten" + blanks(18)},  {11, "11" + blanks(18)},   {64, "64" + blanks(18)},
  };
  for (const Case& c : cases) {
    const auto slot = static_cast<std::size_t>(c.n);
    rs.listtokens[slot] = 1234;  // 24.68 %
    rs.listtypes[slot] = 56;     // 18.67 %
    rs.listfamilies[slot] = 7;
    EXPECT_EQ(listlabel(c.n), c.label);
    EXPECT_EQ(listrow(rs, c.n),
              c.label + "    1234/24.68" + blanks(8) + "      56/18.67" + blanks(8) + "       7")
        << c.n;
  }
  const std::string row = listrow(rs, 1);
  EXPECT_EQ(row.substr(23, 8), "    1234");  // columns 24-31
  EXPECT_EQ(row.substr(31, 6), "/24.68");    // 32, 33-37
  EXPECT_EQ(row.substr(45, 8), "      56");  // 46-53
  EXPECT_EQ(row.substr(53, 6), "/18.67");    // 54, 55-59
  EXPECT_EQ(row.substr(67), "       7");     // 68-75

  // A list holding every token prints 100.00 and moves the rest one column.
  rs.listtokens[1] = 5000;
  EXPECT_EQ(listrow(rs, 1), "one" + blanks(20) + "    5000/100.00" + blanks(8) + "      56/18.67" +
                                blanks(8) + "       7");
}

TEST(ProfileTable, HeadOtherAndTotalRows) {
  FakeScreen screen;
  RunState rs(screen);
  rs.othertokens = 12;
  rs.totaltokens = 160;
  rs.othertypes = 23;
  rs.totaltypes = 160;
  rs.totalfamilies = 41;
  const std::string head = kProfileHead;
  EXPECT_EQ(head, "WORD LIST" + blanks(16) + "TOKENS/%" + blanks(13) + "TYPES/%" + blanks(13) +
                      "FAMILIES");
  EXPECT_EQ(head.substr(25, 8), "TOKENS/%");  // columns 26-33
  EXPECT_EQ(head.substr(46, 7), "TYPES/%");   // 47-53
  EXPECT_EQ(head.substr(66), "FAMILIES");     // 67-74

  const std::string other = otherrow(rs);
  EXPECT_EQ(other, "not in the lists" + blanks(7) + "      12/ 7.50" + blanks(8) +
                       "      23/14.38" + blanks(10) + "?????");
  EXPECT_EQ(other.substr(69), "?????");  // columns 70-74

  const std::string total = totalrow(rs);
  EXPECT_EQ(total,
            "Total" + blanks(18) + "     160" + blanks(13) + "     160" + blanks(13) + "      41");
  EXPECT_EQ(total.substr(44, 8), "     160");  // columns 45-52
  EXPECT_EQ(total.substr(65), "      41");     // 66-73

  rs.totaltokens = 0;  // texts without any word
  rs.totaltypes = 0;
  rs.othertokens = rs.othertypes = 0;
  EXPECT_EQ(otherrow(rs), "not in the lists" + blanks(7) + "       0/ 0.00" + blanks(8) +
                              "       0/ 0.00" + blanks(10) + "?????");
}

TEST(ReportLines, HeadingsSummaryRangeRowsAndStatistics) {
  struct Heading {
    int32_t n;
    const char* type;
    std::string family;
  } headings[] = {
      {1, "Types Found In Base List One", "BASE ONE FAMILIES" + blanks(13)},
      {3, "Types Found In Base List Three", "BASE THREE FAMILIES" + blanks(11)},
      {4, "Types Found In Base List Four", "BASE FOUR FAMILIES" + blanks(12)},
      {7, "Types Found In Base List Seven", "BASE SEVEN FAMILIES" + blanks(11)},
      {10, "Types Found In Base List Ten", "BASE TEN FAMILIES" + blanks(13)},
      {12, "Types Found In Base List 12", "BASE 12FAMILIES" + blanks(15)},
  };
  for (const Heading& h : headings) {
    EXPECT_EQ(typeheading(h.n), h.type);
    EXPECT_EQ(famheading(h.n), h.family);
    EXPECT_EQ(famheading(h.n).size(), 30u);
  }

  FakeScreen screen;
  RunState rs(screen);
  rs.listmembers[2] = 7;
  rs.listheadwords[2] = 5;
  EXPECT_EQ(summaryline(rs, 2),
            "Number of BASEWRD2.txt types: 12  Number of BASEWRD2.txt families: 5");

  EXPECT_EQ(rangerow(2, 1), "     2\tWords appear in  1 input files");
  EXPECT_EQ(rangerow(123456, 64), "123456\tWords appear in 64 input files");
  EXPECT_EQ(rangerow(1234567, 10), "1234567\tWords appear in 10 input files");

  EXPECT_EQ(statisticsline("Number of cache nodes read: ", 42),
            "Number of cache nodes read: " + blanks(10) + blanks(10) + "42");
  EXPECT_EQ(statisticsline("Number of unique words per second, ", 0).size(), 50u);
  EXPECT_EQ(statisticsline("Size of node, ", 316), "Size of node, " + blanks(24) + "         316");
  struct Megabytes {
    int64_t bytes;
    const char* value;
  } megabytes[] = {
      {0, "        0.00"},       {3 * 316, "        0.00"}, {131072, "        0.13"},  // 0.125
      {1048488, "        1.00"}, {1572864, "        1.50"}, {1048576LL * 4096, "     4096.00"},
  };
  for (const Megabytes& m : megabytes) {
    EXPECT_EQ(megabyteline("Memory used by nodes, ", m.bytes),
              "Memory used by nodes, " + blanks(16) + m.value + " MB")
        << m.bytes;
  }
}

TEST(ProfileFigures, StopWordsLeaveTheTotals) {
  FakeScreen screen;
  RunState rs(screen);
  rs.stoplist = {"CAT", "THE"};
  rs.stoplistloaded = true;
  loadnodes(rs, {makenode("THE", 3, kOtherCode, {2, 1}), makenode("AND", 1, kOtherCode, {1}),
                 makenode("CAT", 2, 1, {2})});  // CAT belongs to list 1: stays
  rs.numlists = 3;
  rs.totaltokens = 10;
  rs.othertypes = 2;
  rs.listtokens[1] = 2;
  rs.listtypes[1] = 1;
  rs.listfamilies[1] = 1;
  rs.listtokens[kStopCode] = 4;  // a family loaded under the stop code
  rs.listtypes[kStopCode] = 1;
  rs.listfamilies[kStopCode] = 1;

  processstopwords(rs);
  EXPECT_EQ(peeknode(rs, 1).list, kStopCode);
  EXPECT_EQ(peeknode(rs, 2).list, kOtherCode);
  EXPECT_EQ(peeknode(rs, 3).list, 1);
  EXPECT_EQ(rs.othertypes, 1);
  EXPECT_EQ(rs.totaltokens, 7);
  EXPECT_EQ(rs.cachereads, 3);
  EXPECT_EQ(rs.cachewrites, 1);

  computeprofile(rs);
  EXPECT_EQ(rs.totalfamilies, 1);
  EXPECT_EQ(rs.totaltypes, 2);
  EXPECT_EQ(rs.totaltokens, 3);
  EXPECT_EQ(rs.othertokens, 1);
}

TEST(ListSectionsOrder, BySettings) {
  const std::vector<TWordNode> nodes = {
      makenode("ANT", 1, 1, {1}),         makenode("BEE", 1, 2, {1}),
      makenode("DOG", 1, 4, {1}),         makenode("ZED", 1, kOtherCode, {1}),
      makenode("EMU", 1, kStopCode, {1}),
  };
  std::vector<TWordNode> families = {makenode("ANT", 1, 100, {1}), makenode("BEE", 1, 200, {1}),
                                     makenode("DOG", 1, 400, {1})};
  const std::string head = kTypeHead + "\t    F1";
  const std::string famhead = kFamHead + "\t    F1";
  struct Case {
    bool lists;
    bool forms;
    bool others;
    std::string expected;
  } cases[] = {
      {true, true, true,
       crlf({"Types Found In Base List One",
             "",
             head,
             "ANT",
             "",  //
             "Types Found In Base List Three",
             "",
             head,
             "",  // list 2 switched off
             "Types Found In Base List Four",
             "",
             head,
             "DOG",
             "",  //
             "",
             "LIST OF FAMILY GROUPS",
             "",  //
             famheading(1) + famhead,
             "ANT",
             "",  //
             famheading(3) + famhead,
             "",  //
             famheading(4) + famhead,
             "DOG",
             "",  //
             "",
             "Types Not Found In Any List",
             "",
             head,
             "ZED",
             "",
             ""})},
      {true, false, false,
       crlf({"", "LIST OF FAMILY GROUPS", "", famheading(1) + famhead, "ANT", "",
             famheading(3) + famhead, "", famheading(4) + famhead, "DOG", ""})},
      {false, true, true, crlf({"", "Types Not Found In Any List", "", head, "ZED", "", ""})},
  };
  for (const Case& c : cases) {
    TempDir dir;
    FakeScreen screen;
    screen.setbox(Box::sortbyalpha, false);
    screen.setbox(Box::Forms, c.forms);
    RunState rs(screen);
    std::vector<TWordNode> all = nodes;
    for (TWordNode f : families) {
      f.famfreq = 1;
      all.push_back(f);
    }
    loadnodes(rs, all);
    rs.numlists = 4;
    rs.filecount = 1;
    rs.Writenumbers = false;
    rs.baselistson = c.lists;
    rs.Basewrd1_on = rs.Basewrd3_on = c.lists;
    rs.Basewrd2_on = false;
    rs.others = c.others;
    rs.tempwriter.open("temp$$$.dvp");
    writelistsections(rs);
    rs.tempwriter.close();
    EXPECT_EQ(dir.read("temp$$$.dvp"), c.expected) << c.lists << c.forms << c.others;
  }
}

// A whole report without base lists: the store and counters are set by hand
// as the scans would leave them.
struct ReportRun {
  TempDir dir;
  FakeScreen screen;
  RunState rs{screen};

  ReportRun() {
    screen.setbox(Box::sortbyalpha, false);
    rs.baselistson = rs.Basewrd1_on = rs.Basewrd2_on = rs.Basewrd3_on = false;
    rs.numlists = 1;
    rs.filecount = 2;
    // Three words of two files, in order of first occurrence.
    loadnodes(rs, {makenode("ZED", 1, kOtherCode, {1, 0}), makenode("ANT", 3, kOtherCode, {2, 1}),
                   makenode("BEE", 2, kOtherCode, {0, 2})});
    rs.totaltokens = 6;
    rs.othertypes = 3;
    rs.uniquewords = 3;
    // An end time earlier than the start: counted as one second.
    rs.starttime = timestamp() + 10;
    rs.results.open(dir.path() + "out_tavix.txt");
    rs.resultsopen = true;
    rs.tempwriter.open("temp$$$.dvp");
    rs.tempopen = true;
  }

  std::vector<std::string> resultlines() {
    std::vector<std::string> lines = splitlines(dir.read("out_tavix.txt"));
    for (std::string& line : lines) {
      if (line.rfind("Memory used, ", 0) == 0) {
        EXPECT_EQ(line.size(), 53u) << line;
        EXPECT_EQ(line[47], '.') << line;  // two decimals in columns 39-50
        EXPECT_EQ(line.substr(50), " MB");
        line = "(memory)";
      }
    }
    return lines;
  }
};

std::string stat(const char* label, int64_t value) { return statisticsline(label, value); }

TEST(WriteReport, WholeFileWithStopWordAndNodeOrder) {
  ReportRun run;
  run.screen.setbox(Box::UseStopList, true);
  run.rs.stoplist = {"ZED"};
  run.rs.stoplistloaded = true;
  writereport(run.rs);

  EXPECT_FALSE(run.rs.resultsopen);
  EXPECT_TRUE(run.rs.tempreader.isopen());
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
  const std::vector<std::string> tail(run.screen.progress.end() - 5, run.screen.progress.end());
  EXPECT_EQ(tail,
            (std::vector<std::string>{" Number of BASEWRD1.txt types: 0  Number of "
                                      "BASEWRD1.txt families: 0",
                                      " time taken was : 1 Seconds", " ", " ", " ...Finished"}));
}

TEST(WriteReport, FrequencySortAddsAnUnlistedNode) {
  ReportRun run;
  run.screen.setbox(Box::sortbyfreq, true);
  writereport(run.rs);

  EXPECT_EQ(run.rs.nodecount, 4);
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
  EXPECT_LT(at("     2\tWords appear in  1 input files"),
            static_cast<std::ptrdiff_t>(lines.size()));
}

}  // namespace
}  // namespace tavix
