// End-to-end runs of the built tavix-cli profile command in a fresh program
// directory, compared with whole expected files.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/paths.h"
#include "support/resultsmask.h"
#include "support/tempdir.h"

namespace tavix {
namespace {

namespace fs = std::filesystem;

const std::string kFixtures = std::string(TAVIX_FIXTURES) + "/run/";

struct CliResult {
  int status = -1;
  std::string out;
  std::string err;
};

std::string readfile(const std::string& name) {
  std::string s;
  if (FILE* f = std::fopen(name.c_str(), "rb")) {
    char buf[65536];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, n);
    std::fclose(f);
  }
  return s;
}

// Runs tavix-cli with args in the current directory, standard input from
// /dev/null (not a terminal), standard output and error captured outside it.
CliResult runcli(const std::vector<std::string>& args, const std::string& stdoutname = {}) {
  std::string capture = (fs::temp_directory_path() / "tavix-cli-XXXXXX").string();
  if (!::mkdtemp(capture.data())) return {};
  const std::string outname = capture + "/out";
  const std::string errname = capture + "/err";
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int in = ::open("/dev/null", O_RDONLY);
    const int out = stdoutname.empty() ? ::open(outname.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644)
                                       : ::open(stdoutname.c_str(), O_WRONLY);
    const int err = ::open(errname.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0 || err < 0) ::_exit(126);
    ::dup2(in, 0);
    ::dup2(out, 1);
    ::dup2(err, 2);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(TAVIX_CLI_BINARY));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(TAVIX_CLI_BINARY, argv.data());
    ::_exit(127);
  }
  CliResult r;
  int wstatus = 0;
  if (pid > 0 && ::waitpid(pid, &wstatus, 0) == pid && WIFEXITED(wstatus)) {
    r.status = WEXITSTATUS(wstatus);
  }
  r.out = readfile(outname);
  r.err = readfile(errname);
  fs::remove_all(capture);
  return r;
}

// The fixture texts, lists and stop list copied into the program directory.
void copyinputs(const TempDir& dir) {
  for (const auto& e : fs::directory_iterator(kFixtures)) {
    if (e.is_regular_file() && e.path().filename().string()[0] != '.') {
      fs::copy_file(e.path(), dir.path() + e.path().filename().string());
    }
  }
}

// The lines of a results file or log with the clock and heap figures masked,
// and the figure the expected files do not fix: the memory of the nodes.
std::vector<std::string> masked(const std::string& text) {
  return maskedlines(text, {"Memory used by nodes, "});
}

std::string replaceall(std::string s, const std::string& from, const std::string& to) {
  for (std::size_t p = s.find(from); p != std::string::npos; p = s.find(from, p + to.size())) {
    s.replace(p, from.size(), to);
  }
  return s;
}

// Compares a produced file with an expected one ({DIR} stands for the program
// directory); on a difference tells the first differing line.
::testing::AssertionResult samefile(const std::string& expectedpath, const std::string& actualpath,
                                    const std::string& dir) {
  if (!fs::exists(actualpath)) return ::testing::AssertionFailure() << actualpath << " missing";
  const auto expected = masked(replaceall(readfile(expectedpath), "{DIR}", dir));
  const auto actual = masked(readfile(actualpath));
  const std::size_t n = std::min(expected.size(), actual.size());
  for (std::size_t i = 0; i < n; ++i) {
    if (expected[i] != actual[i]) {
      return ::testing::AssertionFailure()
             << actualpath << " line " << i + 1 << "\n  expected: [" << expected[i]
             << "]\n  actual:   [" << actual[i] << "]";
    }
  }
  if (expected.size() != actual.size()) {
    return ::testing::AssertionFailure() << actualpath << " has " << actual.size()
                                         << " lines, expected " << expected.size();
  }
  return ::testing::AssertionSuccess();
}

// The names in the current program directory.
std::set<std::string> listing(const TempDir& dir) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(dir.path())) names.insert(e.path().filename().string());
  return names;
}

struct Scenario {
  const char* name;  // folder of expected files under expected/
  std::vector<std::string> args;
};

void PrintTo(const Scenario& s, std::ostream* os) { *os << s.name; }

class ProfileRun : public ::testing::TestWithParam<Scenario> {};

TEST_P(ProfileRun, WritesTheExpectedFiles) {
  const Scenario& s = GetParam();
  TempDir dir;
  copyinputs(dir);
  std::vector<std::string> args = {"profile", "-q"};
  args.insert(args.end(), s.args.begin(), s.args.end());
  const CliResult r = runcli(args);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "");
  const std::string expected = kFixtures + "expected/" + s.name + "/";
  for (const auto& e : fs::directory_iterator(expected)) {
    const std::string file = e.path().filename().string();
    // An updated list may be spelled in another letter case.
    EXPECT_TRUE(samefile(e.path().string(), resolvename(dir.path(), file), dir.path()));
  }
  EXPECT_FALSE(dir.exists("temp$$$.dvp"));
  EXPECT_FALSE(dir.exists("tree.dvp"));
}

const std::vector<std::string> kTwoTexts = {"text1.txt", "text2.txt"};

std::vector<std::string> with(std::vector<std::string> options,
                              const std::vector<std::string>& files = kTwoTexts) {
  options.insert(options.end(), files.begin(), files.end());
  return options;
}

INSTANTIATE_TEST_SUITE_P(
    Cli, ProfileRun,
    ::testing::Values(Scenario{"plain", with({"-o", "out"})},
                      Scenario{"sort_freq", with({"-o", "out", "--sort", "freq"})},
                      Scenario{"sort_range", with({"--results=out", "--sort=range"})},
                      Scenario{"sort_none", with({"-o", "out", "--sort", "none"})},
                      Scenario{"no_numbers", with({"-o", "out", "--no-numbers"})},
                      Scenario{"no_forms", with({"-o", "out", "--no-forms"})},
                      Scenario{"no_others", with({"-o", "out", "--no-others"})},
                      Scenario{"batch", with({"--batch"}, {"text1.txt", "text2.txt", "text3.txt"})},
                      Scenario{"stop_list", with({"-o", "out", "--stop-list", "stop.txt"})},
                      Scenario{"ignore_angle",
                               with({"-o", "out", "--ignore-angle"}, {"text3.txt", "text1.txt"})},
                      Scenario{"mark", with({"-o", "out", "--mark"})},
                      Scenario{"update", with({"-o", "out", "--update"})},
                      Scenario{"update_zero", with({"-o", "out", "--update", "--zero"})}),
    [](const ::testing::TestParamInfo<Scenario>& param) { return std::string(param.param.name); });

TEST(ProfileCli, EchoesTheProgressLogToStandardOutput) {
  TempDir dir;
  copyinputs(dir);
  const CliResult r = runcli({"profile", "-o", "out", "text1.txt", "text2.txt"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  const std::string d = dir.path();
  auto out = masked(r.out);
  const std::vector<std::string> expected = {
      " Processing file: text1.txt\n", " \n", "  Number of lines: 3\n", "  Number of words: 15\n",
      " \n", " Processing file: text2.txt\n", " \n", "  Number of lines: 2\n",
      "  Number of words: 14\n", " \n", "  Reading: " + d + "BASEWRD1.txt\n",
      "  Reading: " + d + "BASEWRD2.txt\n", "  Reading: " + d + "BASEWRD3.txt\n", " \n",
      " Number of BASEWRD1.txt types: 10  Number of BASEWRD1.txt families: 5\n",
      " Number of BASEWRD2.txt types: 6  Number of BASEWRD2.txt families: 3\n",
      " Number of BASEWRD3.txt types: 4  Number of BASEWRD3.txt families: 2\n",
      " time taken was : *", " \n", " \n", " ...Finished\n",
      // Then the summary: the profile table, the coverage, the files written.
      "\n", "WORD LIST                TOKENS/%             TYPES/%             FAMILIES\n", "\n",
      "one                          14/48.28               8/38.10               5\n",
      "two                           6/20.69               4/19.05               3\n",
      "three                         2/ 6.90               2/ 9.52               2\n",
      "not in the lists              7/24.14               7/33.33          ?????\n", "\n",
      "Total                        29                   21                   10\n", "\n",
      "Coverage: 95%: not reached (75.86% at list 3), 98%: not reached (75.86% at list 3)\n",
      "Beyond list 3: 7 types, 7 tokens\n", "Files written:\n",
      "  " + d + "out_tavix.txt\n"};
  EXPECT_EQ(out, expected);
}

TEST(ProfileCli, ASecondRunAsksBeforeReplacingTheResultsFile) {
  TempDir dir;
  copyinputs(dir);
  ASSERT_EQ(runcli({"profile", "-q", "-o", "out", "text1.txt"}).status, 0);
  const std::string first = dir.read("out_tavix.txt");
  // --no, or no terminal to ask on: the results file is not chosen.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"profile", "-q", "--no", "-o", "out", "text2.txt"},
        std::vector<std::string>{"profile", "-q", "-o", "out", "text2.txt"}}) {
    const CliResult r = runcli(args);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("File out_tavix.txt exists. Overwrite?"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("No save file selected, cannot run\n"), std::string::npos) << r.err;
    EXPECT_EQ(dir.read("out_tavix.txt"), first);
  }
  const CliResult r = runcli({"profile", "-q", "--yes", "-o", "out", "text2.txt"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(dir.read("out_tavix.txt").find(" Processing file: text2.txt\r\n"), std::string::npos);
}

// The start of the hint after a missing base list, its line with the
// window's folder, and the line after a run without a results file.
const std::string kListHint = "tavix-cli: the base lists BASEWRD1.txt ... are read from the current\n";
const std::string kFolderHint = "  tavix-cli profile -C ";
const std::string kResultsHint = "tavix-cli: no results file: give -o NAME or --batch\n";

// The lines of text that start with "ERROR", and the text without them.
std::pair<std::string, std::string> spliterrors(const std::string& text) {
  std::string errors, rest;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    end = end == std::string::npos ? text.size() : end + 1;
    (text.compare(start, 5, "ERROR") == 0 ? errors : rest) += text.substr(start, end - start);
    start = end;
  }
  return {errors, rest};
}

std::size_t count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t p = text.find(part); p != std::string::npos; p = text.find(part, p + 1)) ++n;
  return n;
}

TEST(ProfileCli, CannotRunCasesExitWithOne) {
  const struct {
    std::vector<std::string> args;
    const char* removed;  // a fixture file taken away first, or null
    const char* message;  // the message box on standard error, or null
    const char* log;      // a progress line on standard output ({DIR}: the directory)
  } cases[] = {
      {{"-o", "out"}, nullptr, "No files selected for processing, cannot run",
       "ERROR No Files selected for processing cannot run"},
      {{"-o", "out", "gone.txt", ""}, nullptr, "No files selected for processing, cannot run",
       "ERROR No File\ts selected for processing cannot run"},
      {{"text1.txt"}, nullptr, "No save file selected, cannot run",
       "ERROR Save File not set, cannot run"},
      {{"-o", "out", "text1.txt"}, "BASEWRD2.txt", nullptr,
       "ERROR {DIR}BASEWRD2.txt not found, cannot run"},
      {{"-o", "out", "-n", "4", "text1.txt"}, nullptr, nullptr,
       "ERROR {DIR}BASEWRD4.txt not found, cannot run"},
      {{"-o", "out", "--lists", "000005", "text1.txt"}, nullptr, nullptr,
       "ERROR {DIR}BASEWRD5.txt not found, cannot run"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    copyinputs(dir);
    if (c.removed) fs::remove(dir.path() + c.removed);
    // A run stopped by a missing list never made the overflow file: a file
    // of that name is someone else's and stays.
    if (!c.message) dir.write("tree.dvp", "not ours");
    const auto before = listing(dir);
    std::vector<std::string> args = {"profile"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const CliResult r = runcli(args);
    EXPECT_EQ(r.status, 1) << c.log;
    // The log's ERROR lines, also on standard error; besides them the
    // message box, then the hints that follow a run that could not run.
    const auto [errors, rest] = spliterrors(r.err);
    EXPECT_EQ(errors, spliterrors(r.out).first) << c.log;
    std::string expected = c.message ? std::string(c.message) + "\n" : std::string();
    if (std::string(c.log).find("BASEWRD") != std::string::npos) {
      EXPECT_EQ(rest.find(kListHint), expected.size()) << rest;
      expected = rest.substr(0, rest.find(kResultsHint));
    }
    if (std::string(c.args.front()) != "-o") expected += kResultsHint;
    EXPECT_EQ(rest, expected) << c.log;
    EXPECT_NE(r.out.find(replaceall(c.log, "{DIR}", dir.path()) + "\n"), std::string::npos)
        << r.out;
    EXPECT_EQ(listing(dir), before) << c.log;
  }
}

// A new user's first run: a text in a folder without lists, no -o. The
// hint offers the window's folder only when it holds lists, else the copy
// of the starter lists (or, without them, their package).
TEST(ProfileCli, AFirstRunInAnEmptyFolderSaysWhereListsAreAndHowToNameResults) {
  TempDir dir;
  dir.write("text.txt", "The cat sat on the mat.\n");
  const char* oldhome = std::getenv("HOME");
  const std::string savedhome = oldhome ? oldhome : "";
  const std::string home = dir.path() + "home";
  ::setenv("HOME", home.c_str(), 1);
  ::unsetenv("XDG_DATA_HOME");
  const std::string window = home + "/.local/share/tavix/";
  fs::create_directories(window);  // made, but without lists: not offered
  for (const bool withlists : {false, true}) {
    if (withlists) fs::copy_file(kFixtures + "BASEWRD1.txt", window + "BASEWRD1.txt");
    for (const bool quiet : {false, true}) {
      SCOPED_TRACE(std::string(withlists ? "window folder, " : "") + (quiet ? "-q" : ""));
      std::vector<std::string> args = {"profile", "text.txt"};
      if (quiet) args.insert(args.begin() + 1, "-q");
      const auto before = listing(dir);
      const CliResult r = runcli(args);
      EXPECT_EQ(r.status, 1);
      // Every missing list is logged, on standard error too; the hint comes
      // once, after them.
      for (const char* list : {"BASEWRD1.txt", "BASEWRD2.txt", "BASEWRD3.txt"}) {
        const std::string line = "ERROR " + dir.path() + list + " not found, cannot run\n";
        EXPECT_EQ(count(r.err, line), 1u) << list;
        EXPECT_EQ(count(r.out, line), quiet ? 0u : 1u) << list;
      }
      EXPECT_EQ(count(r.err, kListHint), 1u) << r.err;
      EXPECT_EQ(count(r.err, kFolderHint + "~/.local/share/tavix ...\n"), withlists ? 1u : 0u)
          << r.err;
      const std::size_t cp = r.err.find("\n  cp ");
      if (withlists) {
        EXPECT_EQ(cp, std::string::npos) << r.err;
      } else if (cp != std::string::npos) {
        // The folder named holds the starter lists.
        const std::string line = r.err.substr(cp + 6, r.err.find('\n', cp + 1) - cp - 6);
        const std::string end = "/BASEWRD*.txt .";
        ASSERT_GT(line.size(), end.size()) << line;
        EXPECT_EQ(line.substr(line.size() - end.size()), end) << line;
        EXPECT_TRUE(fs::is_regular_file(line.substr(0, line.size() - end.size()) + "/BASEWRD1.txt"))
            << line;
      } else {
        EXPECT_NE(r.err.find("they come with the package tavix-data.\n"), std::string::npos)
            << r.err;
      }
      EXPECT_EQ(count(r.err, kResultsHint), 1u) << r.err;
      EXPECT_LT(r.err.find(kListHint), r.err.find(kResultsHint));
      EXPECT_EQ(listing(dir), before);
    }
  }
  // With the lists at hand only the results file is missing: no list hint.
  copyinputs(dir);
  const CliResult r = runcli({"profile", "text1.txt"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "No save file selected, cannot run\nERROR Save File not set, cannot run\n" +
                       kResultsHint);
  // --batch names its results files itself.
  EXPECT_EQ(runcli({"profile", "-q", "--batch", "text1.txt"}).err, "");
  if (oldhome) ::setenv("HOME", savedhome.c_str(), 1);
}

// Standard error has the log's ERROR lines, with --quiet or without; a run
// that left out an input exits with 4, with its results written.
TEST(ProfileCli, ASkippedInputIsReportedAndExitsWithFour) {
  const struct {
    std::vector<std::string> args;
    int status;
    const char* err;  // standard error, exactly
    const char* results;  // the results file written, or null
  } cases[] = {
      {{"-q", "-o", "out", "text1.txt"}, 0, "", "out_tavix.txt"},
      {{"-q", "-o", "out", "text1.txt", "gone.txt"}, 4, "ERROR gone.txt not found\n",
       "out_tavix.txt"},
      {{"-o", "out", "text1.txt", "gone.txt"}, 4, "ERROR gone.txt not found\n", "out_tavix.txt"},
      {{"-q", "-o", "out", "gone.txt", "text1.txt", "gone2.txt"}, 4,
       "ERROR gone.txt not found\nERROR gone2.txt not found\n", "out_tavix.txt"},
      {{"-q", "--batch", "text1.txt", "gone.txt"}, 4, "ERROR gone.txt not found\n",
       "text1_tavix.txt"},
      {{"-q", "-o", "out", "gone.txt"}, 1,
       "ERROR gone.txt not found\nNo files selected for processing, cannot run\n"
       "ERROR No File\ts selected for processing cannot run\n",
       nullptr},
  };
  for (const auto& c : cases) {
    TempDir dir;
    copyinputs(dir);
    std::vector<std::string> args = {"profile"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const CliResult r = runcli(args);
    EXPECT_EQ(r.status, c.status) << args.back();
    EXPECT_EQ(r.err, c.err) << args.back();
    if (c.results) {
      EXPECT_TRUE(dir.exists(c.results)) << c.results;
    }
    if (c.args.front() != "-q") {
      EXPECT_NE(r.out.find("ERROR gone.txt not found\n"), std::string::npos) << r.out;
    }
  }
}

TEST(ProfileCli, MoreThanSixtyFourFilesNeedBatchMode) {
  TempDir dir;
  copyinputs(dir);
  std::vector<std::string> args = {"profile", "-q", "-o", "out"};
  for (int i = 0; i < 65; ++i) args.push_back("text1.txt");
  CliResult r = runcli(args);
  EXPECT_EQ(r.status, 1);
  // The message box, and the log's ERROR line, which --quiet does not hide.
  EXPECT_EQ(r.err,
            "More than 64 files selected for processing, cannot run\n"
            "ERROR More than 64 files selected for processing cannot run\n");
  EXPECT_FALSE(dir.exists("out_tavix.txt"));

  args.pop_back();  // 64 files make one run
  r = runcli(args);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(dir.read("out_tavix.txt").find("\t    F64\r\n"), std::string::npos);
}

TEST(ProfileCli, AFileErrorEndsTheRunWithOne) {
  TempDir dir;
  copyinputs(dir);
  const CliResult r = runcli({"profile", "-q", "-o", "no/such/dir/out", "text1.txt"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err.rfind("tavix-cli: ", 0), 0u) << r.err;
  EXPECT_NE(r.err.find("no/such/dir/out_tavix.txt"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("No such file or directory"), std::string::npos) << r.err;
  EXPECT_FALSE(dir.exists("temp$$$.dvp"));
  EXPECT_FALSE(dir.exists("tree.dvp"));
}

TEST(ProfileCli, AFailedWriteToStandardOutputIsAnError) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  TempDir dir;
  copyinputs(dir);
  const CliResult r = runcli({"profile", "-o", "out", "text1.txt"}, "/dev/full");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "tavix-cli: error writing to standard output\n");
  EXPECT_TRUE(dir.exists("out_tavix.txt"));
}

TEST(ProfileCli, UsageErrorsTouchNothing) {
  const std::vector<std::vector<std::string>> cases = {
      {"--bogus", "text1.txt"},
      {"-x", "text1.txt"},
      {"--lists", "65", "text1.txt"},
      {"--lists", "-1", "text1.txt"},
      {"--lists", "000065", "text1.txt"},
      {"-n", "three", "text1.txt"},
      {"--lists=", "text1.txt"},
      {"--zero", "-o", "out", "text1.txt"},
      {"--sort", "size", "text1.txt"},
      {"--stop-list", "missing.txt", "text1.txt"},
      {"--yes", "--no", "text1.txt"},
      {"text1.txt", "-o"},
      {"--batch=yes", "text1.txt"},
      {"--memory", "64X", "text1.txt"},
      {"--memory", "1025G", "text1.txt"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    copyinputs(dir);
    const auto before = listing(dir);
    std::vector<std::string> args = {"profile"};
    args.insert(args.end(), c.begin(), c.end());
    const CliResult r = runcli(args);
    EXPECT_EQ(r.status, 2) << c[0];
    EXPECT_EQ(r.err.rfind("tavix-cli: ", 0), 0u) << r.err;
    EXPECT_NE(r.err.find("Try 'tavix-cli --help'"), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(listing(dir), before) << c[0];
  }
  // The error for --sort names every value of the table.
  TempDir dir;
  EXPECT_NE(runcli({"profile", "--sort", "size"}).err.find("alpha|freq|range|none"),
            std::string::npos);
  EXPECT_NE(runcli({"profile", "--memory", "-1"}).err.find(
                "invalid memory size '-1' for option '--memory' (a size such as 64M or 2G"),
            std::string::npos);
}

TEST(ProfileCli, HelpNamesEveryOption) {
  const CliResult r = runcli({"--help"});
  EXPECT_EQ(r.status, 0);
  for (const char* option :
       {"--results", "--lists", "--no-list1", "--no-list2", "--no-list3", "--no-forms",
        "--no-numbers", "--no-others", "--sort", "alpha|freq|range|none", "--batch", "--stop-list",
        "--ignore-angle", "--update", "--zero", "--mark", "--overwrite", "--yes", "--no",
        "--quiet"}) {
    EXPECT_NE(r.out.find(option), std::string::npos) << option;
  }
  EXPECT_NE(r.out.find("\nExit status: 0 done; "), std::string::npos);
  EXPECT_NE(r.out.find(" 4 a profile\nwrote its results but left out an input; 5 a change of lists could"),
            std::string::npos);
  const CliResult p = runcli({"profile", "--help"});
  EXPECT_EQ(p.status, 0);
  EXPECT_NE(p.out.find("--ignore-angle"), std::string::npos);
}

constexpr int kWords = 180005;

// The text of a run of more than 179999 distinct words: four-letter words,
// each once, in a scattered order (7919 is prime to 26), ten to a line; then
// the last ten again, and the extra line.
std::string manywords(const std::string& extra) {
  constexpr int kSpace = 26 * 26 * 26 * 26;
  std::vector<std::string> words;
  words.reserve(kWords);
  for (int i = 0; i < kWords; ++i) {
    int v = static_cast<int>((static_cast<long long>(i) * 7919) % kSpace);
    std::string w(4, 'a');
    for (int k = 3; k >= 0; --k) {
      w[static_cast<std::size_t>(k)] = static_cast<char>('a' + v % 26);
      v /= 26;
    }
    words.push_back(w);
  }
  std::string text;
  auto addline = [&text, &words](int from) {
    for (int k = from; k < std::min(from + 10, kWords); ++k) {
      if (k > from) text += ' ';
      text += words[static_cast<std::size_t>(k)];
    }
    text += "\r\n";
  };
  for (int i = 0; i < kWords; i += 10) addline(i);
  addline(kWords - 10);
  if (!extra.empty()) text += extra + "\r\n";
  return text;
}

// The highest node numbers go to tree.dvp. Repeating the last ten words reads
// six of them back; a sort by frequency moves records through the file.
TEST(ProfileCli, DirectoryOptionRunsAsIfStartedThere) {
  // Every spelling writes in work/ what a run started there writes; the
  // stop list, the texts and the results name are all taken from work/.
  const std::vector<std::vector<std::string>> spellings = {
      {"-C", "work"},
      {"-Cwork"},
      {"--directory", "{DIR}work"},
      {"-C", ".", "--dir=work"},  // one after the other, shortened
      {"-C", "", "-C", "work"},   // an empty DIR changes nothing
  };
  for (const auto& spelling : spellings) {
    SCOPED_TRACE(spelling.back());
    TempDir dir;
    fs::create_directory(dir.path() + "work");
    for (const auto& e : fs::directory_iterator(kFixtures)) {
      if (e.is_regular_file()) fs::copy_file(e.path(), dir.path() + "work/" + e.path().filename().string());
    }
    std::vector<std::string> args = {"profile", "-q", "-o", "out", "--stop-list", "stop.txt"};
    args.insert(args.end(), kTwoTexts.begin(), kTwoTexts.end());
    for (const std::string& word : spelling) args.push_back(replaceall(word, "{DIR}", dir.path()));
    const CliResult r = runcli(args);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(samefile(kFixtures + "expected/stop_list/out_tavix.txt",
                         dir.path() + "work/out_tavix.txt", dir.path() + "work/"));
    EXPECT_EQ(listing(dir), std::set<std::string>{"work"});
    EXPECT_FALSE(dir.exists("work/temp$$$.dvp"));
    EXPECT_FALSE(dir.exists("work/tree.dvp"));
  }
}

TEST(ProfileCli, DirectoryOptionErrorsTouchNothing) {
  const struct {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"-C", "missing"}, "cannot change to directory 'missing': No such file or directory"},
      {{"-C", "text1.txt"}, "cannot change to directory 'text1.txt': Not a directory"},
      {{"--directory"}, "option '--directory' needs a value"},
      // The stop list is looked for in DIR, wherever -C stands.
      {{"--stop-list", "stop.txt", "-C", "empty"}, "stop-list file 'stop.txt' does not exist"},
      {{"-C", "empty", "--stop-list", "stop.txt", "--help"},
       "stop-list file 'stop.txt' does not exist"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    TempDir dir;
    copyinputs(dir);
    fs::create_directory(dir.path() + "empty");
    const auto before = listing(dir);
    std::vector<std::string> args = {"profile", "-o", "out", "text1.txt"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const CliResult r = runcli(args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, std::string("tavix-cli: ") + c.message +
                         "\nTry 'tavix-cli --help' for more information.\n");
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(listing(dir), before);
    EXPECT_TRUE(fs::is_empty(dir.path() + "empty"));
  }
}

TEST(ProfileCli, ManyWordsOverflowToTheDisk) {
  const struct {
    const char* expected;
    std::vector<std::string> options;
    const char* extra;
  } cases[] = {
      {"big", {"--no-list1", "--no-list2", "--no-list3", "--no-others"}, ""},
      {"big_freq", {"--sort", "freq", "--no-others"}, "the cat sat on the mat the dog"},
  };
  // The same bytes whatever the memory for the overflow words: the
  // default, 64M, and the smallest (every record but one in tree.dvp).
  for (const char* memory : {"", "64M", "0"}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.expected) + " --memory " + memory);
      TempDir dir;
      copyinputs(dir);
      dir.write("big.txt", manywords(c.extra));
      std::vector<std::string> args = {"profile", "-q", "-o", "big"};
      if (*memory != '\0') args.insert(args.end(), {"--memory", memory});
      args.insert(args.end(), c.options.begin(), c.options.end());
      args.push_back("big.txt");
      const CliResult r = runcli(args);
      EXPECT_EQ(r.status, 0) << r.err;
      EXPECT_TRUE(samefile(kFixtures + "expected/" + c.expected + "/big_tavix.txt",
                           dir.path() + "big_tavix.txt", dir.path()));
      EXPECT_FALSE(dir.exists("tree.dvp"));
    }
  }
}

// A text whose new words outgrow a small memory budget part way through:
// the records go to tree.dvp from then on and come back for every later
// occurrence, and the results file, the marked text and the sort by
// frequency come out byte for byte as from a run that keeps them all.
TEST(ProfileCli, ARunPastItsMemoryBudgetGivesTheSameBytes) {
  std::string text = manywords("");
  // 12,000 more words past the overflow's start, then the first ones again.
  for (int i = 0; i < 12000; ++i) {
    text += "zq" + std::to_string(i) + (i % 10 == 9 ? "\r\n" : " ");
  }
  text += text.substr(0, 200000);
  std::vector<std::string> first;
  for (const char* memory : {"", "1M", "0"}) {
    SCOPED_TRACE(std::string("--memory ") + memory);
    TempDir dir;
    copyinputs(dir);
    dir.write("big.txt", text);
    std::vector<std::string> args = {"profile", "-q", "-y", "-o", "big", "--mark", "--sort", "freq"};
    if (*memory != '\0') args.insert(args.end(), {"--memory", memory});
    args.push_back("big.txt");
    const CliResult r = runcli(args);
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::string> results =
        masked(replaceall(readfile(dir.path() + "big_tavix.txt"), dir.path(), "{DIR}"));
    const std::vector<std::string> marked = masked(readfile(dir.path() + "big.mrk"));
    results.insert(results.end(), marked.begin(), marked.end());
    ASSERT_GT(results.size(), 1000u);
    if (first.empty()) {
      first = results;
    } else {
      EXPECT_TRUE(results == first);
    }
  }
}

}  // namespace
}  // namespace tavix
