/*
 * Checks the exact text the report functions produce: percentages rounded half up from integer
 * ratios, the fixed-column rows of the word-list profile table, section headings, summary and
 * range lines, padded statistics lines, and the list sections written to a file under different
 * settings. Each test fills a RunCounters or a node store by hand, calls one formatting function
 * and compares the whole string. Many also check column offsets with substr, so any change in a
 * field width shows up as a mismatch.
 */
#include "results/report.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "results/storefixture.h"
#include "support/tempdir.h"

namespace tavix {
namespace {

// Runs of spaces, so each expected row states its padding as a count.
std::string blanks(std::size_t n) { return std::string(n, ' '); }

// The type-section header puts TYPE in 30 columns, followed by tab-separated RANGE and FREQ; the
// list-section test appends one file column to it.
const std::string kTypeHead = "TYPE" + blanks(26) + "\t RANGE\t  FREQ";
const std::string kFamHead = "\t RANGE\tTYFREQ\tFAFREQ";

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
    // The streamed value/total names the failing case in the message.
    EXPECT_EQ(percenttext(c.value, c.total), c.text) << c.value << "/" << c.total;
  }
}

// Every row keeps its columns: lists 1-9 fill 23 columns with their label,
// "ten" 21, two-digit numbers 20; the rest of the row follows the label.
TEST(ProfileTable, ListRowColumns) {
  // These totals are the percentage denominators: 1234/5000 = 24.68 and 56/300 = 18.666…, which
  // rounds to 18.67.
  RunCounters counters;
  counters.totaltokens = 5000;
  counters.totaltypes = 300;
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
    // The list counters are indexed by the list number itself, up to 64 here.
    const auto slot = static_cast<std::size_t>(c.n);
    counters.listtokens[slot] = 1234;  // 24.68 %
    counters.listtypes[slot] = 56;     // 18.67 %
    counters.listfamilies[slot] = 7;
    EXPECT_EQ(listlabel(c.n), c.label);
    EXPECT_EQ(listrow(counters, c.n),
              c.label + "    1234/24.68" + blanks(8) + "      56/18.67" + blanks(8) + "       7")
        << c.n;
  }
  // The offsets are read from list one's row. Each count is right-aligned in eight characters,
  // followed by a slash, a five-character percent and eight blanks.
  const std::string row = listrow(counters, 1);
  EXPECT_EQ(row.substr(23, 8), "    1234");  // columns 24-31
  EXPECT_EQ(row.substr(31, 6), "/24.68");    // 32, 33-37
  EXPECT_EQ(row.substr(45, 8), "      56");  // 46-53
  EXPECT_EQ(row.substr(53, 6), "/18.67");    // 54, 55-59
  EXPECT_EQ(row.substr(67), "       7");     // 68-75

  // A list holding every token prints 100.00 and moves the rest one column.
  counters.listtokens[1] = 5000;
  // 5000/5000 gives the six-character 100.00, so everything after it moves right by one instead of
  // being cut to keep the columns.
  EXPECT_EQ(listrow(counters, 1), "one" + blanks(20) + "    5000/100.00" + blanks(8) +
                                      "      56/18.67" + blanks(8) + "       7");
}

TEST(ProfileTable, HeadOtherAndTotalRows) {
  RunCounters counters;
  counters.othertokens = 12;
  counters.totaltokens = 160;
  counters.othertypes = 23;
  counters.totaltypes = 160;
  counters.totalfamilies = 41;
  const std::string head = kProfileHead;
  EXPECT_EQ(head, "WORD LIST" + blanks(16) + "TOKENS/%" + blanks(13) + "TYPES/%" + blanks(13) +
                      "FAMILIES");
  EXPECT_EQ(head.substr(25, 8), "TOKENS/%");  // columns 26-33
  EXPECT_EQ(head.substr(46, 7), "TYPES/%");   // 47-53
  EXPECT_EQ(head.substr(66), "FAMILIES");     // 67-74

  // 12/160 = 7.50 and 23/160 = 14.375, which rounds to 14.38. The families column of this row is
  // five question marks, not a count.
  const std::string other = otherrow(counters);
  EXPECT_EQ(other, "not in the lists" + blanks(7) + "      12/ 7.50" + blanks(8) +
                       "      23/14.38" + blanks(10) + "?????");
  EXPECT_EQ(other.substr(69), "?????");  // columns 70-74

  // The total row has counts only; blank runs stand where the slash and percent fields would be.
  const std::string total = totalrow(counters);
  EXPECT_EQ(total,
            "Total" + blanks(18) + "     160" + blanks(13) + "     160" + blanks(13) + "      41");
  EXPECT_EQ(total.substr(44, 8), "     160");  // columns 45-52
  EXPECT_EQ(total.substr(65), "      41");     // 66-73

  // With zero totals the percentages must still read 0.00, matching the zero-denominator case of
  // the Percent test.
  counters.totaltokens = 0;  // texts without any word
  counters.totaltypes = 0;
  counters.othertokens = counters.othertypes = 0;
  EXPECT_EQ(otherrow(counters), "not in the lists" + blanks(7) + "       0/ 0.00" + blanks(8) +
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
    // Family headings are padded to 30 characters so the tab-separated header can follow. A list
    // above ten shows its digits with no space before FAMILIES.
    EXPECT_EQ(famheading(h.n).size(), 30u);
  }

  RunCounters counters;
  counters.listmembers[2] = 7;
  counters.listheadwords[2] = 5;
  // The expected type count 12 equals members plus headwords (7 + 5), while the family count is
  // the headwords alone. The file name carries the list number.
  EXPECT_EQ(summaryline(counters, 2),
            "Number of BASEWRD2.txt types: 12  Number of BASEWRD2.txt families: 5");

  // The file count is right-aligned in two characters. The count before the tab takes at least six
  // and widens past that without truncation, as 1234567 shows.
  EXPECT_EQ(rangerow(2, 1), "     2\tWords appear in  1 input files");
  EXPECT_EQ(rangerow(123456, 64), "123456\tWords appear in 64 input files");
  EXPECT_EQ(rangerow(1234567, 10), "1234567\tWords appear in 10 input files");

  // Statistics lines are padded to 50 characters in all, with the value right-aligned at the end:
  // 28 + 20 + 2, or 14 + 24 + 12.
  EXPECT_EQ(statisticsline("Number of cache nodes read: ", 42),
            "Number of cache nodes read: " + blanks(10) + blanks(10) + "42");
  EXPECT_EQ(statisticsline("Number of unique words per second, ", 0).size(), 50u);
  EXPECT_EQ(statisticsline("Size of node, ", 316), "Size of node, " + blanks(24) + "         316");
  // Megabytes are bytes over 1048576 with two decimals. 131072 is exactly 0.125 and rounds up,
  // 1048488 lies just under 1 MB and shows 1.00, and 948 bytes shows 0.00.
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

// ANT, BEE and DOG carry list codes 1, 2 and 4, ZED the code for no list and EMU the stop code.
// EMU never appears in any expected output, and list 2, switched off, gets no section in any case.
TEST(ListSectionsOrder, BySettings) {
  const std::vector<TWordNode> nodes = {
      makenode("ANT", 1, 1, {1}),         makenode("BEE", 1, 2, {1}),
      makenode("DOG", 1, 4, {1}),         makenode("ZED", 1, kOtherCode, {1}),
      makenode("EMU", 1, kStopCode, {1}),
  };
  // The family nodes carry codes 100, 200 and 400 and print under the family heading of lists 1, 2
  // and 4.
  std::vector<TWordNode> families = {makenode("ANT", 1, 100, {1}), makenode("BEE", 1, 200, {1}),
                                     makenode("DOG", 1, 400, {1})};
  // With numbers off and one file, each header gets a single F1 column.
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
    NodeStore store;
    RunCounters counters;
    RunSettings settings;
    settings.sortbyalpha = false;
    settings.Forms = c.forms;
    // Family nodes get famfreq 1 on a copy before loading, since makenode leaves it 0.
    std::vector<TWordNode> all = nodes;
    for (TWordNode f : families) {
      f.famfreq = 1;
      all.push_back(f);
    }
    loadnodes(store, all);
    settings.numlists = 4;
    settings.Writenumbers = false;
    settings.Basewrd1_on = settings.Basewrd3_on = c.lists;
    settings.Basewrd2_on = false;
    settings.others = c.others;
    TextWriter out;
    out.open("temp$$$.dvp");
    // The list sections write to the open TextWriter; the file is then read back whole, and the
    // expected text is its lines joined by CRLF.
    writelistsections(store, counters, settings, 1, out);
    out.close();
    EXPECT_EQ(dir.read("temp$$$.dvp"), c.expected) << c.lists << c.forms << c.others;
  }
}

}  // namespace
}  // namespace tavix
