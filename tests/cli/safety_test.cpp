// What tavix-cli must never do, whatever the folder holds and however a
// command ends: write through a link or wait on a FIFO planted where it keeps
// its files, run twice at once in one folder, drop list lines, report a
// failed update as success, leave lists half-changed, or take a text for
// something else than the results file it is.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "support/childprocess.h"
#include "support/tempdir.h"

namespace tavix {
namespace {

namespace fs = std::filesystem;

// Paths are built by plain concatenation, so both constants end in a slash; kData climbs two
// folders up from the fixtures to reach the starter lists.
const std::string kFixtures = std::string(TAVIX_FIXTURES) + "/run/";
const std::string kData = std::string(TAVIX_FIXTURES) + "/../../data/";

ChildResult cli(const std::vector<std::string>& args, const ChildOptions& options = {}) {
  ChildOptions o = options;
  // Caps every run at 30 seconds, so a case that asks for 60, as the failure tests below do, still
  // runs with 30.
  o.timeoutseconds = std::min(o.timeoutseconds, 30);
  return runchild(TAVIX_CLI_BINARY, args, o);
}

// The three small fixture lists and texts.
void copyfixtures(const TempDir& dir) {
  for (const char* name :
       {"BASEWRD1.txt", "BASEWRD2.txt", "BASEWRD3.txt", "text1.txt", "text2.txt"}) {
    // copy_file without options throws if the name already exists, so each call expects a fresh
    // TempDir.
    fs::copy_file(kFixtures + name, dir.path() + name);
  }
}

// The three starter lists (thousands of lines each).
void copystarterlists(const TempDir& dir) {
  for (const char* name : {"BASEWRD1.txt", "BASEWRD2.txt", "BASEWRD3.txt"}) {
    fs::copy_file(kData + name, dir.path() + name);
  }
}

// Snapshots the listed files so that before and after maps compare with ==; an absent file is
// recorded as "(missing)", so a file that appears or disappears also counts as a change.
std::map<std::string, std::string> contents(const TempDir& dir,
                                            const std::vector<std::string>& names) {
  std::map<std::string, std::string> m;
  for (const std::string& n : names) m[n] = dir.exists(n) ? dir.read(n) : "(missing)";
  return m;
}

// Counts only '\n' characters, so a last line with no newline is not counted; for "a\r\nb" the
// result is 1.
std::size_t countlines(const std::string& text) {
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

TEST(Safety, PlantedLinksAndFifosAreNeitherFollowedNorWaitedOn) {
  enum Kind { kLink, kFifo };
  struct Case {
    const char* planted;  // the name where something is planted
    Kind kind;
    std::vector<std::string> args;
    int status;
  };
  const std::vector<Case> cases = {
      {"tree.dvp", kLink, {"profile", "-q", "-y", "-o", "r", "text1.txt"}, 1},
      {"temp$$$.dvp", kLink, {"profile", "-q", "-y", "-o", "r", "text1.txt"}, 1},
      {"tree.dvp", kFifo, {"profile", "-q", "-y", "-o", "r", "text1.txt"}, 1},
      {"temp$$$.dvp", kFifo, {"profile", "-q", "-y", "-o", "r", "text1.txt"}, 1},
      {"r_tavix.txt", kLink, {"profile", "-q", "-y", "-o", "r", "text1.txt"}, 1},
      {"r_tavix.txt", kFifo, {"profile", "-q", "-y", "-o", "r", "text1.txt"}, 1},
      {"text1_tavix.txt", kLink, {"profile", "-q", "--batch", "text1.txt"}, 1},
      {"text1.mrk", kLink, {"profile", "-y", "--mark", "--overwrite", "-o", "r", "text1.txt"}, 0},
  };
  for (const Case& c : cases) {
    // Each case runs in its own TempDir, so a planted name never leaks into the next case.
    SCOPED_TRACE(std::string(c.planted) + (c.kind == kLink ? " as a link" : " as a FIFO"));
    TempDir dir;
    copyfixtures(dir);
    // The link points at this file; if it still holds its text after the run, nothing was written
    // through the link.
    dir.write("victim.txt", "someone else's file\n");
    if (c.kind == kLink) {
      ASSERT_EQ(::symlink("victim.txt", (dir.path() + c.planted).c_str()), 0);
    } else {
      ASSERT_EQ(::mkfifo((dir.path() + c.planted).c_str(), 0600), 0);
    }
    // A FIFO opened for writing blocks until a reader appears, so a command that opened one would
    // hang until the timeout; timedout catches that.
    const ChildResult r = cli(c.args);
    EXPECT_FALSE(r.timedout);
    // Most cases must fail with status 1; only the --mark run is expected to finish with 0, yet it
    // must still name the planted file and leave it alone.
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_NE((r.err + r.out).find(c.planted), std::string::npos) << r.err << r.out;
    EXPECT_EQ(dir.read("victim.txt"), "someone else's file\n");
    struct stat st {};
    // lstat does not follow links, so this sees the planted entry itself and proves it was neither
    // removed nor replaced.
    ASSERT_EQ(::lstat((dir.path() + c.planted).c_str(), &st), 0);  // left where it was
    EXPECT_EQ(c.kind == kLink ? S_ISLNK(st.st_mode) : S_ISFIFO(st.st_mode), true);
  }
}

// Holds the folder's lock the way a running command does.
class HeldLock {
 public:
  // O_CLOEXEC keeps the child from inheriting this descriptor; an inherited copy would share the
  // flock and keep the lock alive after release().
  explicit HeldLock(const std::string& name)
      : fd_(::open(name.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644)) {
    // With LOCK_NB a lock already taken makes flock fail at once; the descriptor is then closed
    // and held() returns false, which the tests assert against.
    if (fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) != 0) release();
  }
  ~HeldLock() { release(); }
  bool held() const { return fd_ >= 0; }
  void release() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  // -1 once released or when open or flock failed; closing it drops the lock.
  int fd_;
};

TEST(Safety, ASecondCommandInTheFolderStopsAtOnce) {
  const std::vector<std::vector<std::string>> commands = {
      {"profile", "-q", "-y", "-o", "r", "text1.txt"},
      {"profile", "-q", "-y", "--update", "-o", "r", "text1.txt"},
      {"move-copy", "--from", "basewrd1", "--to", "four"},
      {"headwords", "--from", "basewrd1", "--to", "heads"},
  };
  for (const auto& args : commands) {
    SCOPED_TRACE(args.front() + " " + args.back());
    TempDir dir;
    copyfixtures(dir);
    const auto before = contents(dir, {"BASEWRD1.txt", "BASEWRD2.txt", "BASEWRD3.txt"});
    HeldLock other(dir.path() + "tavix.lock");
    ASSERT_TRUE(other.held());
    const ChildResult r = cli(args);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("another Tavix command is working in this folder"), std::string::npos)
        << r.err;
    EXPECT_EQ(contents(dir, {"BASEWRD1.txt", "BASEWRD2.txt", "BASEWRD3.txt"}), before);
    // These are the files any of the four commands could create: results, moved list, headword
    // list and the two tree files.
    for (const char* made : {"r_tavix.txt", "four.txt", "heads.txt", "tree.dvp", "temp$$$.dvp"}) {
      EXPECT_FALSE(dir.exists(made)) << made;
    }
  }
}

TEST(Safety, WithWaitASecondCommandWaitsForTheFirst) {
  TempDir dir;
  copyfixtures(dir);
  HeldLock other(dir.path() + "tavix.lock");
  ASSERT_TRUE(other.held());
  ChildProcess waiting(TAVIX_CLI_BINARY, {"profile", "--wait", "-q", "-y", "-o", "r", "text1.txt"},
                       {-1, 30});
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  // Polls every 20 ms for up to 20 seconds until the child reports that it is waiting, which shows
  // it found the lock taken and did not exit.
  while (waiting.errsofar().find("waiting") == std::string::npos &&
         std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_NE(waiting.errsofar().find("waiting"), std::string::npos);
  // No results file yet while the lock is held: the waiting command has not started working.
  EXPECT_FALSE(dir.exists("r_tavix.txt"));
  // Dropping the lock lets the waiting command go on; finish() then collects its exit status and
  // output.
  other.release();
  const ChildResult r = waiting.finish();
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(dir.exists("r_tavix.txt"));
}

TEST(Safety, ANormalRunLeavesNoFileOfItsOwnBehind) {
  TempDir dir;
  copyfixtures(dir);
  const ChildResult r = cli({"profile", "-q", "-y", "--update", "-o", "r", "text1.txt"});
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir.path())) {
    names.push_back(e.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  // Any leftover lock, tree or temporary file would show up as an extra name here.
  EXPECT_EQ(names, (std::vector<std::string>{"BASEWRD1.txt", "BASEWRD2.txt", "BASEWRD3.txt",
                                             "r_tavix.txt", "text1.txt", "text2.txt"}));
}

// A results or export file whose name takes all 255 bytes a folder entry
// allows is written, and written again over itself.
TEST(Safety, NamesOfTheLongestLengthCanBeReplaced) {
  TempDir dir;
  copyfixtures(dir);
  // 245 bytes plus the 10 of "_tavix.txt" gives 255; the export is 250 plus ".json", also 255.
  const std::string results(245, 'r');  // + "_tavix.txt": 255 bytes
  const std::string exports[] = {std::string(250, 'e') + ".json"};
  // The second run finds both files present, so writing them again must replace a name that
  // already has the maximum length.
  for (int run = 1; run <= 2; ++run) {
    SCOPED_TRACE(run);
    for (const std::string& e : exports) {
      const ChildResult r = cli({"profile", "-q", "-y", "-o", results, "--export", e, "text1.txt"});
      EXPECT_EQ(r.status, 0) << r.out << r.err;
      EXPECT_TRUE(dir.exists(e));
    }
    EXPECT_TRUE(dir.exists(results + "_tavix.txt"));
  }
  std::size_t entries = 0;
  for (const auto& e : fs::directory_iterator(dir.path())) entries += e.path().empty() ? 0 : 1;
  // Five fixtures plus the results file plus the export make 7; a temporary file left next to
  // either would make 8.
  EXPECT_EQ(entries, 5u + 2u);  // the fixtures, the results and the export: no temporary
}

TEST(Safety, UpdateKeepsEveryLineItCannotRead) {
  // With this tavix.txt no letter starts a word: no list line holds a word.
  TempDir dir;
  copystarterlists(dir);
  fs::copy_file(kFixtures + "text1.txt", dir.path() + "text1.txt");
  // Every line of the three starter lists now holds no word, so an update that dropped what it
  // cannot read would lose thousands of lines.
  dir.write("tavix.txt", "' 1\r\n");
  const auto before = contents(dir, {"BASEWRD1.txt", "BASEWRD2.txt", "BASEWRD3.txt"});
  const ChildResult r = cli({"profile", "-q", "-y", "--update", "-o", "r", "text1.txt"});
  EXPECT_EQ(r.status, 0) << r.err;
  for (const auto& [name, old] : before) {
    const std::string now = dir.read(name);
    // Line counts are compared first so a failure shows how many lines were lost before the
    // byte-for-byte check.
    EXPECT_EQ(countlines(now), countlines(old)) << name;
    EXPECT_TRUE(now == old) << name << " changed";
  }
}

// A text of n made-up words, each once: a long results file.
std::string manywords(int n) {
  std::string text;
  for (int i = 0; i < n; ++i) {
    std::string w;
    // Writes i in base 26 with the lowest digit first, 'A' standing for 0: i=0 gives "A", i=27
    // gives "BB". Each i yields a different word, so each appears once.
    for (int k = i; k > 0 || w.empty(); k /= 26) w.push_back(static_cast<char>('A' + k % 26));
    // The "Q" prefix starts every word; after every tenth word the line ends with "\r\n".
    text += "Q" + w + (i % 10 == 9 ? "\r\n" : " ");
  }
  return text;
}

TEST(Safety, AFailedUpdateRunChangesNoListAndExitsOne) {
  struct Case {
    const char* name;
    bool starterlists;  // large lists (else the small fixture lists)
    int words;          // made-up words in the text (a long report)
  };
  // A file may grow to 20000 bytes: the starter lists do not fit, the
  // report of a few words does; the fixture lists fit, the report of 3000
  // words does not, so the run fails after the update.
  const std::vector<Case> cases = {
      {"writing a list fails", true, 0},
      {"the report fails after the update", false, 3000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    if (c.starterlists) {
      copystarterlists(dir);
    } else {
      copyfixtures(dir);
    }
    dir.write("text.txt", "the cat sat on the mat\r\n" + manywords(c.words));
    const auto before = contents(dir, {"BASEWRD1.txt", "BASEWRD2.txt", "BASEWRD3.txt"});
    // The first option is the size limit of 20000 bytes a written file may reach.
    const ChildResult r = cli({"profile", "-y", "--update", "-o", "r", "text.txt"}, {20000, 60});
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.err.find("File too large"), std::string::npos) << r.err;
    if (c.starterlists) {
      EXPECT_NE(r.out.find("Couldn't update"), std::string::npos);
      // The run's log line from "Couldn't update" to its newline must carry the reason; with no
      // newline, find gives npos and substr takes the rest of the output.
      for (const std::string& line : {std::string("Couldn't update")}) {
        const std::size_t at = r.out.find(line);
        if (at == std::string::npos) continue;
        const std::string logged = r.out.substr(at, r.out.find('\n', at) - at);
        EXPECT_NE(logged.find("File too large"), std::string::npos) << logged;
      }
    }
    // In both cases the lists must match their earlier bytes, whether writing a list failed or
    // only the later report did.
    EXPECT_EQ(contents(dir, {"BASEWRD1.txt", "BASEWRD2.txt", "BASEWRD3.txt"}), before);
    EXPECT_FALSE(dir.exists("tree.dvp"));
    EXPECT_FALSE(dir.exists("temp$$$.dvp"));
  }
}

TEST(Safety, AFailedMoveCopyLeavesBothListsAsTheyWere) {
  // 1500 families that stay, 20 that move: a long source, a short target.
  std::string manystay;
  // Each family is two lines; the 1500 come to 31890 bytes, over three times the 10000-byte limit.
  for (int i = 0; i < 1500; ++i) manystay += "STAY" + std::to_string(i) + " 0\r\n\tSTAYS 0\r\n";
  std::string fewmove;
  // Twenty families of 19 or 20 bytes each, 390 bytes in all, small enough for the target.
  for (int i = 0; i < 20; ++i) fewmove += "MOVE" + std::to_string(i) + " 5\r\n\tMOVES 1\r\n";
  struct Case {
    const char* name;
    std::string source;
    std::vector<std::string> args;
  };
  // A file may grow to 10000 bytes.
  const std::vector<Case> cases = {
      // Every family of the long list moves: the target outgrows the limit.
      {"the target cannot be written", manystay, {"move-copy"}},
      // The target takes the 20 families; the rewritten source cannot be written.
      {"the source cannot be rewritten",
       manystay + fewmove,
       {"move-copy", "--greater", "--limit", "0"}},
  };
  for (const Case& c : cases) {
    // Each case runs once with no basewrd4.txt, whose "(missing)" must stay missing, and once with
    // a one-line target that must not be appended to.
    for (const bool targetexists : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (targetexists ? ", appending" : ", new target"));
      TempDir dir;
      dir.write("BASEWRD1.txt", c.source);
      if (targetexists) dir.write("basewrd4.txt", "OLD 1\r\n");
      const auto before = contents(dir, {"BASEWRD1.txt", "basewrd4.txt"});
      const ChildResult r = cli(c.args, {10000, 60});
      EXPECT_EQ(r.status, 1) << r.out;
      EXPECT_NE(r.err.find("File too large"), std::string::npos) << r.err;
      EXPECT_EQ(contents(dir, {"BASEWRD1.txt", "basewrd4.txt"}), before);
    }
  }
}

TEST(Safety, ATextThatIsTheResultsFileByAnotherNameIsNotRead) {
  const std::vector<std::string> spellings = {"./r_tavix.txt", "{DIR}r_tavix.txt", "hard.txt",
                                              "soft.txt"};
  for (const std::string& spelling : spellings) {
    SCOPED_TRACE(spelling);
    TempDir dir;
    copyfixtures(dir);
    dir.write("r_tavix.txt", "results of an earlier run\r\n");
    ASSERT_EQ(::link((dir.path() + "r_tavix.txt").c_str(), (dir.path() + "hard.txt").c_str()), 0);
    ASSERT_EQ(::symlink("r_tavix.txt", (dir.path() + "soft.txt").c_str()), 0);
    std::string text = spelling;
    // rfind with position 0 tests for the prefix; "{DIR}" is swapped for the folder's absolute
    // path, giving a second spelling of the same file.
    if (text.rfind("{DIR}", 0) == 0) text = dir.path() + text.substr(5);
    const ChildResult r = cli({"profile", "-y", "-o", "r", text});
    EXPECT_EQ(r.status, 1);
    // A hard link and a symlink are separate names for the results file, yet each must be refused
    // just like the relative and absolute spellings.
    EXPECT_NE(r.out.find("ERROR " + text + " same as results file"), std::string::npos) << r.out;
    // The earlier results must survive, so the command stops before opening the results file for
    // writing.
    EXPECT_EQ(dir.read("r_tavix.txt"), "results of an earlier run\r\n");
  }
}

TEST(Safety, SymlinkedListsAreRewrittenWhereTheyPoint) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::vector<std::string> links;  // list names that are links into shared/
  };
  const std::vector<Case> cases = {
      {"update", {"profile", "-q", "-y", "--update", "-o", "r", "text1.txt"}, {"BASEWRD2.txt"}},
      {"move",
       {"move-copy", "--from", "basewrd2", "--to", "basewrd4"},
       {"BASEWRD2.txt", "basewrd4.txt"}},
      {"headwords", {"headwords", "--from", "basewrd2", "--to", "heads"}, {"heads.txt"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The same command over plain files gives the expected contents.
    std::map<std::string, std::string> expected;
    {
      // A throwaway folder runs the same command over plain files to record what each list should
      // hold afterwards.
      TempDir plain;
      copyfixtures(plain);
      plain.write("basewrd4.txt", "FOUR 1\r\n");
      plain.write("heads.txt", "HEAD\r\n");
      ASSERT_EQ(cli(c.args).status, 0);
      for (const std::string& name : c.links) expected[name] = plain.read(name);
    }
    TempDir dir;
    copyfixtures(dir);
    dir.write("basewrd4.txt", "FOUR 1\r\n");
    dir.write("heads.txt", "HEAD\r\n");
    fs::create_directory(dir.path() + "shared");
    for (const std::string& name : c.links) {
      fs::rename(dir.path() + name, dir.path() + "shared/" + name);
      // The link target is relative, so it resolves against the folder holding the link.
      ASSERT_EQ(::symlink(("shared/" + name).c_str(), (dir.path() + name).c_str()), 0);
    }
    const ChildResult r = cli(c.args);
    ASSERT_EQ(r.status, 0) << r.err;
    for (const std::string& name : c.links) {
      // The name must still be a link, not replaced by a plain file, and the new contents must
      // land in shared/.
      EXPECT_TRUE(fs::is_symlink(dir.path() + name)) << name;
      EXPECT_EQ(dir.read("shared/" + name), expected[name]) << name;
    }
  }
}

TEST(Safety, MoveCopyThenRestoreBringsTheListsBack) {
  TempDir dir;
  copystarterlists(dir);
  dir.write("basewrd4.txt", "MINE 1\n");
  const auto before = contents(dir, {"BASEWRD1.txt", "basewrd4.txt"});
  // The starter counts are all 0, so the default move-copy moves every family and both files
  // change.
  ASSERT_EQ(cli({"move-copy"}).status, 0);  // every family of list 1 (all counts 0) moves
  ASSERT_NE(contents(dir, {"BASEWRD1.txt", "basewrd4.txt"}), before);

  const ChildResult listing = cli({"restore"});
  ASSERT_EQ(listing.status, 0) << listing.err;
  // The backup's name is the first word of the listing, up to the first space.
  const std::string name = listing.out.substr(0, listing.out.find(' '));
  // The listing names the command, the folder and each file it saved, target first, one per
  // indented line.
  EXPECT_NE(listing.out.find("move-copy in " + dir.path() + "\n    " + dir.path() +
                             "basewrd4.txt\n    " + dir.path() + "BASEWRD1.txt\n"),
            std::string::npos)
      << listing.out;

  const ChildResult restored = cli({"restore", name});
  EXPECT_EQ(restored.status, 0) << restored.err;
  EXPECT_EQ(contents(dir, {"BASEWRD1.txt", "basewrd4.txt"}), before);
  // An unknown backup fails with 1, while two names are a usage error with 2.
  EXPECT_EQ(cli({"restore", "no-such-backup"}).status, 1);
  EXPECT_EQ(cli({"restore", "a", "b"}).status, 2);
}

}  // namespace
}  // namespace tavix
