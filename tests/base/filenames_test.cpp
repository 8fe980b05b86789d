#include "base/filenames.h"

#include <gtest/gtest.h>

#include <string>

namespace tavix {
namespace {

TEST(FileNames, ListFilesAndTheirUpdate) {
  EXPECT_EQ(liststem(2), "BASEWRD2");
  EXPECT_EQ(listfilename(12), "BASEWRD12.txt");
  EXPECT_EQ(updatedlistname(3), "basewrd3.txt");
  EXPECT_EQ(updatetempname(3), "basewrd3.tmp");
  EXPECT_EQ(textfilename("headwords"), "headwords.txt");
  EXPECT_EQ(std::string(kScratchName), "temp$$$.dvp");
  EXPECT_EQ(std::string(kTreeName), "tree.dvp");
  EXPECT_EQ(std::string(kCharTableName), "tavix.txt");
}

TEST(ResultsNames, BatchRule) {
  const struct {
    const char* input;
    const char* results;
  } cases[] = {
      {"/texts/story.dos", "/texts/story_tavix.txt"}, {"a.b.txt", "a_tavix.b_tavix.txt"},
      {"x_tavix.txt", "x_tavix_tavix.txt"},           {"notes", "notes_tavix.txt"},
      {"my.dir/notes", "my.dir/notes_tavix.txt"},     {"/d/one.txt", "/d/one_tavix.txt"},
  };
  for (const auto& c : cases) EXPECT_EQ(batchresultsname(c.input), c.results) << c.input;
}

TEST(ResultsNames, SaveRule) {
  const struct {
    const char* chosen;
    const char* results;
  } cases[] = {
      {"report", "report_tavix.txt"},
      {"my.results.txt", "my_tavix.results_tavix.txt"},
      {"x_tavix.txt", "x_tavix.txt"},
      {"x_tavix.doc", "x_tavix.txt"},
      {"/r/out", "/r/out_tavix.txt"},
      {"/r_tavix.d/out", "/r_tavix.d/out.txt"},  // the whole name is searched
      {"X_TAVIX.txt", "X_TAVIX_tavix.txt"},      // the search minds letter case
  };
  for (const auto& c : cases) EXPECT_EQ(saveresultsname(c.chosen), c.results) << c.chosen;
}

TEST(MarkedName, ReplacesOrAppendsTheExtension) {
  EXPECT_EQ(markedname("story.txt"), "story.mrk");
  EXPECT_EQ(markedname("/t/a.b.dos"), "/t/a.b.mrk");
  EXPECT_EQ(markedname("notes"), "notes.mrk");
  EXPECT_EQ(markedname("my.dir/notes"), "my.dir/notes.mrk");
}

}  // namespace
}  // namespace tavix
