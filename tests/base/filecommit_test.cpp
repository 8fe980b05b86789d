#include "base/filecommit.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "base/fileerror.h"
#include "base/recordfile.h"
#include "support/fakescreen.h"
#include "support/tempdir.h"

namespace tavix {
namespace {

std::set<std::string> entries(const TempDir& dir) {
  std::set<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
    names.insert(e.path().filename().string());
  }
  return names;
}

class Commit : public ::testing::Test {
 protected:
  Commit() : log(screen) {}
  TempDir dir;
  FakeScreen screen;
  ProgressLog log;
};

TEST_F(Commit, StagedFilesAreReplacedTogetherOnlyAtTheCommit) {
  dir.write("a.txt", "old a");
  dir.write("real.txt", "old b");
  ASSERT_EQ(::chmod((dir.path() + "real.txt").c_str(), 0640), 0);
  ASSERT_EQ(::symlink("real.txt", (dir.path() + "b.txt").c_str()), 0);
  dir.write("gone.txt", "old c");
  {
    FileCommit commit(dir.path());
    commit.stagelines("a.txt", {"first"});
    commit.stagelines("a.txt", {"new a"});  // staged again: the later version wins
    commit.stagelines("b.txt", {"new b"}, 1, "b.tmp");
    commit.stagelines("c.txt", {"new c"});  // a file that does not exist yet
    commit.stageremoval("gone.txt");
    EXPECT_EQ(commit.files(),
              (std::vector<std::string>{dir.path() + "a.txt", dir.path() + "real.txt",
                                        dir.path() + "c.txt", dir.path() + "gone.txt"}));
    EXPECT_EQ(dir.read("a.txt"), "old a");
    EXPECT_EQ(dir.read("real.txt"), "old b");
    EXPECT_FALSE(dir.exists("c.txt"));
    EXPECT_TRUE(dir.exists("tavix.journal"));
    commit.commit(nullptr);
  }
  EXPECT_EQ(dir.read("a.txt"), "new a\r\n");
  EXPECT_EQ(dir.read("real.txt"), "new b\r\n\r\n");  // through the link, which stays
  EXPECT_TRUE(std::filesystem::is_symlink(dir.path() + "b.txt"));
  struct stat st {};
  ASSERT_EQ(::stat((dir.path() + "real.txt").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  EXPECT_EQ(dir.read("c.txt"), "new c\r\n");
  EXPECT_EQ(entries(dir), (std::set<std::string>{"a.txt", "b.txt", "c.txt", "real.txt"}));
}

TEST_F(Commit, AFailureOrNoCommitLeavesEveryFileAsItWas) {
  dir.write("a.txt", "old a");
  dir.write("b.txt", "old b");
  ASSERT_EQ(::mkdir((dir.path() + "b.tmp").c_str(), 0755), 0);
  {
    FileCommit commit(dir.path());
    commit.stagelines("a.txt", {"new a"});
    // Whatever is at the name a temporary is called after is left alone.
    commit.stagelines("b.txt", {"new b"}, 0, "b.tmp");
    EXPECT_THROW(commit.stage("c.txt", [](TextWriter&) { throw FileError("read", "x", "y"); }),
                 FileError);
  }  // never committed
  EXPECT_EQ(dir.read("a.txt"), "old a");
  EXPECT_EQ(dir.read("b.txt"), "old b");
  EXPECT_EQ(entries(dir), (std::set<std::string>{"a.txt", "b.txt", "b.tmp"}));
}

// A command cut short leaves a journal and temporaries; the next one
// finishes what was committed and undoes what was not.
TEST(CommitCutShort, TheNextCommandFinishesOrUndoesIt) {
  struct Case {
    const char* name;
    bool committed;
    bool firstrenamed;  // the crash came after the first rename
    std::string a;      // expected afterwards
    std::string b;
  };
  const Case cases[] = {
      {"staged, not committed", false, false, "old a", "old b"},
      {"committed, nothing renamed", true, false, "new a", "new b"},
      {"committed, one renamed", true, true, "new a", "new b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    FakeScreen screen;
    ProgressLog log(screen);
    dir.write("a.txt", "old a");
    dir.write("b.txt", "old b");
    dir.write("a.txt.new", "new a");
    dir.write("b.txt.new", "new b");
    std::string journal = recordline({"tavix journal 1"}) +
                          recordline({"stage", dir.path() + "a.txt.new", dir.path() + "a.txt"}) +
                          recordline({"stage", dir.path() + "b.txt.new", dir.path() + "b.txt"}) +
                          recordline({"stage", dir.path() + "c.txt.new", dir.path() + "c.txt"});
    if (c.committed) journal += recordline({"commit"});
    journal += "stage\tpartial";  // a record cut short: passed over
    dir.write("tavix.journal", journal);
    if (c.firstrenamed) {
      std::filesystem::rename(dir.path() + "a.txt.new", dir.path() + "a.txt");
    }
    EXPECT_TRUE(finishinterrupted(log, dir.path()));
    EXPECT_EQ(dir.read("a.txt"), c.a);
    EXPECT_EQ(dir.read("b.txt"), c.b);
    EXPECT_EQ(entries(dir), (std::set<std::string>{"a.txt", "b.txt"}));
    EXPECT_EQ(screen.progress.size(), c.firstrenamed ? 1u : 2u);
    EXPECT_FALSE(finishinterrupted(log, dir.path()));  // nothing left to do
  }
}

TEST_F(Commit, AJournalOfAnotherUserIsLeftAlone) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to give a file away";
  dir.write("a.txt", "old a");
  dir.write("mine.txt", "new a");
  dir.write("tavix.journal",
            recordline({"tavix journal 1"}) +
                recordline({"stage", dir.path() + "mine.txt", dir.path() + "a.txt"}) +
                recordline({"commit"}));
  ASSERT_EQ(::chown((dir.path() + "tavix.journal").c_str(), 65534, 65534), 0);
  EXPECT_THROW(finishinterrupted(log, dir.path()), FileError);
  EXPECT_EQ(dir.read("a.txt"), "old a");
  EXPECT_TRUE(dir.exists("tavix.journal"));
}

}  // namespace
}  // namespace tavix
