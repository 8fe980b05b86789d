/*
 * Tests the base list line format: sorting a line into empty, comment, member or headword, parsing
 * an entry into its word, count and member flag, and walking a list with readheadword, readmember
 * and skipfamily. Parse cases are checked with kindof first, and only the kinds that carry a word
 * go on to parseentry, each with a fresh fake screen so that its progress lines can be compared
 * exactly. The reader test shares one index across its calls, so each expectation depends on where
 * the call before it left idx.
 */
#include "baselists/baselistformat.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/textutil.h"
#include "scan/chartable.h"
#include "support/fakescreen.h"

namespace tavix {
namespace {

using Lines = std::vector<std::string>;

// The order of the checks decides the kind: "\t# note" counts as a comment, not a member, because
// iscommentline is asked before ismemberline, and a line that none of them claims is a headword.
std::string kindof(std::string_view line) {
  if (isemptyline(line)) return "empty";
  if (iscommentline(line)) return "comment";
  if (ismemberline(line)) return "member";
  return "headword";
}

// The progress lines of a bad count message for value.
Lines badcount(const std::string& word, const std::string& value) {
  // The message has no blank between the word and "has" and is followed by a " " line; the tests
  // compare both byte for byte.
  return {"ERROR  Entry: " + word + "has bad count value: " + value + " resetting to zero", " "};
}

// One parse expectation: kind is what kindof gives, hasword is what parseentry returns, and word,
// count and log are its expected outputs and progress lines.
struct ParseCase {
  std::string line;  // as it stands in the file (upper-cased before parsing)
  std::string kind;
  bool hasword;
  std::string word;
  int32_t count;
  Lines log;
};

TEST(Parseentry, LinesOfEveryKind) {
  // Thirty-five letters: the cases show a word cut to its first 30 characters, with any following
  // digit then read as a bad count.
  const std::string letters35 = "ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHI";
  // The bad counts show the rule: a second number, a comma, digits inside or before the word, or
  // more than nine digits ("99999999999" is reported as "999999999") are logged and reset the
  // count to zero.
  const std::vector<ParseCase> cases = {
      {"ABLE 12", "headword", true, "ABLE", 12, {}},
      {"ABLE\t12", "headword", true, "ABLE", 12, {}},
      {"able (12)", "headword", true, "ABLE", 12, {}},
      {"\tABLY 3", "member", true, "ABLY", 3, {}},
      {"*ABLY 3", "member", true, "ABLY", 3, {}},
      {" ably 3", "member", true, "ABLY", 3, {}},
      {"ABLE", "headword", true, "ABLE", 0, {}},
      {"A", "headword", true, "A", 0, {}},
      {"ABLE 0", "headword", true, "ABLE", 0, {}},
      {"ABLE 007", "headword", true, "ABLE", 7, {}},
      {"ABLE 2147483647", "headword", true, "ABLE", 2147483647, {}},
      {"RE-ENTER 5", "headword", true, "RE-ENTER", 5, {}},
      {"\351cole 4", "headword", true, "\311COLE", 4, {}},  // é, É
      {"'TIS 2", "headword", true, "TIS", 2, {}},
      {"ABLE 1 2", "headword", true, "ABLE", 0, badcount("ABLE", "1")},
      {"ABLE 1,000", "headword", true, "ABLE", 0, badcount("ABLE", "1")},
      {"MP3", "headword", true, "MP3", 0, badcount("MP3", "0")},
      {"3 ABLE", "headword", true, "ABLE", 0, badcount("ABLE", "0")},
      {"ABLE 99999999999", "headword", true, "ABLE", 0, badcount("ABLE", "999999999")},
      {letters35 + " 9", "headword", true, letters35.substr(0, 30), 9, {}},
      {letters35 + "7", "headword", true, letters35.substr(0, 30), 0,
       badcount(letters35.substr(0, 30), "0")},
      {"123", "headword", false, "", 0, {}},
      {" ", "member", false, "", 0, {}},
      {"*", "member", false, "", 0, {}},
      {"\t# note", "comment", false, "", 0, {}},
      {"# ABLE 3", "comment", false, "", 0, {}},
      {"C# 3", "comment", false, "", 0, {}},
      {"#", "comment", false, "", 0, {}},
      {"", "empty", false, "", 0, {}},
  };
  for (const ParseCase& c : cases) {
    SCOPED_TRACE("line: " + c.line);
    EXPECT_EQ(kindof(c.line), c.kind);
    if (c.kind == "empty" || c.kind == "comment") continue;
    FakeScreen screen;
    ProgressLog log(screen);
    const CharTable chartable = defaultchartable();
    // Stale starting values show what parseentry writes: word is replaced even when there is no
    // word (""), while count is left at -7.
    std::string word = "stale";
    int32_t count = -7;
    bool ismember = false;
    // Lines are upper-cased before parsing, so "able (12)" and "\351cole 4" give ABLE and
    // \311COLE.
    EXPECT_EQ(parseentry(log, chartable, uppercased(c.line), word, count, ismember), c.hasword);
    EXPECT_EQ(ismember, c.kind == "member");
    EXPECT_EQ(word, c.word);
    EXPECT_EQ(count, c.hasword ? c.count : -7);  // no word: count untouched
    EXPECT_EQ(screen.progress, c.log);
  }
}

TEST(Parseentry, HigherClassesStartWordsInLists) {
  FakeScreen screen;
  ProgressLog log(screen);
  CharTable chartable = defaultchartable();
  // With class 255, Z only continues words in a text, yet a list word may still start with it.
  chartable['Z'] = 255;  // continues words; in lists it may start one
  std::string word;
  int32_t count = 0;
  bool ismember = false;
  ASSERT_TRUE(parseentry(log, chartable, "ZEBRA 3", word, count, ismember));
  EXPECT_EQ(word, "ZEBRA");
  EXPECT_EQ(count, 3);
}

// Reads a small list the way the loader does and records what it met.
TEST(Readers, WalkAFileWithMisplacedAndInvalidLines) {
  FakeScreen screen;
  ProgressLog log(screen);
  const CharTable chartable = defaultchartable();
  const Lines lines = {
      "# comment",   // 1
      "\torphan 1",  // 2: member before any headword
      "",            // 3
      "12 \xff",     // 4: no word (upper-cases to 12 and a separator)
      "\tLOST",      // 5: still no headword
      "able 5",      // 6
      "\tABLY 2",    // 7
      " ",           // 8: member without a word
      "\t# note",    // 9
      "*ABLER",      // 10
      "BAKE",        // 11
      "\tBAKED 1",   // 12
  };
  std::size_t idx = 0;
  std::string word;
  int32_t count = -1;

  // Every word-bearing line before the first headword is logged with its 1-based line number;
  // comment and empty lines pass silently. idx ends at 6, just past "able 5".
  ASSERT_TRUE(readheadword(log, chartable, lines, idx, word, count));
  EXPECT_EQ(word, "ABLE");
  EXPECT_EQ(count, 5);
  EXPECT_EQ(idx, 6u);
  EXPECT_EQ(
      screen.progress,
      (Lines{"SKIPPING  \torphan 1", " ",
             "ERROR  Member word in basewrd file has no associated headword! Skipping line: 2",
             "SKIPPING  12 \x9f", " ", "ERROR  Invalid Headword in basewrd file! Skipping line: 4",
             "SKIPPING  \tLOST", " ",
             "ERROR  Member word in basewrd file has no associated headword! Skipping line: 5"}));
  screen.progress.clear();

  ASSERT_TRUE(readmember(log, chartable, lines, idx, word, count));
  EXPECT_EQ(word, "ABLY");
  EXPECT_EQ(count, 2);
  ASSERT_TRUE(readmember(log, chartable, lines, idx, word, count));
  EXPECT_EQ(word, "ABLER");
  EXPECT_EQ(count, 0);
  EXPECT_EQ(idx, 10u);
  EXPECT_EQ(screen.progress,
            (Lines{"SKIPPING   ", " ", "ERROR  Invalid type in basewrd file! Skipping line: 8"}));
  screen.progress.clear();

  // On a headword line readmember returns false without moving idx, so readheadword can take that
  // line next.
  EXPECT_FALSE(readmember(log, chartable, lines, idx, word, count));
  EXPECT_EQ(idx, 10u);  // left on the headword line BAKE
  ASSERT_TRUE(readheadword(log, chartable, lines, idx, word, count));
  EXPECT_EQ(word, "BAKE");
  skipfamily(lines, idx);
  EXPECT_EQ(idx, lines.size());
  // At the end of the list both readers return false without a message.
  EXPECT_FALSE(readheadword(log, chartable, lines, idx, word, count));
  EXPECT_FALSE(readmember(log, chartable, lines, idx, word, count));
  EXPECT_TRUE(screen.progress.empty());
}

TEST(Readers, CommentsAndEmptyLinesOnlyGiveNothing) {
  FakeScreen screen;
  ProgressLog log(screen);
  const CharTable chartable = defaultchartable();
  const Lines lines = {"# one", "", "\t#two", "x#", ""};
  std::size_t idx = 0;
  std::string word;
  int32_t count = 0;
  // None of these lines yields a headword or a message, "x#" included, so the whole list is
  // consumed.
  EXPECT_FALSE(readheadword(log, chartable, lines, idx, word, count));
  EXPECT_EQ(idx, lines.size());
  EXPECT_TRUE(screen.progress.empty());
}

TEST(Skipfamily, StopsOnTheNextHeadwordWithoutMessages) {
  // skipfamily passes the member, empty and comment lines and stops on NEXT, at index 6.
  const Lines lines = {"\tA", "", "# c", " B", "*C", "\t#", "NEXT", "\tD"};
  std::size_t idx = 0;
  skipfamily(lines, idx);
  EXPECT_EQ(idx, 6u);
  skipfamily(lines, idx);  // already on a headword: stays
  EXPECT_EQ(idx, 6u);
}

}  // namespace
}  // namespace tavix
