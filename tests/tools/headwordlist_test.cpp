/*
 * Tests parsewordline and makeheadwordlist. parsewordline takes the upper-cased word of a list
 * line and tells whether the line is a family member, either indented or starting with '*'.
 * makeheadwordlist appends the headwords of a list file to a target file and reports through
 * ProgressLog to a FakeScreen. Each MakeHeadwords test runs in its own TempDir, which is also the
 * current directory.
 */
#include "tools/headwordlist.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "support/fakescreen.h"
#include "support/tempdir.h"

namespace tavix {
namespace {

struct LineCase {
  std::string line;
  std::string word;
  bool member;
};

TEST(Parsewordline, ReadsTheWordBeforeTheFirstDigit) {
  // The word ends before the first digit and loses its trailing blanks, so "2nd 5" gives "". Bytes
  // E9 and E0 become C9 and C0 like ASCII letters do. Words are cut to 30 characters.
  const LineCase cases[] = {
      {"HOUSE 12", "HOUSE", false},
      {"house", "HOUSE", false},
      {"\thouses 3", "HOUSES", true},
      {" housing", "HOUSING", true},
      {"*ABLY 3", "ABLY", true},
      {"\t * \tably", "ABLY", true},
      {"\t*  ", "", true},
      {"2nd 5", "", false},
      {"ice cream 3", "ICE CREAM", false},
      {"C# 4", "C#", false},
      {"well-known, 7", "WELL-KNOWN,", false},
      {"d\xE9j\xE0 vu 2", "D\xC9J\xC0 VU", false},
      {std::string(35, 'a') + " 1", std::string(30, 'A'), false},
      // Cut to 30 first, then the trailing blanks go.
      {std::string(29, 'a') + "  bcd 1", std::string(29, 'A'), false},
      {"word\t\x01 9", "WORD", false},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.line);
    // Starting with "stale" shows that even an empty result overwrites the word.
    std::string word = "stale";
    EXPECT_EQ(parsewordline(c.line, word), c.member);
    EXPECT_EQ(word, c.word);
  }
}

class MakeHeadwords : public ::testing::Test {
 protected:
  MakeHeadwords() : log(screen) {}

  bool make(const HeadwordSettings& settings) {
    return makeheadwordlist(log, dir.path(), settings);
  }

  // This is the log of a successful run: the count and target path, then a line holding one blank.
  std::vector<std::string> wrote(int written) const {
    return {" Wrote " + std::to_string(written) + " Headwords to file " + dir.path() +
                "headwords.txt",
            " "};
  }

  TempDir dir;
  FakeScreen screen;
  ProgressLog log;
};

TEST_F(MakeHeadwords, WritesOneLinePerHeadword) {
  // Comments, members, blank lines and lines that start with a digit are left out. The repeated
  // "house" is written again. The long line is read to 255 characters, then cut to 30: "LONG "
  // plus 25 X's.
  const std::string list = crlf({
      "# comment",
      "HOUSE 12",
      "\tHOUSES 3",
      "*ABLY 3",
      " spaced",
      "house",
      "",
      "2nd 5",
      "ice cream 3",
      "C# 4",
      "long " + std::string(300, 'x'),  // read up to its first 255 characters
      "NEXT",
  });
  dir.write("BASEWRD1.txt", list);
  ASSERT_TRUE(make(HeadwordSettings{}));
  EXPECT_EQ(dir.read("headwords.txt"), crlf({"HOUSE", "HOUSE", "ICE CREAM", "C#",
                                             "LONG " + std::string(25, 'X'), "NEXT"}));
  EXPECT_EQ(screen.progress, wrote(6));
  EXPECT_EQ(dir.read("BASEWRD1.txt"), list);
}

TEST_F(MakeHeadwords, SecondRunAppendsAgain) {
  // The lower-case source name is found too. The second run appends rather than replacing, so each
  // headword appears twice.
  dir.write("basewrd1.txt", crlf({"ABLE", "\tABLY", "BACK 2"}));
  ASSERT_TRUE(make(HeadwordSettings{}));
  ASSERT_TRUE(make(HeadwordSettings{}));
  EXPECT_EQ(dir.read("headwords.txt"), crlf({"ABLE", "BACK", "ABLE", "BACK"}));
}

TEST_F(MakeHeadwords, AppendsOnALineOfItsOwn) {
  dir.write("basewrd1.txt", crlf({"ABLE"}));
  // A target with no final line end first gets CR LF, so the new headwords start on a line of
  // their own.
  dir.write("headwords.txt", "OLD");
  ASSERT_TRUE(make(HeadwordSettings{}));
  EXPECT_EQ(dir.read("headwords.txt"), crlf({"OLD", "ABLE"}));
}

TEST_F(MakeHeadwords, TheHeadwordsGoBeforeTheTargetsCtrlZ) {
  // Only the lines before the source's Ctrl-Z are read; the target's bytes
  // from its Ctrl-Z on stay at its end, after the new headwords.
  struct Case {
    const char* name;
    std::string target;
    std::string after;
  };
  const Case cases[] = {
      {"no target", "", crlf({"HOUSE", "BACK"})},
      {"Ctrl-Z after a line end", crlf({"OLD"}) + "\x1aold tail",
       crlf({"OLD", "HOUSE", "BACK"}) + "\x1aold tail"},
      {"Ctrl-Z first", "\x1a\r\nOLD\r\n", crlf({"HOUSE", "BACK"}) + "\x1a\r\nOLD\r\n"},
      {"Ctrl-Z inside a line", "OLD\x1a", crlf({"OLD\x1a", "HOUSE", "BACK"})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The source's Ctrl-Z comes before "DOG 5", so only HOUSE and BACK are headwords. "# top" and
    // the indented note are skipped.
    dir.write("basewrd1.txt",
              crlf({"# top", "HOUSE 1", " #note on houses", "\tHOUSES 2", "BACK 2"}) +
                  "\x1a"
                  "DOG 5\r\n");
    if (c.target.empty()) {
      std::remove((dir.path() + "headwords.txt").c_str());
    } else {
      dir.write("headwords.txt", c.target);
    }
    screen.progress.clear();
    ASSERT_TRUE(make(HeadwordSettings{}));
    EXPECT_EQ(dir.read("headwords.txt"), c.after);
    EXPECT_EQ(screen.progress, wrote(2));
  }
}

TEST_F(MakeHeadwords, NoHeadwordStillCreatesTheTarget) {
  // With no headword, the target is still created, empty, and the log reports 0.
  dir.write("basewrd1.txt", crlf({"# only", "\tMEMBER 1", "123"}));
  ASSERT_TRUE(make(HeadwordSettings{}));
  EXPECT_TRUE(dir.exists("headwords.txt"));
  EXPECT_EQ(dir.read("headwords.txt"), "");
  EXPECT_EQ(screen.progress, wrote(0));
}

TEST_F(MakeHeadwords, RefusesAMissingSourceOrTheSourceAsTarget) {
  struct Case {
    const char* from;
    const char* to;
    std::string message;
  };
  dir.write("LIST.txt", crlf({"ABLE"}));
  // The names in the settings get ".txt" added. "list" and "List" count as the same file. In both
  // cases nothing is written, and the source stays as it was.
  const Case cases[] = {
      {"missing", "headwords", dir.path() + "missing.txtdoesn't exist!"},
      {"list", "List", "Source and target are the same file: " + dir.path() + "List.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from);
    screen.progress.clear();
    HeadwordSettings settings;
    settings.from = c.from;
    settings.to = c.to;
    EXPECT_FALSE(make(settings));
    EXPECT_EQ(screen.progress, (std::vector<std::string>{"ERROR " + c.message, " "}));
  }
  EXPECT_FALSE(dir.exists("headwords.txt"));
  EXPECT_EQ(dir.read("LIST.txt"), crlf({"ABLE"}));
}

}  // namespace
}  // namespace tavix
