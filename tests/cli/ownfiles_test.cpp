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

#include "base/recordfile.h"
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
    // A text at a scratch name is there only for the cases that name it: a
    // file of the user's at that name stops every run (AUsersFileAtAScratchNameStays).
    for (const char* text : {"story.txt", "story_tavix.txt", "tree.dvp", "temp$$$.dvp"}) {
      if (std::string(text).find(".dvp") != std::string::npos &&
          std::find(c.kept.begin(), c.kept.end(), text) == c.kept.end()) {
        continue;
      }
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

// A file at a scratch name that a run would not have made (other
// permissions than 0600) is the user's: no command deletes or empties it. A
// run that needs the name stops with a message naming the file.
TEST(OwnFiles, AUsersFileAtAScratchNameStays) {
  struct Case {
    std::vector<std::string> args;
    const char* file;
    mode_t mode;
    int status;
  };
  const std::vector<Case> cases = {
      {{"profile"}, "tree.dvp", 0644, 1},  // no files
      {{"profile"}, "temp$$$.dvp", 0600 | 0040, 1},
      {{"move-copy", "--from", "basewrd3", "--to", "basewrd4"}, "temp$$$.dvp", 0644, 0},
      {{"headwords", "--to", "heads"}, "tree.dvp", 0400, 0},
      {{"profile", "-y", "-o", "r", "text1.txt"}, "tree.dvp", 0644, 1},
      {{"profile", "-y", "-o", "r", "text1.txt"}, "temp$$$.dvp", 0644, 1},
      {{"profile", "-y", "-o", "r", "text1.txt"}, "temp$$$.dvp", 0700, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.back() + " " + c.file);
    TempDir dir;
    copyfixtures(dir);
    dir.write(c.file, "the user's own");
    ASSERT_EQ(::chmod((dir.path() + c.file).c_str(), c.mode), 0);
    const ChildResult r = cli(c.args);
    EXPECT_EQ(r.status, c.status) << r.out << r.err;
    EXPECT_EQ(dir.read(c.file), "the user's own");
    EXPECT_FALSE(has(r.out, "Removed")) << r.out;
    if (c.status == 1 && c.args.size() > 1) {
      EXPECT_TRUE(has(r.err, std::string(c.file) + ": a file that Tavix did not make")) << r.err;
    }
  }
}

TEST(OwnFiles, ToolTargetsThatAreNoListAreRefused) {
  struct Case {
    std::vector<std::string> args;
    const char* made;  // a file of that name must not appear
  };
  // "DIR" stands for the work folder's name, "/DIR/" for its absolute path.
  const std::vector<Case> cases = {
      {{"move-copy", "--to", "tavix", "--copy"}, "tavix.txt"},
      {{"move-copy", "--to", "TAVIX", "--copy"}, "TAVIX.txt"},
      {{"headwords", "--to", "tavix"}, "tavix.txt"},
      {{"move-copy", "--copy", "--to", "./tavix"}, "tavix.txt"},
      {{"move-copy", "--copy", "--to", "./TAVIX"}, "TAVIX.txt"},
      {{"move-copy", "--copy", "--to", "../DIR/tavix"}, "tavix.txt"},
      {{"move-copy", "--copy", "--to", "/DIR/Tavix"}, "Tavix.txt"},
      {{"move-copy", "--copy", "--to", "sub/../tree.dvp"}, nullptr},  // tree.dvp.txt: a list
      {{"headwords", "--to", "./tavix"}, "tavix.txt"},
      {{"headwords", "--to", "./Tavix"}, "Tavix.txt"},
      {{"headwords", "--to", "sub/../tavix"}, "tavix.txt"},
      {{"move-copy", "--to", "tree", "--copy"}, nullptr},  // an ordinary name: allowed
  };
  for (Case c : cases) {
    TempDir dir;
    copyfixtures(dir);
    fs::create_directory(dir.path() + "sub");
    const std::string folder = dir.path().substr(0, dir.path().size() - 1);
    for (std::string& a : c.args) {
      if (a.rfind("/DIR/", 0) == 0) a = folder + a.substr(4);
      if (a.rfind("../DIR/", 0) == 0) a = "../" + fs::path(folder).filename().string() + a.substr(6);
    }
    SCOPED_TRACE(c.args[0] + " " + c.args[c.args.size() - 1] + " " + c.args[c.args.size() - 2]);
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

// A --to or --from that is absolute names that file, not one below the work
// folder.
TEST(OwnFiles, AbsoluteToolNamesStayAbsolute) {
  TempDir other;
  TempDir dir;  // the current directory
  copyfixtures(dir);
  const ChildResult r = cli({"move-copy", "--copy", "--greater", "--limit", "0", "--to",
                             other.path() + "four", "--from", dir.path() + "basewrd1"});
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_TRUE(fs::is_regular_file(other.path() + "four.txt"));
  EXPECT_TRUE(has(r.out, other.path() + "four.txt")) << r.out;
  EXPECT_FALSE(has(r.out, "//")) << r.out;
}

// A command cut short after its commit leaves a journal; the next command
// of any kind in the folder completes the change before it does its own work.
TEST(OwnFiles, EveryCommandFinishesAnInterruptedChange) {
  const std::vector<std::vector<std::string>> commands = {
      {"restore"},
      {"restore", "2020-01-01_00-00-00Z"},  // no such backup
      {"profile"},
      {"headwords", "--from", "basewrd2", "--to", "heads"},
  };
  for (const auto& args : commands) {
    SCOPED_TRACE(args.back());
    TempDir dir;
    copyfixtures(dir);
    dir.write("BASEWRD1.txt.k2m9x0", "NEW\r\n");
    dir.write("tavix.journal",
              recordline({"tavix journal 1"}) +
                  recordline({"stage", dir.path() + "BASEWRD1.txt.k2m9x0",
                              dir.path() + "BASEWRD1.txt"}) +
                  recordline({"commit"}));
    const ChildResult r = cli(args);
    EXPECT_EQ(dir.read("BASEWRD1.txt"), "NEW\r\n") << r.out << r.err;
    EXPECT_FALSE(dir.exists("tavix.journal"));
    EXPECT_FALSE(dir.exists("BASEWRD1.txt.k2m9x0"));
    EXPECT_TRUE(has(r.err, "Completed the interrupted rewrite of " + dir.path() + "BASEWRD1.txt"))
        << r.err;
    if (args.front() == "restore") EXPECT_FALSE(has(r.out, "Completed")) << r.out;
  }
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
