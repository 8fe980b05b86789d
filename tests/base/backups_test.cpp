#include "base/backups.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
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

}  // namespace
}  // namespace tavix
