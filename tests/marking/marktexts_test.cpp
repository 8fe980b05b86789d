/*
 * Tests marktexts, which writes a .mrk copy of each text: a header naming the lists, then each
 * line upper-cased, with list-1 words left bare and every other word prefixed by a braced mark.
 * The fixture inserts words into a fresh store, then sets each node's list code from a map. mark()
 * runs over files with the current settings. The fake screen records progress lines and questions
 * and supplies queued answers.
 */
#include "marking/marktexts.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "base/fileerror.h"
#include "base/textfile.h"
#include "scan/chartable.h"
#include "store/famtree.h"
#include "store/nodestore.h"
#include "store/wordtree.h"
#include "support/fakescreen.h"
#include "support/tempdir.h"

namespace tavix {
namespace {

// A word store holding words with the list codes given.
class MarkTexts : public ::testing::Test {
 protected:
  // Members are built in declaration order, so dir and screen exist before log wraps screen and
  // before the char table is loaded from dir.
  MarkTexts() : log(screen) {
    storereset(store);
    chartable = loadchartable(dir.path());
  }
  // The destructor body runs before the members are destroyed, so the tree is closed while dir
  // still exists.
  ~MarkTexts() override { closetree(store); }

  void storewords(const std::map<std::string, int32_t>& codes) {
    for (const auto& [word, code] : codes) {
      store.depth = 0;
      (void)addtowrdlist(store, rootfor(store.wordroot, word), word, store.wordgrown, 1);
    }
    TWordNode node;
    // Nodes are numbered 1 to nodecount. Every node gets the code of its own word, so codes.at
    // throws if the store holds a word missing from the map.
    for (int32_t n = 1; n <= store.nodecount; ++n) {
      readnode(store, n, node, "test");
      node.list = codes.at(std::string(node.wordview()));
      writenode(store, n, node);
    }
  }

  void mark() { marktexts(log, store, chartable, settings, files); }

  TempDir dir;
  FakeScreen screen;
  ProgressLog log;
  NodeStore store;
  CharTable chartable{};
  RunSettings settings;
  std::vector<std::string> files;  // the texts to mark
};

TEST_F(MarkTexts, MarksEveryWordByItsList) {
  storewords({{"THE", 1}, {"CAT", 3}, {"SAT", 66}, {"DOG", 2}, {"AND", 65}});
  // In the expected output, the comment line is copied verbatim, the blank-only line becomes
  // empty, and trailing blanks go. "  # the cat" is not a comment: it is trimmed and marked.
  dir.write("a.txt", crlf({"The cat sat", "", "# the cat  ", "  \t", "\t(Dog, and mouse!)  ",
                           "  # the cat", "a-b"}));
  files = {"a.txt"};
  mark();
  EXPECT_EQ(dir.read("a.mrk"),
            crlf({"", "Unmarked words are in Basewrd1.txt", "Words marked with <2> are in Basewrd2.txt",
                  "Words marked with <3> are in Basewrd3.txt",
                  "Words marked with <!> are not in any of the lists", "", "THE {3}CAT {!}SAT", "",
                  "# the cat  ", "", "({2}DOG, {65}AND {0}MOUSE!)", "# THE {3}CAT", "{0}A-B"}));
  // One blank line, the file name, then the output name, for each text marked.
  EXPECT_EQ(screen.progress,
            (std::vector<std::string>{" ", " Marking file: a.txt", "     as a.mrk"}));
}

TEST_F(MarkTexts, LinesLongerThanTheReaderHoldsAreMarkedWhole) {
  storewords({{"THE", 1}, {"CAT", 3}});
  // Neither a word nor a blank is lost or doubled where the pieces meet.
  std::string line = " \t";
  std::string marked;
  // The line ends at least 500 bytes beyond kMaxLineBytes, so the reader must hand it over in
  // pieces. marked grows in step with it.
  while (line.size() < kMaxLineBytes + 500) {
    line += "the cat, ";
    marked += "THE {3}CAT, ";
  }
  // The comment line is just as long and must come out whole and unchanged.
  std::string comment = "#";
  while (comment.size() < kMaxLineBytes + 500) comment += "the cat ";
  dir.write("a.txt", line + "\r\n" + comment + "\r\n");
  files = {"a.txt"};
  mark();
  marked.pop_back();  // the line's blank at its end goes
  EXPECT_EQ(dir.read("a.mrk"),
            crlf({"", "Unmarked words are in Basewrd1.txt", "Words marked with <2> are in Basewrd2.txt",
                  "Words marked with <3> are in Basewrd3.txt",
                  "Words marked with <!> are not in any of the lists", "", marked, comment}));
}

TEST_F(MarkTexts, HeaderFollowsTheNumberOfLists) {
  storewords({});
  dir.write("a.txt", "");
  files = {"a.txt"};
  // A numlists of 0 gives the same header as 1. For 12, only the join of the last list line with
  // the <!> line is checked.
  for (const auto& [numlists, header] :
       {std::pair{1, crlf({"", "Unmarked words are in Basewrd1.txt",
                           "Words marked with <!> are not in any of the lists", ""})},
        std::pair{0, crlf({"", "Unmarked words are in Basewrd1.txt",
                           "Words marked with <!> are not in any of the lists", ""})},
        std::pair{12, std::string()}}) {
    settings.numlists = numlists;
    // Set so that each later pass replaces a.mrk without asking.
    settings.Overwrite = true;
    mark();
    const std::string out = dir.read("a.mrk");
    if (numlists == 12) {
      EXPECT_NE(out.find("Words marked with <12> are in Basewrd12.txt\r\nWords marked with <!>"),
                std::string::npos);
    } else {
      EXPECT_EQ(out, header) << numlists;
    }
  }
}

TEST_F(MarkTexts, IgnoreAngleCopiesTagsUnmarked) {
  storewords({{"THE", 1}, {"CAT", 2}, {"P", 66}});
  dir.write("a.txt", crlf({"<p>The cat</p> x"}));
  files = {"a.txt"};
  settings.numlists = 1;
  settings.Ignore_Angle = true;
  // Text inside angle brackets is copied as it stands, so P is never looked up even though the
  // store holds it.
  mark();
  EXPECT_EQ(dir.read("a.mrk"),
            crlf({"", "Unmarked words are in Basewrd1.txt",
                  "Words marked with <!> are not in any of the lists", "", "<p>THE {2}CAT</p> {0}X"}));
}

TEST_F(MarkTexts, AsksBeforeReplacingACopyUnlessOverwriteIsOn) {
  storewords({{"CAT", 1}});
  dir.write("a.txt", crlf({"cat"}));
  dir.write("b.txt", crlf({"cat"}));
  dir.write("a.mrk", "old a");
  dir.write("b.mrk", "old b");
  files = {"a.txt", "b.txt"};
  settings.numlists = 1;
  // a.mrk is declined and b.mrk accepted, so a's old copy stays and only b.txt appears in the
  // progress lines.
  screen.answers = {false, true};
  mark();
  EXPECT_EQ(screen.questions, (std::vector<std::string>{"File a.mrk exists. Overwrite?",
                                                        "File b.mrk exists. Overwrite?"}));
  EXPECT_EQ(dir.read("a.mrk"), "old a");
  EXPECT_NE(dir.read("b.mrk"), "old b");
  EXPECT_EQ(screen.progress, (std::vector<std::string>{" ", " Marking file: b.txt", "     as b.mrk"}));

  screen.questions.clear();
  // With Overwrite on, no question is asked and a.mrk is replaced.
  settings.Overwrite = true;
  mark();
  EXPECT_TRUE(screen.questions.empty());
  EXPECT_NE(dir.read("a.mrk"), "old a");
}

// A .mrk input would be its own output, so it is refused with an ERROR progress line and left
// unchanged, even with Overwrite on.
TEST_F(MarkTexts, NeverMarksATextOverItself) {
  storewords({{"CAT", 1}});
  dir.write("a.mrk", crlf({"cat"}));
  files = {"a.mrk"};
  settings.Overwrite = true;
  mark();
  EXPECT_EQ(dir.read("a.mrk"), crlf({"cat"}));
  EXPECT_EQ(screen.progress.back(), "ERROR File a.mrk is a marked text itself, not marked");
}

TEST_F(MarkTexts, AMissingInputIsAFileError) {
  storewords({});
  files = {"gone.txt"};
  // A missing input leaves marktexts as a FileError exception, not as a progress line.
  EXPECT_THROW(mark(), FileError);
}

}  // namespace
}  // namespace tavix
