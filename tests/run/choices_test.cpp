/*
 * Tests how a run chooses its results file and stop list. A FakeScreen records the label, the
 * yes/no questions and the messages, and supplies scripted answers. Each test gets a fresh
 * temporary directory and a RunState bound to that screen.
 */
#include "run/choices.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/fileerror.h"
#include "support/fakescreen.h"
#include "support/tempdir.h"

namespace tavix {
namespace {

class Choices : public ::testing::Test {
 protected:
  // Members are built in declaration order, so screen exists before rs receives it.
  Choices() : rs(screen) {}
  TempDir dir;
  FakeScreen screen;
  RunState rs;
};

TEST_F(Choices, SaveAsksBeforeNamingAnExistingFile) {
  // The suffix _tavix.txt is appended to the name, and the screen label follows the chosen name.
  EXPECT_TRUE(chooseresultsfile(rs, dir.path() + "out"));
  EXPECT_EQ(rs.resultsname, dir.path() + "out_tavix.txt");
  EXPECT_EQ(screen.label, rs.resultsname);
  EXPECT_TRUE(screen.questions.empty());

  dir.write("new_tavix.txt", "old");
  // The answers are used in order: No cancels the first choice and Yes accepts the second. Both
  // calls ask the same question, since "new" and "new.txt" map to one file name.
  screen.answers = {false, true};
  EXPECT_FALSE(chooseresultsfile(rs, "new"));
  EXPECT_EQ(rs.resultsname, dir.path() + "out_tavix.txt");  // Cancel keeps the old name
  EXPECT_EQ(screen.label, rs.resultsname);
  EXPECT_TRUE(chooseresultsfile(rs, "new.txt"));
  EXPECT_EQ(rs.resultsname, "new_tavix.txt");
  EXPECT_EQ(screen.questions, (std::vector<std::string>{"File new_tavix.txt exists. Overwrite?",
                                                        "File new_tavix.txt exists. Overwrite?"}));
}

TEST_F(Choices, StopListChoiceLoadsTheFile) {
  // The words come back upper-cased and sorted, replacing the previous list.
  dir.write("stop.txt", crlf({"the", "and"}));
  rs.stoplist.words = {"OLD"};
  EXPECT_TRUE(choosestoplist(rs, dir.path() + "stop.txt"));
  EXPECT_EQ(rs.stoplist.name, dir.path() + "stop.txt");
  EXPECT_TRUE(rs.stoplist.loaded);
  EXPECT_EQ(rs.stoplist.words, (std::vector<std::string>{"AND", "THE"}));
  EXPECT_TRUE(screen.messages.empty());
}

// A stop list that is missing or no file to read is announced once and not
// taken; the list in force stays (the caller turns its box off).
TEST_F(Choices, StopListThatCannotBeReadIsAnnouncedAndNotTaken) {
  // A directory with a text-file name and an endless device both count as unreadable. Each message
  // names the file exactly as it was given.
  std::filesystem::create_directory(dir.path() + "folder.txt");
  const std::pair<std::string, const char*> cases[] = {
      {dir.path() + "none.txt", " does not exist"},
      {dir.path() + "folder.txt", " is not a file Tavix can read"},
      {"/dev/zero", " is not a file Tavix can read"},  // never read
  };
  for (const auto& [name, says] : cases) {
    SCOPED_TRACE(name);
    screen.messages.clear();
    EXPECT_FALSE(choosestoplist(rs, name));
    EXPECT_EQ(screen.messages, std::vector<std::string>{"File " + name + says});
    EXPECT_FALSE(rs.stoplist.loaded);
  }
}

}  // namespace
}  // namespace tavix
