#include "marking/wordspans.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "base/fileerror.h"
#include "support/tempdir.h"

namespace tavix {
namespace {

// The lists of a few words; any other word is one the run did not count.
int32_t lookup(std::string_view word) {
  static const std::map<std::string, int32_t, std::less<>> lists = {
      {"THE", 1},        {"CAT", 1},          {"HOUSE", 2},
      {"RE-ENTER", 3},   {"SAT", kOtherCode}, {"DON", kOtherCode},
      {"T", kOtherCode}, {"X4", kOtherCode},  {"\xC9T\xC9", kStopCode}};
  const auto it = lists.find(word);
  return it == lists.end() ? 0 : it->second;
}

struct SpanCase {
  const char* line;
  bool ignoreangle;
  std::vector<WordSpan> spans;  // offset, length, list
};

TEST(WordSpans, CutsTheWordsTheScanCounts) {
  const std::string a35(35, 'a');
  const SpanCase cases[] = {
      {"The cat sat", false, {{0, 3, 1}, {4, 3, 1}, {8, 3, kOtherCode}}},
      // Offsets count in the line as read, before the trimming.
      {" \t The cat\t ", false, {{3, 3, 1}, {7, 3, 1}}},
      {"Re-enter don't 4x4 \xE9t\xE9",
       false,
       {{0, 8, 3},
        {9, 3, kOtherCode},
        {13, 1, kOtherCode},
        {16, 2, kOtherCode},
        {19, 3, kStopCode}}},
      // Comments, also after blanks, and empty lines have no words.
      {"# the cat", false, {}},
      {"  \t# the cat", false, {}},
      {"", false, {}},
      {" \t ", false, {}},
      // 35 letters: 30, then 5; neither is a word of the run.
      {a35.c_str(), false, {{0, 30, 0}, {30, 5, 0}}},
      {"A<B C>D", false, {{0, 1, 0}, {2, 1, 0}, {4, 1, 0}, {6, 1, 0}}},
      {"A<B C>D", true, {{0, 1, 0}, {6, 1, 0}}},
      {"the <b house", true, {{0, 3, 1}}},
      {"<p>The house</p>", true, {{3, 3, 1}, {7, 5, 2}}},
  };
  const CharTable classes = defaultchartable();
  for (const SpanCase& c : cases) {
    SCOPED_TRACE(std::string(c.line) + (c.ignoreangle ? " (ignoring <>)" : ""));
    EXPECT_EQ(wordspans(c.line, classes, c.ignoreangle, lookup), c.spans);
  }
}

TEST(WordSpans, ColoursAWholeTextAsTheRunReadIt) {
  TempDir dir;
  // CR LF and LF lines, a lone CR dropped, a Ctrl-Z at a line start ending
  // the text.
  dir.write("t.txt", "The cat\r\n\r\n# the\nhou\rse sat\n\x1A the cat\r\n");
  const ColouredText text = colourtext("t.txt", defaultchartable(), false, lookup);
  EXPECT_FALSE(text.wordperfect);
  EXPECT_EQ(text.lines, (std::vector<std::string>{"The cat", "", "# the", "house sat"}));
  EXPECT_EQ(text.spans,
            (std::vector<WordSpan>{{0, 3, 1}, {4, 3, 1}, {0, 5, 2}, {6, 3, kOtherCode}}));
  EXPECT_EQ(text.firstspan, (std::vector<std::size_t>{0, 2, 2, 2, 4}));
  std::array<int64_t, kCodeSlots> tokens{};
  tokens[1] = 2;
  tokens[2] = 1;
  tokens[kOtherCode] = 1;
  EXPECT_EQ(text.tokens, tokens);

  // A Word Perfect file is skipped as the scan skips it.
  dir.write("wp.txt", "\xFFWPC the cat\r\n");
  const ColouredText skipped = colourtext("wp.txt", defaultchartable(), false, lookup);
  EXPECT_TRUE(skipped.wordperfect);
  EXPECT_TRUE(skipped.lines.empty());
  EXPECT_EQ(skipped.firstspan, std::vector<std::size_t>{0});

  EXPECT_THROW((void)colourtext("gone.txt", defaultchartable(), false, lookup), FileError);
}

}  // namespace
}  // namespace tavix
