// Cutting a line that comes in pieces against getword on the whole line.
#include "scan/linewords.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "base/textutil.h"
#include "scan/chartable.h"
#include "scan/wordscanner.h"

namespace tavix {
namespace {

// What a line gives: its words, and (for the marked copy) its trimmed text
// with every word as [WORD].
struct Cut {
  std::vector<std::string> words;
  std::string marked;
  bool operator==(const Cut& o) const { return words == o.words && marked == o.marked; }
};

void PrintTo(const Cut& c, std::ostream* os) {
  for (const auto& w : c.words) *os << w << "|";
  *os << " marked: " << c.marked;
}

// The whole line, trimmed and upper-cased, cut by getword. With comments (as
// the scan reads), a line whose trimmed text starts with "#" gives nothing,
// and no marked text is made.
Cut bygetword(const CharTable& table, bool angle, bool comments, const std::string& line) {
  Cut cut;
  const std::string_view trimmed = trimcontrol(line);
  if (comments && !trimmed.empty() && trimmed[0] == '#') return cut;
  const std::string upper = uppercased(trimmed);
  int32_t pos = 1;
  std::size_t done = 0;
  std::string word;
  while (getword(table, angle, upper, pos, word)) {
    const std::size_t end = static_cast<std::size_t>(pos) - 1;
    cut.marked += std::string(trimmed.substr(done, end - word.size() - done)) + "[" + word + "]";
    done = end;
    cut.words.push_back(word);
  }
  cut.marked += trimmed.substr(done);
  if (comments) cut.marked.clear();
  return cut;
}

struct Collect {
  static constexpr bool kText = true;
  Cut cut;
  void text(std::string_view bytes) { cut.marked += bytes; }
  void word(std::string_view w) {
    cut.words.emplace_back(w);
    cut.marked += "[" + std::string(w) + "]";
  }
};

// The words alone, as the scan takes them.
struct CollectWords {
  static constexpr bool kText = false;
  Cut cut;
  void word(std::string_view w) { cut.words.emplace_back(w); }
};

// The line cut in pieces at the given places; with a Sink of words alone
// only the words are compared.
template <typename Sink>
Cut cutinpieces(const CharTable& table, bool angle, bool comments, const std::string& line,
                const std::vector<std::size_t>& cuts) {
  LineWords cutter(table, angle);
  Sink sink;
  cutter.startline(comments);
  std::size_t from = 0;
  for (std::size_t at : cuts) {
    cutter.add(std::string_view(line).substr(from, at - from), sink);
    from = at;
  }
  cutter.add(std::string_view(line).substr(from), sink);
  cutter.endline(sink);
  if (comments) sink.cut.marked.clear();
  return sink.cut;
}

// Both sinks must give what getword gives.
void expectlikegetword(const CharTable& table, bool angle, bool comments, const std::string& line,
                       const std::vector<std::size_t>& cuts) {
  const Cut expected = bygetword(table, angle, comments, line);
  ASSERT_EQ(cutinpieces<Collect>(table, angle, comments, line, cuts), expected);
  ASSERT_EQ(cutinpieces<CollectWords>(table, angle, comments, line, cuts).words, expected.words);
}

// The default classes, and classes under which control characters, the
// tab and "<" continue words.
std::vector<CharTable> tables() {
  CharTable custom = defaultchartable();
  custom[1] = 1;
  custom['\t'] = 3;
  custom[31] = 1;
  custom['<'] = 1;
  return {defaultchartable(), custom};
}

TEST(LineWords, TrickyLinesInEveryTwoPiecesAndByteByByte) {
  const std::vector<std::string> lines = {
      "",
      "   ",
      "Re-enter don't 4x4 \xC9t\xE9",
      "  # a note",
      "#",
      "x # not a note",
      "A<B C>D",
      "A <B C",
      "A<B C>D<E",
      "<>x<y>",
      std::string(35, 'q') + " " + std::string(31, 'r') + "-1",
      "AB\x01 \x01",
      "AB\x01\x01" "C",
      "AB\t\x01\t" "CD\t",
      "\x01\x01 AB \x1f",
      "ab\x1f\x1f\x1f",
      std::string(29, 'a') + "\x01\x01\x01" "b",
      std::string(30, 'a') + "\x01" "b  ",
      std::string("x\0y z", 5),
      "\xFFW \xFF" "a",
      "a-b-- --c 12ab",
  };
  for (const CharTable& table : tables()) {
    for (bool angle : {false, true}) {
      for (bool comments : {false, true}) {
        for (const std::string& line : lines) {
          SCOPED_TRACE(testing::Message() << "line [" << line << "] angle " << angle
                                          << " comments " << comments);
          for (std::size_t at = 0; at <= line.size(); ++at) {
            SCOPED_TRACE(testing::Message() << "cut at " << at);
            expectlikegetword(table, angle, comments, line, {at});
          }
          std::vector<std::size_t> everybyte;
          for (std::size_t at = 1; at < line.size(); ++at) everybyte.push_back(at);
          expectlikegetword(table, angle, comments, line, everybyte);
        }
      }
    }
  }
}

TEST(LineWords, RandomLinesInRandomPieces) {
  std::mt19937 rng(11);
  const std::string alphabet = std::string("aZ\xE9\xD7-5<> \t\x01\x1f#'", 14) + std::string(1, '\0');
  for (int i = 0; i < 3000; ++i) {
    std::string line;
    const std::size_t len = rng() % 90;
    for (std::size_t k = 0; k < len; ++k) line += alphabet[rng() % alphabet.size()];
    std::vector<std::size_t> cuts;
    for (std::size_t at = 1; at < line.size(); at += 1 + rng() % 7) cuts.push_back(at);
    const bool angle = rng() % 2 == 0;
    const bool comments = rng() % 2 == 0;
    SCOPED_TRACE(testing::Message() << "line [" << line << "]");
    for (const CharTable& table : tables()) expectlikegetword(table, angle, comments, line, cuts);
  }
}

}  // namespace
}  // namespace tavix
