/*
 * Tests the character class table: the built-in defaults, the rules loadchartable reads from
 * TAVIX.TXT, and how getword cuts a line into words by those classes. The words helper drives
 * getword from position 1 until it returns false, so each case reads as a line and the words it
 * gives. A table is indexed by byte code and can be edited in place, as the tests that set '<' to
 * class 1 do.
 */
#include "scan/chartable.h"

#include <gtest/gtest.h>

#include "scan/wordscanner.h"
#include "support/tempdir.h"

namespace tavix {
namespace {

// Collects every word getword finds in line; angle is passed straight through to getword.
std::vector<std::string> words(const CharTable& chartable, std::string_view line,
                               bool angle = false) {
  std::vector<std::string> out;
  // Positions are one-based, and getword moves pos past each word it returns, so the loop ends
  // once no word is left.
  int32_t pos = 1;
  std::string w;
  while (getword(chartable, angle, line, pos, w)) out.push_back(w);
  return out;
}

TEST(Chartable, Defaults) {
  const auto t = defaultchartable();
  int twos = 0, ones = 0;
  // Code 0 is left out of the counts.
  for (int c = 1; c < 256; ++c) {
    if (t[c] == 2) ++twos;
    if (t[c] == 1) ++ones;
  }
  // Among codes 1 to 255 the defaults hold exactly 80 codes of class 2 and 11 of class 1.
  EXPECT_EQ(twos, 80);
  EXPECT_EQ(ones, 11);
  EXPECT_EQ(t['a'], 0);
  // The apostrophe is class 0, which is why DON'T gives the two words DON and T below.
  EXPECT_EQ(t['\''], 0);
  EXPECT_EQ(t[201], 2);
  // 201 (\xC9) continues words while 216 (\xD8) is class 0, so "A\xD8B" gives A and B.
  EXPECT_EQ(t[216], 0);
}

TEST(Loadchartable, FileRules) {
  TempDir dir;
  // Each rule line below, and what it sets.
  dir.write("TAVIX.TXT", crlf({
                             "A 2",
                             "# comment 1",
                             "  # 1",      // "#" after blanks gets a class
                             "B  +2",
                             "C\t2",       // tab before the number: ignored
                             "D 2 ",       // blank after the number: ignored
                             "E $3",
                             "F -1",
                             "G 258",
                             "H 99999999999",
                             " \t ",
                             "",
                             "0 2",        // class 2 below code 65 is stored as 1
                             "Z 1",
                             "Z 0",        // the last line counts
                         }));
  // The '-' check below shows that the loaded table starts from zeros, not from the defaults.
  const CharTable table = loadchartable(dir.path());
  EXPECT_EQ(table['A'], 2);
  EXPECT_EQ(table['#'], 1);
  EXPECT_EQ(table['B'], 2);
  EXPECT_EQ(table['C'], 0);
  EXPECT_EQ(table['D'], 0);
  EXPECT_EQ(table['E'], 3);
  // "-1" is kept as a byte, so it reads back as 255.
  EXPECT_EQ(table['F'], 255);
  // 258 is kept modulo 256, giving 2.
  EXPECT_EQ(table['G'], 2);
  // A number too large to read leaves the class at 0.
  EXPECT_EQ(table['H'], 0);
  EXPECT_EQ(table['0'], 1);
  EXPECT_EQ(table['Z'], 0);
  EXPECT_EQ(table['-'], 0);                                                 // defaults play no part
  // 'A' is class 2 and 'C' is class 0 here, so "AAC A" gives AA and A.
  EXPECT_EQ(words(table, "AAC A"), (std::vector<std::string>{"AA", "A"}));  // C is a separator now
}

TEST(Loadchartable, WithoutFileUsesDefaults) {
  TempDir dir;
  dir.write("other.txt", crlf({"A 0"}));
  // Only TAVIX.TXT is read; with it absent the result equals the defaults exactly.
  EXPECT_EQ(loadchartable(dir.path()), defaultchartable());
}

TEST(Getword, CutsWordsByClasses) {
  const CharTable table = defaultchartable();
  struct Case {
    std::string line;
    bool angle;
    std::vector<std::string> words;
  } cases[] = {
      {"RE-ENTER DON'T 4X4 \xc9T\xc9", false, {"RE-ENTER", "DON", "T", "X4", "\xc9T\xc9"}},
      {"A\xd8" "B", false, {"A", "B"}},
      {std::string(35, 'K'), false, {std::string(30, 'K'), "KKKKK"}},
      {std::string(30, 'K') + "12-B", false, {std::string(30, 'K'), "B"}},
      {std::string(300, 'L'), false, std::vector<std::string>(10, std::string(30, 'L'))},
      {"A<B C>D", false, {"A", "B", "C", "D"}},
      {"A<B C>D", true, {"A", "D"}},
      {"A <B C", true, {"A"}},
      {"<X>", true, {}},
      {std::string("A\0B", 3), false, {"A", "B"}},
      {"", false, {}},
      {"  -- 12 ", false, {}},
  };
  // A hyphen or digit stays inside a word but starts none ("4X4" gives X4, "  -- 12 " gives
  // nothing); a run longer than 30 is cut into pieces of 30; with angle, text from '<' to '>' is
  // dropped, and an unclosed '<' drops the rest of the line.
  for (const Case& c : cases) EXPECT_EQ(words(table, c.line, c.angle), c.words) << c.line;
}

TEST(Getword, AngleInsideAWordBelongsToIt) {
  CharTable table = defaultchartable();
  // With '<' as class 1, a '<' inside a word joins it and opens no tag, while the '>' still cuts C
  // from D.
  table['<'] = 1;
  EXPECT_EQ(words(table, "A<B C>D", true), (std::vector<std::string>{"A<B", "C", "D"}));
}

TEST(Getword, PositionPointsAfterTheWord) {
  const CharTable table = defaultchartable();
  int32_t pos = 1;
  std::string w;
  ASSERT_TRUE(getword(table, false, "AB CD", pos, w));
  // After "AB" pos is 3, the blank after the word; after "CD" it is 6, one past the end of the
  // five-byte line.
  EXPECT_EQ(pos, 3);
  ASSERT_TRUE(getword(table, false, "AB CD", pos, w));
  EXPECT_EQ(pos, 6);
  EXPECT_FALSE(getword(table, false, "AB CD", pos, w));
}

}  // namespace
}  // namespace tavix
