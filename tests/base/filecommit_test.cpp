/*
 * Exercises FileCommit together with finishinterrupted. FileCommit writes staged replacements and
 * removals to temporaries beside a journal and swaps them in only at commit. finishinterrupted
 * reads a journal left by a stopped command and either completes or undoes it. The tests build
 * journals by hand with recordline and inject rename and delete failures through FileFaultScope.
 * Afterwards they check that each file is wholly old or wholly new and that no temporary or
 * journal remains. removestalescratch is checked for which leftover scratch files it deletes.
 */
#include "base/filecommit.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/backups.h"
#include "base/fileerror.h"
#include "base/fileops.h"
#include "base/recordfile.h"
#include "support/fakescreen.h"
#include "support/tempdir.h"

namespace tavix {
namespace {

// Lists only the top level of the folder, so a temporary, journal or extra file left there shows
// up as an unexpected name in the compared set.
std::set<std::string> entries(const TempDir& dir) {
  std::set<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
    names.insert(e.path().filename().string());
  }
  return names;
}

class Commit : public ::testing::Test {
 protected:
  // screen is declared before log, so it is already built when log is given it; members are
  // constructed in declaration order.
  Commit() : log(screen) {}
  TempDir dir;
  FakeScreen screen;
  ProgressLog log;
};

TEST_F(Commit, StagedFilesAreReplacedTogetherOnlyAtTheCommit) {
  dir.write("a.txt", "old a");
  dir.write("real.txt", "old b");
  ASSERT_EQ(::chmod((dir.path() + "real.txt").c_str(), 0640), 0);
  // b.txt is a relative link, so staging it must write through to real.txt and keep real.txt's
  // 0640 mode.
  ASSERT_EQ(::symlink("real.txt", (dir.path() + "b.txt").c_str()), 0);
  dir.write("gone.txt", "old c");
  {
    FileCommit commit(dir.path());
    commit.stagelines("a.txt", {"first"});
    commit.stagelines("a.txt", {"new a"});  // staged again: the later version wins
    commit.stagelines("b.txt", {"new b"}, 1, "b.tmp");
    commit.stagelines("c.txt", {"new c"});  // a file that does not exist yet
    commit.stageremoval("gone.txt");
    // files() reports real.txt for the link and lists a.txt once although it was staged twice. It
    // keeps staging order, so the removal comes last.
    EXPECT_EQ(commit.files(),
              (std::vector<std::string>{dir.path() + "a.txt", dir.path() + "real.txt",
                                        dir.path() + "c.txt", dir.path() + "gone.txt"}));
    // Until commit nothing visible changes, except that the journal has appeared.
    EXPECT_EQ(dir.read("a.txt"), "old a");
    EXPECT_EQ(dir.read("real.txt"), "old b");
    EXPECT_FALSE(dir.exists("c.txt"));
    EXPECT_TRUE(dir.exists("tavix.journal"));
    commit.commit(nullptr);
  }
  EXPECT_EQ(dir.read("a.txt"), "new a\r\n");
  // Compared with a.txt, the expected text has one more CRLF, which goes with the third argument,
  // 1, passed when b.txt was staged.
  EXPECT_EQ(dir.read("real.txt"), "new b\r\n\r\n");  // through the link, which stays
  EXPECT_TRUE(std::filesystem::is_symlink(dir.path() + "b.txt"));
  struct stat st {};
  ASSERT_EQ(::stat((dir.path() + "real.txt").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  EXPECT_EQ(dir.read("c.txt"), "new c\r\n");
  // gone.txt is removed and no temporary or journal is left, while the link b.txt remains.
  EXPECT_EQ(entries(dir), (std::set<std::string>{"a.txt", "b.txt", "c.txt", "real.txt"}));
}

TEST_F(Commit, AFailureOrNoCommitLeavesEveryFileAsItWas) {
  dir.write("a.txt", "old a");
  dir.write("b.txt", "old b");
  // A folder sits at the name handed to stagelines for b's temporary; the test expects it neither
  // used nor removed.
  ASSERT_EQ(::mkdir((dir.path() + "b.tmp").c_str(), 0755), 0);
  {
    FileCommit commit(dir.path());
    commit.stagelines("a.txt", {"new a"});
    // Whatever is at the name a temporary is called after is left alone.
    commit.stagelines("b.txt", {"new b"}, 0, "b.tmp");
    // The writer callback throws mid-stage. The FileError must reach the caller, and the already
    // staged a.txt and b.txt must still be undone when commit goes out of scope.
    EXPECT_THROW(commit.stage("c.txt", [](TextWriter&) { throw FileError("read", "x", "y"); }),
                 FileError);
  }  // never committed
  EXPECT_EQ(dir.read("a.txt"), "old a");
  EXPECT_EQ(dir.read("b.txt"), "old b");
  // The uncommitted FileCommit's destruction leaves no journal or temporary; b.tmp is still the
  // test's own folder.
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
    // Journal version 1 records each temporary and its target. c.txt.new is never written, so one
    // staged temporary is already absent when the journal is replayed.
    std::string journal = recordline({"tavix journal 1"}) +
                          recordline({"stage", dir.path() + "a.txt.new", dir.path() + "a.txt"}) +
                          recordline({"stage", dir.path() + "b.txt.new", dir.path() + "b.txt"}) +
                          recordline({"stage", dir.path() + "c.txt.new", dir.path() + "c.txt"});
    // Only a commit record makes the replay rename; without it the temporaries are deleted and the
    // old files kept.
    if (c.committed) journal += recordline({"commit"});
    journal += "stage\tpartial";  // a record cut short: passed over
    dir.write("tavix.journal", journal);
    // Doing the first rename by hand removes a.txt.new, as a crash after that rename would, so the
    // replay must rename only b.
    if (c.firstrenamed) {
      std::filesystem::rename(dir.path() + "a.txt.new", dir.path() + "a.txt");
    }
    EXPECT_TRUE(finishinterrupted(log, dir.path()));
    EXPECT_EQ(dir.read("a.txt"), c.a);
    EXPECT_EQ(dir.read("b.txt"), c.b);
    EXPECT_EQ(entries(dir), (std::set<std::string>{"a.txt", "b.txt"}));
    // The counts fit one progress line per temporary still present, whether renamed or deleted:
    // two without the manual rename, one with it.
    EXPECT_EQ(screen.progress.size(), c.firstrenamed ? 1u : 2u);
    // The first call removed the journal, so a second one finds nothing and returns false.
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
  // The journal now belongs to another owner; finishinterrupted must refuse with FileError, rename
  // nothing and keep the journal.
  ASSERT_EQ(::chown((dir.path() + "tavix.journal").c_str(), 65534, 65534), 0);
  EXPECT_THROW(finishinterrupted(log, dir.path()), FileError);
  EXPECT_EQ(dir.read("a.txt"), "old a");
  EXPECT_TRUE(dir.exists("tavix.journal"));
}


// A step after the commit record that fails: tried again, then undone from
// the backup, else left for the next command; never a change half made that
// the command calls failed or done.
TEST(CommitFailure, EndsWithEveryFileNewOrEveryFileOld) {
  // kNew: commit succeeds. kOld: commit throws FileError and everything is put back. kUnfinished:
  // commit throws CommitUnfinished and the next finishinterrupted completes it.
  enum Outcome { kNew, kOld, kUnfinished };
  struct Case {
    const char* name;
    int failfrom;      // renames onto b.txt fail from this attempt on (0: never)
    int failuntil;     // ... to this one (0: for good)
    bool allfail;      // after the first failure every rename fails (the putback too)
    bool backups;
    Outcome outcome;
  };
  const Case cases[] = {
      {"b fails once, the retry works", 1, 1, false, true, kNew},
      {"b fails for good, the rest put back", 1, 0, false, true, kOld},
      {"b fails and so does the putback", 1, 0, true, true, kUnfinished},
      {"b fails, no backup to put back", 1, 0, false, false, kUnfinished},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    FakeScreen screen;
    ProgressLog log(screen);
    dir.write("a.txt", "old a");
    dir.write("b.txt", "old b");
    dir.write("gone.txt", "old gone");
    ASSERT_EQ(::chmod((dir.path() + "a.txt").c_str(), 0640), 0);
    const std::set<std::string> before = entries(dir);
    // attempts counts renames onto b.txt only; failed records that one has failed, so allfail can
    // make every later rename fail.
    int attempts = 0;
    bool failed = false;
    {
      FileCommit commit(dir.path());
      // b.txt is staged last, so a.txt, c.txt and the removal of gone.txt are already done when
      // b's rename fails.
      commit.stagelines("a.txt", {"new a"});
      commit.stagelines("c.txt", {"new c"});  // made by the change
      commit.stageremoval("gone.txt");
      commit.stagelines("b.txt", {"new b"});
      std::optional<BackupSession> backups;
      // The BackupSession is what lets a failed commit put the old files back; with none, the case
      // has to end unfinished.
      if (c.backups) backups.emplace("update", dir.path());
      // The callback returns an errno to make that operation fail with it, or 0 to let it go
      // ahead.
      const FileFaultScope fault([&](const char* op, const std::string& name) {
        if (std::string(op) != "rename") return 0;
        // This check comes before the name test, so once one rename has failed, renames of every
        // file fail, the putback's included.
        if (failed && c.allfail) return EIO;
        if (name != dir.path() + "b.txt") return 0;
        ++attempts;
        // Worked through: failfrom 1 with failuntil 1 fails attempt 1 and lets attempt 2 succeed;
        // failuntil 0 fails every attempt from failfrom on.
        if (attempts >= c.failfrom && (c.failuntil == 0 || attempts <= c.failuntil)) {
          failed = true;
          return EIO;
        }
        return 0;
      });
      switch (c.outcome) {
        case kNew:
          commit.commit(c.backups ? &*backups : nullptr);
          break;
        case kOld:
          EXPECT_THROW(commit.commit(c.backups ? &*backups : nullptr), FileError);
          break;
        case kUnfinished:
          try {
            commit.commit(c.backups ? &*backups : nullptr);
            ADD_FAILURE() << "no CommitUnfinished";
          } catch (const CommitUnfinished& e) {
            const std::string a = dir.path() + "a.txt";
            const std::string b = dir.path() + "b.txt";
            const std::string cc = dir.path() + "c.txt";
            const std::string gone = dir.path() + "gone.txt";
            // newfiles lists the files already replaced, in staging order, and oldfiles the one
            // still old; the message points the user to the next command.
            EXPECT_EQ(e.newfiles(), (std::vector<std::string>{a, cc, gone}));
            EXPECT_EQ(e.oldfiles(), (std::vector<std::string>{b}));
            EXPECT_NE(std::string(e.what()).find("next Tavix command"), std::string::npos);
          }
          break;
      }
    }
    // Putting back restores even a.txt's 0640 mode, deletes the c.txt the change made and brings
    // gone.txt back.
    if (c.outcome == kOld) {
      EXPECT_EQ(dir.read("a.txt"), "old a");
      EXPECT_EQ(dir.read("b.txt"), "old b");
      EXPECT_EQ(dir.read("gone.txt"), "old gone");
      struct stat st {};
      ASSERT_EQ(::stat((dir.path() + "a.txt").c_str(), &st), 0);
      EXPECT_EQ(st.st_mode & 0777, 0640u);
      EXPECT_EQ(entries(dir), before);  // no temporary, no journal, no c.txt
      continue;
    }
    // An unfinished commit leaves its journal and b still old; replaying it finishes b and reports
    // that in exactly one message.
    if (c.outcome == kUnfinished) {
      EXPECT_TRUE(dir.exists("tavix.journal"));
      EXPECT_EQ(dir.read("b.txt"), "old b");
      EXPECT_TRUE(finishinterrupted(log, dir.path()));
      ASSERT_EQ(screen.messages.size(), 1u);
      EXPECT_NE(screen.messages[0].find("Completed the interrupted rewrite of " + dir.path() +
                                        "b.txt"),
                std::string::npos)
          << screen.messages[0];
    }
    // Every outcome but kOld must end with all files new and nothing else in the folder.
    EXPECT_EQ(dir.read("a.txt"), "new a\r\n");
    EXPECT_EQ(dir.read("b.txt"), "new b\r\n");
    EXPECT_EQ(dir.read("c.txt"), "new c\r\n");
    EXPECT_EQ(entries(dir), (std::set<std::string>{"a.txt", "b.txt", "c.txt"}));
  }
}

// Once every file is new, what cannot be tidied is no failure: the next
// command deletes the journal and changes nothing.
TEST_F(Commit, AJournalThatCannotBeDeletedIsLeftToTheNextCommand) {
  dir.write("a.txt", "old a");
  {
    FileCommit commit(dir.path());
    commit.stagelines("a.txt", {"new a"});
    // Only deleting the journal fails; the commit must still return normally, since every file is
    // already new.
    const FileFaultScope fault([](const char* op, const std::string& name) {
      return std::string(op) == "delete" && name.find("tavix.journal") != std::string::npos ? EIO
                                                                                            : 0;
    });
    commit.commit(nullptr);
  }
  EXPECT_EQ(dir.read("a.txt"), "new a\r\n");
  // The replay finds a journal with nothing left to do: it deletes it, returns true, changes no
  // file and shows no message.
  EXPECT_TRUE(finishinterrupted(log, dir.path()));
  EXPECT_EQ(dir.read("a.txt"), "new a\r\n");
  EXPECT_TRUE(screen.messages.empty());
  EXPECT_EQ(entries(dir), (std::set<std::string>{"a.txt"}));
}

// Temporaries are fresh files under random names: a file of the user's at
// any name near them, or another command staging the same file through a
// link from another folder, is never taken for one.
TEST(CommitTemporaries, NeverShareANameWithAnythingElse) {
  TempDir shared;
  TempDir one;
  TempDir two;
  shared.write("list.txt", "old");
  one.write("basewrd1.tmp", "the user's");
  // Both folders link the same name to one list file, so both commits stage that same file.
  for (const TempDir* d : {&one, &two}) {
    ASSERT_EQ(::symlink((shared.path() + "list.txt").c_str(), (d->path() + "BASEWRD1.txt").c_str()),
              0);
  }
  FileCommit first(one.path());
  FileCommit second(two.path());
  // one already holds a file of the user's at basewrd1.tmp; the name given here is not used as it
  // stands.
  first.stagelines(one.path() + "BASEWRD1.txt", {"from one"}, 0, "basewrd1.tmp");
  second.stagelines(two.path() + "BASEWRD1.txt", {"from two"}, 0, "basewrd1.tmp");
  // Temporaries are made beside the real file, in shared, each under a name of its own.
  EXPECT_EQ(entries(shared).size(), 3u);  // the list and two temporaries of its own
  first.commit(nullptr);
  EXPECT_EQ(shared.read("list.txt"), "from one\r\n");
  // The second commit's temporary survived the first commit, so its replacement still lands.
  second.commit(nullptr);
  EXPECT_EQ(shared.read("list.txt"), "from two\r\n");
  EXPECT_EQ(entries(shared), (std::set<std::string>{"list.txt"}));
  // The user's file at the suggested name and the link itself are untouched.
  EXPECT_EQ(one.read("basewrd1.tmp"), "the user's");
  EXPECT_TRUE(std::filesystem::is_symlink(one.path() + "BASEWRD1.txt"));
}

// A journal names its temporaries with their identity: the next command
// renames or deletes only the files the command made.
TEST(CommitCutShort, OnlyTheTemporariesTheJournalRecordedAreTouched) {
  struct Case {
    const char* name;
    bool committed;
    bool rolledback;
    bool recorded;      // the made record of a.txt's temporary is there
    bool usersfile;     // a file of the user's is at the temporary's name instead
    std::string a;      // afterwards
    bool tempstays;
  };
  // From the cases: a made record whose id does not match the file leaves a.txt old and the file
  // kept. An unrecorded temporary is deleted only when it is empty. A rolledback record after the
  // commit counts as not committed.
  const Case cases[] = {
      {"committed, recorded", true, false, true, false, "new a", false},
      {"committed, a file of the user's at the name", true, false, true, true, "old a", true},
      {"not committed, recorded", false, false, true, false, "old a", false},
      {"not committed, made but not recorded (empty)", false, false, false, false, "old a", false},
      {"not committed, the user's file at the name", false, false, false, true, "old a", true},
      {"rolled back after the commit", true, true, true, false, "old a", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    FakeScreen screen;
    ProgressLog log(screen);
    dir.write("a.txt", "old a");
    const std::string temp = dir.path() + "a.txt.k2m9x0";
    dir.write("a.txt.k2m9x0", c.usersfile || c.recorded ? "new a" : "");
    struct stat st {};
    ASSERT_EQ(::stat(temp.c_str(), &st), 0);
    // The id is the temporary's device and inode numbers joined by a colon; 1:2 gives a record
    // that does not describe the file now at that name.
    const std::string id = c.usersfile ? "1:2"
                                       : std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino);
    std::string journal = recordline({"tavix journal 2"}) +
                          recordline({"stage", temp, dir.path() + "a.txt"});
    if (c.recorded) journal += recordline({"made", temp, id});
    if (c.committed) journal += recordline({"commit"});
    if (c.rolledback) journal += recordline({"rolledback"});
    dir.write("tavix.journal", journal);
    EXPECT_TRUE(finishinterrupted(log, dir.path()));
    EXPECT_EQ(dir.read("a.txt"), c.a);
    EXPECT_EQ(dir.exists("a.txt.k2m9x0"), c.tempstays);
    // Whatever the case, the journal is removed.
    EXPECT_FALSE(dir.exists("tavix.journal"));
  }
}

TEST_F(Commit, ADanglingLinkGetsItsFileAndStaysALink) {
  ASSERT_EQ(::mkdir((dir.path() + "lists").c_str(), 0755), 0);
  // The link's folder exists but four.txt does not, so the link dangles.
  ASSERT_EQ(::symlink("lists/four.txt", (dir.path() + "basewrd4.txt").c_str()), 0);
  {
    FileCommit commit(dir.path());
    commit.stagelines("basewrd4.txt", {"NEW 1"});
    commit.commit(nullptr);
  }
  EXPECT_TRUE(std::filesystem::is_symlink(dir.path() + "basewrd4.txt"));
  // The commit wrote the file at the link's target instead of putting a regular file at
  // basewrd4.txt.
  EXPECT_EQ(dir.read("lists/four.txt"), "NEW 1\r\n");
}

TEST(StaleScratch, OnlyTheRunsOwnFilesAreRemoved) {
  struct Case {
    const char* name;
    mode_t mode;  // 0: a link to a file
    bool removed;
  };
  // Only a regular file with mode 0600 at a scratch name counts as left by a run and is deleted; a
  // 0644 file or a link is kept.
  const Case cases[] = {
      {"tree.dvp", 0600, true},
      {"temp$$$.dvp", 0600, true},
      {"tree.dvp", 0644, false},  // as the user makes a file: someone else's
      {"temp$$$.dvp", 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.mode));
    TempDir dir;
    FakeScreen screen;
    ProgressLog log(screen);
    dir.write("other.txt", "x");
    if (c.mode == 0) {
      ASSERT_EQ(::symlink("other.txt", (dir.path() + c.name).c_str()), 0);
    } else {
      dir.write(c.name, "left");
      ASSERT_EQ(::chmod((dir.path() + c.name).c_str(), c.mode), 0);
    }
    removestalescratch(log, dir.path());
    // symlink_status checks a link itself rather than its target.
    EXPECT_EQ(std::filesystem::exists(std::filesystem::symlink_status(dir.path() + c.name)),
              !c.removed);
    // Each removal reports one progress line, and other.txt, a link's target, is never touched.
    EXPECT_EQ(screen.progress.size(), c.removed ? 1u : 0u);
    EXPECT_EQ(dir.read("other.txt"), "x");
  }
}

}  // namespace
}  // namespace tavix
