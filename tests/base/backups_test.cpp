#include "base/backups.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <vector>
#include <string>

#include "base/filecommit.h"
#include "base/fileerror.h"
#include "support/fakescreen.h"
#include "support/tempdir.h"

namespace tavix {
namespace {

TEST(Backups, TheStateHomeFollowsXdgThenHome) {
  TempDir dir;
  const struct {
    const char* xdg;  // nullptr: unset
    const char* home;
    std::string expected;
  } cases[] = {
      {"/state", "/home/u", "/state/"},
      {"/state/", "/home/u", "/state/"},
      {"relative", "/home/u", "/home/u/.local/state/"},  // only an absolute name counts
      {"", "/home/u/", "/home/u/.local/state/"},
      {nullptr, "/home/u", "/home/u/.local/state/"},
  };
  const std::string oldhome = std::getenv("HOME") ? std::getenv("HOME") : "";
  for (const auto& c : cases) {
    if (c.xdg) {
      ::setenv("XDG_STATE_HOME", c.xdg, 1);
    } else {
      ::unsetenv("XDG_STATE_HOME");
    }
    ::setenv("HOME", c.home, 1);
    EXPECT_EQ(statehome(), c.expected) << (c.xdg ? c.xdg : "unset");
  }
  ::setenv("HOME", oldhome.c_str(), 1);
  ::setenv("XDG_STATE_HOME", dir.statehome().c_str(), 1);
}

TEST(Backups, ACommitKeepsWhatItReplacesAndARestorePutsItBack) {
  TempDir dir;
  FakeScreen screen;
  ProgressLog log(screen);
  const std::string list = "ABLE 1\nno line end";
  dir.write("list.txt", list);
  {
    FileCommit commit(dir.path());
    commit.stagelines("list.txt", {"ABLE 2"});
    commit.stagelines("new.txt", {"NEW 1"});
    BackupSession backup("move-copy", dir.path());
    commit.commit(&backup);
    EXPECT_EQ(backup.folder().rfind(dir.statehome() + "tavix/backups/", 0), 0u);
  }
  const std::vector<Backup> backups = listbackups();
  ASSERT_EQ(backups.size(), 1u);
  const Backup& b = backups[0];
  EXPECT_EQ(b.command, "move-copy");
  EXPECT_EQ(b.workfolder, dir.path());
  ASSERT_EQ(b.files.size(), 2u);
  EXPECT_EQ(b.files[0].original, dir.path() + "list.txt");
  EXPECT_EQ(b.files[1].original, dir.path() + "new.txt");
  EXPECT_TRUE(b.files[1].copy.empty());  // it did not exist

  restorebackup(log, b);
  EXPECT_EQ(dir.read("list.txt"), list);  // byte for byte
  EXPECT_FALSE(dir.exists("new.txt"));
  EXPECT_EQ(
      screen.progress,
      (std::vector<std::string>{
          " Restored " + dir.path() + "list.txt from the backup of " + b.name,
          " Deleted " + dir.path() + "new.txt, which the backup of " + b.name + " did not have"}));
  // The restore kept what it replaced: it can be undone.
  const std::vector<Backup> after = listbackups();
  ASSERT_EQ(after.size(), 2u);
  EXPECT_EQ(after[0].command, "restore");
  restorebackup(log, after[0]);
  EXPECT_EQ(dir.read("list.txt"), "ABLE 2\r\n");
  EXPECT_EQ(dir.read("new.txt"), "NEW 1\r\n");
}

TEST(Backups, OnlyTheNewestAreKept) {
  TempDir dir;
  dir.write("list.txt", "x");
  for (int i = 0; i < kKeptBackups + 3; ++i) {
    BackupSession backup("update", dir.path());
    backup.keep(dir.path() + "list.txt");
  }
  const std::vector<Backup> backups = listbackups();
  EXPECT_EQ(backups.size(), static_cast<std::size_t>(kKeptBackups));
  int folders = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir.statehome() + "tavix/backups/")) {
    static_cast<void>(e);
    ++folders;
  }
  EXPECT_EQ(folders, kKeptBackups);
}


// Backup names are UTC, "...Z"; the local-time names of earlier versions
// are read as local time, so the order stays the order of making across a
// change of time zone.
TEST(Backups, NamesAreReadAsTheTimeTheyWereMade) {
  struct Case {
    const char* name;
    bool valid;
    int64_t made;  // for a UTC name
    int n;
  };
  const Case cases[] = {
      {"2026-12-12_18-50-03Z", true, 1797101403, 1},
      {"2026-12-12_18-50-03Z_2", true, 1797101403, 2},
      {"2026-12-12_18-50-03Z_1", false, 0, 0},  // numbers start at 2
      {"2026-12-12_18-50-03Z_", false, 0, 0},
      {"2026-12-12_18-50-0x", false, 0, 0},
      {".incomplete-abc123", false, 0, 0},
      {"2026-12-12_18-50-03Zx", false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int64_t made = 0;
    int n = 0;
    ASSERT_EQ(parsebackupname(c.name, made, n), c.valid);
    if (!c.valid) continue;
    EXPECT_EQ(made, c.made);
    EXPECT_EQ(n, c.n);
  }
  // A local name is the local time it says, in the zone of the reader.
  const char* oldtz = std::getenv("TZ");
  const std::string keep = oldtz ? oldtz : "";
  ::setenv("TZ", "UTC+5", 1);
  ::tzset();
  int64_t local = 0;
  int n = 0;
  EXPECT_TRUE(parsebackupname("2026-12-12_13-50-03", local, n));
  EXPECT_EQ(local, 1797101403);
  if (oldtz) {
    ::setenv("TZ", keep.c_str(), 1);
  } else {
    ::unsetenv("TZ");
  }
  ::tzset();
}

// A backup appears whole or not at all; pruning deletes what a killed
// command left and keeps the total within bounds, never the newest.
TEST(Backups, PruningDeletesLeftoversAndOldOnesOverTheBounds) {
  TempDir dir;
  const std::string all = dir.statehome() + "tavix/backups/";
  std::filesystem::create_directories(all);
  const auto oldtime = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
  // A backup cut short by a kill, one of an earlier version without its
  // manifest, and a big old one.
  std::filesystem::create_directories(all + ".incomplete-dead01");
  std::ofstream(all + ".incomplete-dead01/manifest") << "tavix backup 1\tupdate\t/x\n";
  std::filesystem::create_directories(all + "2020-01-01_00-00-00");
  std::filesystem::last_write_time(all + "2020-01-01_00-00-00", oldtime);
  dir.write("list.txt", std::string(static_cast<std::size_t>(kKeptBackupBytes / 2 + 1), 'x'));
  std::string firstname;
  {
    BackupSession backup("update", dir.path());
    backup.keep(dir.path() + "list.txt");
    EXPECT_NE(backup.folder().find("/.incomplete-"), std::string::npos);
    EXPECT_TRUE(listbackups().empty());  // not listed until complete
    backup.finish();
    firstname = listbackups().at(0).name;
    EXPECT_EQ(firstname.back(), 'Z');
  }
  std::set<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(all)) {
    names.insert(e.path().filename().string());
  }
  EXPECT_EQ(names, (std::set<std::string>{firstname}));
  // Two halves of the size bound do not fit together: the older goes.
  for (int i = 0; i < 2; ++i) {
    BackupSession backup("update", dir.path());
    backup.keep(dir.path() + "list.txt");
  }
  const std::vector<Backup> left = listbackups();
  ASSERT_EQ(left.size(), 1u);
  EXPECT_NE(left[0].name, firstname);
}

TEST(Backups, AnUnreadableBackupsFolderIsAnError) {
  TempDir dir;
  std::filesystem::create_directories(dir.statehome() + "tavix");
  std::ofstream(dir.statehome() + "tavix/backups") << "not a folder";
  EXPECT_THROW((void)listbackups(), FileError);
}

}  // namespace
}  // namespace tavix
