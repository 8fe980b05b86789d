// The move-copy and headwords commands of tavix-cli, run as a process in a
// fresh directory.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/tempdir.h"

namespace tavix {
namespace {

// status is the tool's exit code, or -1 when it did not exit normally, for example when a signal
// killed it.
struct Outcome {
  int status;
  std::string out;
  std::string err;
};

std::string slurp(const std::string& name) {
  // Binary mode keeps CRLF line ends as they are, so they can be compared byte for byte.
  std::ifstream f(name, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

// Runs tavix-cli with args (shell words) in the current directory; its
// output is caught outside that directory.
Outcome runcli(const std::string& args) {
  // The process id keeps parallel test processes from sharing capture files. Placing them in the
  // temp directory keeps them out of the tool's working directory, which the tests inspect for
  // stray files.
  const std::string capture = std::filesystem::temp_directory_path().string() +
                              "/tavix-tools-cli-" + std::to_string(::getpid());
  // Standard input comes from /dev/null so a tool that tries to read input cannot wait forever.
  const std::string command = std::string(TAVIX_CLI_BINARY) + " " + args + " >" + capture +
                              ".out 2>" + capture + ".err </dev/null";
  const int raw = std::system(command.c_str());
  Outcome o{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, slurp(capture + ".out"),
            slurp(capture + ".err")};
  std::filesystem::remove(capture + ".out");
  std::filesystem::remove(capture + ".err");
  return o;
}

// The list has two families: ABLE 3 with ABLY 0, and BACK 2 with BACKS 5. Their totals are 3 and
// 7.
const std::string kList = crlf({"ABLE 3", "\tABLY 0", "BACK 2", "\tBACKS 5"});

TEST(MoveCopyCommand, OptionsSetTheDialogsControls) {
  struct Case {
    std::string args;
    std::string target;
    std::string source;
  };
  const Case cases[] = {
      {"move-copy", crlf({"OLD", "ABLE 3", "\tABLY 0"}), crlf({"BACK 2", "\tBACKS 5", ""})},
      {"move-copy --from basewrd1 --to=basewrd4 --greater --limit 6 --family-totals --copy "
       "--no-append",
       crlf({"BACK 2", "\tBACKS 5"}), kList},
      {"move-copy --less --limit=1 --headwords-only", crlf({"OLD", "ABLE 3"}), kList},
      {"move-copy --equal --limit 5 --no-append", crlf({"BACK 2", "\tBACKS 5"}),
       crlf({"ABLE 3", "\tABLY 0", ""})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    // TempDir's directory is where the tool runs, since runcli uses the current directory, so each
    // case starts from the same two files.
    TempDir dir;
    dir.write("BASEWRD1.txt", kList);
    dir.write("BASEWRD4.txt", crlf({"OLD"}));
    const Outcome o = runcli(c.args);
    EXPECT_EQ(o.status, 0) << o.err;
    // The message names the target in lower case, while the upper-case file on disk is the one
    // that changes.
    EXPECT_EQ(o.out, " Wrote 1 families out of 2 to file " + dir.path() + "basewrd4.txt\n \n");
    EXPECT_EQ(o.err, "");
    EXPECT_EQ(dir.read("BASEWRD4.txt"), c.target);
    EXPECT_EQ(dir.read("BASEWRD1.txt"), c.source);
  }
}

TEST(HeadwordsCommand, AppendsTheHeadwords) {
  TempDir dir;
  dir.write("list.txt", kList);
  const Outcome o = runcli("headwords --from list --to heads");
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(o.out, " Wrote 2 Headwords to file " + dir.path() + "heads.txt\n \n");
  EXPECT_EQ(dir.read("heads.txt"), crlf({"ABLE", "BACK"}));
}

TEST(ToolCommands, DirectoryOptionWorksThere) {
  TempDir dir;
  std::filesystem::create_directory(dir.path() + "lists");
  dir.write("lists/BASEWRD1.txt", kList);
  dir.write("lists/BASEWRD4.txt", crlf({"OLD"}));
  // -C and --directory both make the tool work inside lists. The report gives the path through
  // lists, and nothing is created in the outer directory.
  Outcome o = runcli("move-copy --copy -C lists --limit 3");
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(o.out, " Wrote 1 families out of 2 to file " + dir.path() + "lists/basewrd4.txt\n \n");
  EXPECT_EQ(dir.read("lists/BASEWRD4.txt"), crlf({"OLD", "ABLE 3", "\tABLY 0"}));
  o = runcli("headwords --directory=lists --to heads");
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(dir.read("lists/heads.txt"), crlf({"ABLE", "BACK"}));
  EXPECT_FALSE(dir.exists("heads.txt"));
}

TEST(ToolCommands, ExitOneWhenTheToolCannotDoItsWork) {
  struct Case {
    std::string args;
    std::string out;  // after the directory
    std::string err;  // start of standard error
  };
  // Standard output is compared whole, but standard error only by its start. {dir} stands for the
  // test directory and is replaced once per string.
  const Case cases[] = {
      {"move-copy --from none", "ERROR {dir}none.txtdoesn't exist!\n \n", ""},
      {"headwords", "ERROR {dir}basewrd1.txtdoesn't exist!\n \n", ""},
      {"move-copy --from list --to LIST",
       "ERROR Source and target are the same file: {dir}LIST.txt\n \n", ""},
      {"headwords --from list --to list",
       "ERROR Source and target are the same file: {dir}list.txt\n \n", ""},
      // A directory in the target's place: a file error.
      {"move-copy --from list --to folder", "", "tavix-cli: Cannot open file {dir}folder.txt"},
      {"headwords --from list --to folder", "", "tavix-cli: Cannot open file {dir}folder.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    TempDir dir;
    dir.write("list.txt", kList);
    // A directory named folder.txt occupies the target's place, so opening it as a file fails.
    std::filesystem::create_directory(dir.path() + "folder.txt");
    auto withdir = [&dir](std::string text) {
      const std::size_t at = text.find("{dir}");
      if (at != std::string::npos) text.replace(at, 5, dir.path());
      return text;
    };
    const Outcome o = runcli(c.args);
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.out, withdir(c.out));
    EXPECT_EQ(o.err.substr(0, withdir(c.err).size()), withdir(c.err));
    // The source is unchanged after every failing case.
    EXPECT_EQ(dir.read("list.txt"), kList);
  }
}

// Usage errors exit with 2, print nothing to standard output, and give a single message followed
// by the help hint. They neither change basewrd1.txt nor create either default target.
TEST(ToolCommands, UsageErrorsTouchNothing) {
  struct Case {
    std::string args;
    std::string message;
  };
  const Case cases[] = {
      {"move-copy --bogus", "unknown option '--bogus'"},
      {"move-copy --less --greater", "option '--greater' cannot be used with '--less'"},
      {"move-copy --limit", "option '--limit' needs a value"},
      {"move-copy --copy=yes", "option '--copy' takes no value"},
      {"headwords list", "unexpected argument 'list'"},
      {"headwords --to", "option '--to' needs a value"},
      {"move-copy -C missing", "cannot change to directory 'missing': No such file or directory"},
      {"headwords --directory basewrd1.txt",
       "cannot change to directory 'basewrd1.txt': Not a directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    TempDir dir;
    dir.write("basewrd1.txt", kList);
    const Outcome o = runcli(c.args);
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(o.err,
              "tavix-cli: " + c.message + "\nTry 'tavix-cli --help' for more information.\n");
    EXPECT_EQ(dir.read("basewrd1.txt"), kList);
    EXPECT_FALSE(dir.exists("basewrd4.txt"));
    EXPECT_FALSE(dir.exists("headwords.txt"));
  }
}

TEST(ToolCommands, HelpListsEveryOption) {
  const Outcome o = runcli("--help");
  EXPECT_EQ(o.status, 0);
  for (const char* option :
       {"--from NAME", "--to NAME", "--greater", "--equal", "--less", "--limit NUMBER", "--copy",
        "--headwords-only", "--family-totals", "--no-append"}) {
    EXPECT_NE(o.out.find(option), std::string::npos) << option;
  }
  // --help works after a command name as well, and -h is a short form of it.
  EXPECT_EQ(runcli("move-copy --help").status, 0);
  EXPECT_NE(runcli("headwords -h").out.find("headwords: appends"), std::string::npos);
}

}  // namespace
}  // namespace tavix
