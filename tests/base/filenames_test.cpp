/*
 * Checks the pure name builders. They cover the numbered list file names with their update and
 * temporary names, and the results and marked names derived from an input or chosen name. They
 * also cover how temporary names are cut to fit one folder entry.
 */
#include "base/filenames.h"
#include "base/paths.h"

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
  // The extension becomes _tavix.txt and an earlier dot in the file's own name gets _tavix before
  // it. Dots in folder names are left as they are, and a name already ending _tavix still gains
  // another.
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
  // A chosen name holding _tavix anywhere in its path, matched by case, only has its extension
  // replaced or .txt added; other names follow the batch pattern.
  for (const auto& c : cases) EXPECT_EQ(saveresultsname(c.chosen), c.results) << c.chosen;
}

TEST(MarkedName, ReplacesOrAppendsTheExtension) {
  EXPECT_EQ(markedname("story.txt"), "story.mrk");
  EXPECT_EQ(markedname("/t/a.b.dos"), "/t/a.b.mrk");
  EXPECT_EQ(markedname("notes"), "notes.mrk");
  EXPECT_EQ(markedname("my.dir/notes"), "my.dir/notes.mrk");
}

// A temporary is named after its file; a name too long for the suffix is cut
// so that the temporary fits in a folder entry.
TEST(TempNames, NeverLongerThanAFolderEntryAllows) {
  // Worked numbers: a 249-byte name loses seven bytes for the .XXXXXX suffix, keeping 242. The
  // third-try name with .tmp3 loses only what passes 255, so n255 keeps 250.
  const std::string n248(248, 'a');
  const std::string n255(255, 'b');
  const std::string e = "\xc3\xa9";  // a two-byte UTF-8 character
  const struct {
    std::string file;
    std::string temp;
    std::string exporttemp;  // the third try
  } cases[] = {
      {"BASEWRD1.txt", "BASEWRD1.txt.XXXXXX", "BASEWRD1.txt.tmp3"},
      {"/d/r_tavix.txt", "/d/r_tavix.txt.XXXXXX", "/d/r_tavix.txt.tmp3"},
      {"/d/" + n248, "/d/" + n248 + ".XXXXXX", "/d/" + n248 + ".tmp3"},  // 255 bytes: fits
      {"/d/" + n248 + "c", "/d/" + std::string(242, 'a') + ".XXXXXX",
       "/d/" + n248 + "c.tmp3"},
      {"/d/" + n255, "/d/" + std::string(248, 'b') + ".XXXXXX",
       "/d/" + std::string(250, 'b') + ".tmp3"},
      // cut before the character, not inside it
      {"d/" + std::string(247, 'x') + e + "yyyyyy", "d/" + std::string(247, 'x') + ".XXXXXX",
       "d/" + std::string(247, 'x') + e + "y.tmp3"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(uniquetemptemplate(c.file), c.temp) << c.file.size();
    EXPECT_EQ(exporttempname(c.file, 3), c.exporttemp) << c.file.size();
    // In every case the file-name part of a template must fit kNameMax.
    EXPECT_LE(std::string(filenamepart(uniquetemptemplate(c.file))).size(), kNameMax);
  }
}

}  // namespace
}  // namespace tavix
