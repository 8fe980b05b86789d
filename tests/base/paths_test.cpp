/*
 * Checks the path helpers: finding a file's name in a folder regardless of case, finding a file by
 * stem with any extension, and splitting a path or swapping its extension.
 */
#include "base/paths.h"

#include <gtest/gtest.h>

#include "support/tempdir.h"

namespace tavix {
namespace {

TEST(Resolvename, IgnoresCaseAndTakesTheFirstInByteOrder) {
  TempDir dir;
  EXPECT_EQ(resolvename(dir.path(), "BASEWRD1.txt"), dir.path() + "BASEWRD1.txt");
  dir.write("basewrd1.txt", "");
  // With no match the asked name is joined to the folder. With two matches, "BaseWrd1.TXT" wins
  // because 'B' sorts before 'b' in byte order.
  EXPECT_EQ(resolvename(dir.path(), "BASEWRD1.txt"), dir.path() + "basewrd1.txt");
  dir.write("BaseWrd1.TXT", "");
  EXPECT_EQ(resolvename(dir.path(), "BASEWRD1.txt"), dir.path() + "BaseWrd1.TXT");
}

TEST(Findwithanyextension, MatchesStemDotAnything) {
  TempDir dir;
  EXPECT_EQ(findwithanyextension(dir.path(), "BASEWRD2"), "");
  dir.write("BASEWRD22.doc", "");
  // "BASEWRD22.doc" begins with the stem, but a '2' follows it rather than a dot, so it does not
  // match.
  EXPECT_EQ(findwithanyextension(dir.path(), "BASEWRD2"), "");
  dir.write("basewrd2.doc", "");
  dir.write("BASEWRD2.old", "");
  // The expected result is a bare file name, not a path.
  EXPECT_EQ(findwithanyextension(dir.path(), "BASEWRD2"), "BASEWRD2.old");
}

TEST(Replaceextension, UsesTheFileNamePartOnly) {
  EXPECT_EQ(replaceextension("/t/story.dos", ".txt"), "/t/story.txt");
  // A dot in the folder is not an extension, so the suffix is appended; only the file name's last
  // dot counts.
  EXPECT_EQ(replaceextension("/t.d/story", ".mrk"), "/t.d/story.mrk");
  EXPECT_EQ(replaceextension("a.b.txt", ".mrk"), "a.b.mrk");
  EXPECT_EQ(filenamepart("/x/y/z.txt"), "z.txt");
  EXPECT_EQ(filenamepart("z.txt"), "z.txt");
  EXPECT_EQ(folderpart("/x/y/z.txt"), "/x/y/");
  EXPECT_EQ(folderpart("z.txt"), "");
}

}  // namespace
}  // namespace tavix
