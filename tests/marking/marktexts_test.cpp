#include "marking/marktexts.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/fileerror.h"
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
  MarkTexts() : rs(screen) {
    rs.progdir = dir.path();
    storereset(rs);
    loadchartable(rs);
    rs.filecount = 1;
  }
  ~MarkTexts() override { closetree(rs); }

  void store(const std::map<std::string, int32_t>& codes) {
    for (const auto& [word, code] : codes) {
      rs.depth = 0;
      addtowrdlist(rs, rootfor(rs.wordroot, word), word, rs.wordgrown, false);
    }
    TWordNode node;
    for (int32_t n = 1; n <= rs.nodecount; ++n) {
      readnode(rs, n, node, "test");
      node.list = codes.at(std::string(node.wordview()));
      writenode(rs, n, node);
    }
  }

  TempDir dir;
  FakeScreen screen;
  RunState rs;
};

TEST(MarkedName, ReplacesOrAppendsTheExtension) {
  EXPECT_EQ(markedname("story.txt"), "story.mrk");
  EXPECT_EQ(markedname("/t/a.b.dos"), "/t/a.b.mrk");
  EXPECT_EQ(markedname("notes"), "notes.mrk");
  EXPECT_EQ(markedname("my.dir/notes"), "my.dir/notes.mrk");
}

TEST_F(MarkTexts, MarksEveryWordByItsList) {
  store({{"THE", 1}, {"CAT", 3}, {"SAT", 66}, {"DOG", 2}, {"AND", 65}});
  dir.write("a.txt", crlf({"The cat sat", "", "# the cat  ", "  \t", "\t(Dog, and mouse!)  ",
                           "  # the cat", "a-b"}));
  screen.files = {"a.txt"};
  marktexts(rs);
  EXPECT_EQ(dir.read("a.mrk"),
            crlf({"", "Unmarked words are in Basewrd1.txt", "Words marked with <2> are in Basewrd2.txt",
                  "Words marked with <3> are in Basewrd3.txt",
                  "Words marked with <!> are not in any of the lists", "", "THE {3}CAT {!}SAT", "",
                  "# the cat  ", "", "({2}DOG, {65}AND {0}MOUSE!)", "# THE {3}CAT", "{0}A-B"}));
  EXPECT_EQ(screen.progress,
            (std::vector<std::string>{" ", " Marking file: a.txt", "     as a.mrk"}));
}

TEST_F(MarkTexts, HeaderFollowsTheNumberOfLists) {
  store({});
  dir.write("a.txt", "");
  screen.files = {"a.txt"};
  for (const auto& [numlists, header] :
       {std::pair{1, crlf({"", "Unmarked words are in Basewrd1.txt",
                           "Words marked with <!> are not in any of the lists", ""})},
        std::pair{0, crlf({"", "Unmarked words are in Basewrd1.txt",
                           "Words marked with <!> are not in any of the lists", ""})},
        std::pair{12, std::string()}}) {
    rs.numlists = numlists;
    rs.Overwrite = true;
    marktexts(rs);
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
  store({{"THE", 1}, {"CAT", 2}, {"P", 66}});
  dir.write("a.txt", crlf({"<p>The cat</p> x"}));
  screen.files = {"a.txt"};
  rs.numlists = 1;
  screen.setbox(Box::Ignore_Angle, true);
  marktexts(rs);
  EXPECT_EQ(dir.read("a.mrk"),
            crlf({"", "Unmarked words are in Basewrd1.txt",
                  "Words marked with <!> are not in any of the lists", "", "<p>THE {2}CAT</p> {0}X"}));
}

TEST_F(MarkTexts, AsksBeforeReplacingACopyUnlessOverwriteIsOn) {
  store({{"CAT", 1}});
  dir.write("a.txt", crlf({"cat"}));
  dir.write("b.txt", crlf({"cat"}));
  dir.write("a.mrk", "old a");
  dir.write("b.mrk", "old b");
  screen.files = {"a.txt", "b.txt"};
  rs.numlists = 1;
  screen.answers = {false, true};
  marktexts(rs);
  EXPECT_EQ(screen.questions, (std::vector<std::string>{"File a.mrk exists. Overwrite?",
                                                        "File b.mrk exists. Overwrite?"}));
  EXPECT_EQ(dir.read("a.mrk"), "old a");
  EXPECT_NE(dir.read("b.mrk"), "old b");
  EXPECT_EQ(screen.progress, (std::vector<std::string>{" ", " Marking file: b.txt", "     as b.mrk"}));

  screen.questions.clear();
  rs.Overwrite = true;
  marktexts(rs);
  EXPECT_TRUE(screen.questions.empty());
  EXPECT_NE(dir.read("a.mrk"), "old a");
}

TEST_F(MarkTexts, NeverMarksATextOverItself) {
  store({{"CAT", 1}});
  dir.write("a.mrk", crlf({"cat"}));
  screen.files = {"a.mrk"};
  rs.Overwrite = true;
  marktexts(rs);
  EXPECT_EQ(dir.read("a.mrk"), crlf({"cat"}));
  EXPECT_EQ(screen.progress.back(), "ERROR File a.mrk is a marked text itself, not marked");
}

TEST_F(MarkTexts, AMissingInputIsAFileError) {
  store({});
  screen.files = {"gone.txt"};
  EXPECT_THROW(marktexts(rs), FileError);
}

}  // namespace
}  // namespace tavix
