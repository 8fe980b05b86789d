// tavix-cli and the files the program keeps for itself: texts that are its
// results or scratch files, scratch files a killed run left, tool targets
// that are not lists, the backups folder.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/childprocess.h"
#include "support/tempdir.h"

namespace tavix {
namespace {

namespace fs = std::filesystem;

const std::string kFixtures = std::string(TAVIX_FIXTURES) + "/run/";

ChildResult cli(const std::vector<std::string>& args) {
  ChildOptions o;
  o.timeoutseconds = 30;
  return runchild(TAVIX_CLI_BINARY, args, o);
}

void copyfixtures(const TempDir& dir) {
  for (const char* name :
       {"BASEWRD1.txt", "BASEWRD2.txt", "BASEWRD3.txt", "text1.txt", "text2.txt"}) {
    fs::copy_file(kFixtures + name, dir.path() + name);
  }
}

bool has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// A text that is a results file of the run (batch names included), or a
// scratch file the run would make in its place, is refused and kept as it is.
TEST(OwnFiles, TextsThatAreTheRunsOwnFilesAreRefusedAndKept) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::vector<std::string> errors;  // ERROR lines expected in the log
    int status;
    std::vector<std::string> kept;  // files that must keep their bytes
  };
  const std::vector<Case> cases = {
      {"batch: a text is another's results file",
       {"profile", "-y", "--batch", "story.txt", "story_tavix.txt", "text1.txt"},
       {"ERROR story_tavix.txt same as results file",
        "ERROR story.txt results file story_tavix.txt same as a text"},
       4,  // the run wrote the results of text1.txt, but left out two inputs
       {"story.txt", "story_tavix.txt"}},
      {"batch: only those two",
       {"profile", "-y", "--batch", "story_tavix.txt", "story.txt"},
       {"ERROR story_tavix.txt same as results file"},
       1,
       {"story.txt", "story_tavix.txt"}},
      {"the overflow file's name",
       {"profile", "-y", "-o", "r", "text1.txt", "tree.dvp"},
       {"ERROR tree.dvp same as scratch file tree.dvp, cannot run"},
       1,
       {"tree.dvp"}},
      {"the list sections' file, spelled with its folder",
       {"profile", "-y", "-o", "r", "./temp$$$.dvp"},
       {"ERROR ./temp$$$.dvp same as scratch file temp$$$.dvp, cannot run"},
       1,
       {"temp$$$.dvp"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    copyfixtures(dir);
    for (const char* text : {"story.txt", "story_tavix.txt", "tree.dvp", "temp$$$.dvp"}) {
      dir.write(text, std::string("The words of ") + text + ".\r\n");
    }
    const ChildResult r = cli(c.args);
    EXPECT_EQ(r.status, c.status) << r.out << r.err;
    for (const std::string& e : c.errors) EXPECT_TRUE(has(r.out, e + "\n")) << e << "\n" << r.out;
    for (const std::string& k : c.kept) {
      EXPECT_EQ(dir.read(k), "The words of " + k + ".\r\n") << k;
    }
  }
}

// Scratch files a killed run left (as the run makes them: 0600) go with the
// next command of any kind in the folder; a file of the user's stays.
TEST(OwnFiles, TheNextCommandOfAnyKindRemovesStaleScratchFiles) {
  const std::vector<std::vector<std::string>> commands = {
      {"profile"},  // stops at once: no files
      {"move-copy", "--from", "basewrd3", "--to", "basewrd4"},
      {"headwords", "--to", "heads"},
      {"profile", "-y", "-o", "r", "-n", "4", "text1.txt"},  // stops: no list 4
  };
  for (const auto& args : commands) {
    SCOPED_TRACE(args.back());
    TempDir dir;
    copyfixtures(dir);
    for (const char* scratch : {"tree.dvp", "temp$$$.dvp"}) {
      dir.write(scratch, "left by a killed run");
      ASSERT_EQ(::chmod((dir.path() + scratch).c_str(), 0600), 0);
    }
    dir.write("mine.dvp", "the user's");
    const ChildResult r = cli(args);
    EXPECT_FALSE(dir.exists("tree.dvp"));
    EXPECT_FALSE(dir.exists("temp$$$.dvp"));
    EXPECT_TRUE(has(r.out, "Removed " + dir.path() + "tree.dvp, a scratch file left")) << r.out;
    EXPECT_EQ(dir.read("mine.dvp"), "the user's");
  }
}

TEST(OwnFiles, ToolTargetsThatAreNoListAreRefused) {
  struct Case {
    std::vector<std::string> args;
    const char* made;  // a file of that name must not appear
  };
  const std::vector<Case> cases = {
      {{"move-copy", "--to", "tavix", "--copy"}, "tavix.txt"},
      {{"move-copy", "--to", "TAVIX", "--copy"}, "TAVIX.txt"},
      {{"headwords", "--to", "tavix"}, "tavix.txt"},
      {{"move-copy", "--to", "tree", "--copy"}, nullptr},  // an ordinary name: allowed
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.args[2]);
    TempDir dir;
    copyfixtures(dir);
    const std::string list1 = dir.read("BASEWRD1.txt");
    const ChildResult r = cli(c.args);
    if (c.made == nullptr) {
      EXPECT_EQ(r.status, 0) << r.err;
      continue;
    }
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(has(r.out, "ERROR The target is a file of Tavix's own, not a list: ")) << r.out;
    EXPECT_FALSE(dir.exists(c.made));
    EXPECT_FALSE(dir.exists("tavix.txt"));
    EXPECT_EQ(dir.read("BASEWRD1.txt"), list1);
  }
  // A target that is a link to a file not there yet: the file is made, the
  // link stays.
  TempDir dir;
  copyfixtures(dir);
  fs::create_directory(dir.path() + "lists");
  fs::create_symlink("lists/four.txt", dir.path() + "basewrd4.txt");
  const ChildResult r = cli({"move-copy", "--copy", "--greater", "--limit", "0"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(fs::is_symlink(dir.path() + "basewrd4.txt"));
  EXPECT_TRUE(fs::is_regular_file(dir.path() + "lists/four.txt"));
}

TEST(OwnFiles, RestoreFailsWhenTheBackupsCannotBeRead) {
  TempDir dir;
  fs::create_directories(dir.statehome() + "tavix");
  std::ofstream(dir.statehome() + "tavix/backups") << "not a folder";
  const ChildResult r = cli({"restore"});
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(has(r.err, "tavix/backups")) << r.err;
}

}  // namespace
}  // namespace tavix
