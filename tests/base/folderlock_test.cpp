/*
 * Tests FolderLock, which holds the folder's tavix.lock file while taken and deletes it on release
 * or destruction. A second taker reports once through the screen. It then either throws
 * kFolderBusy or, when the screen says to wait, blocks until the holder releases.
 */
#include "base/folderlock.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "base/fileerror.h"
#include "support/fakescreen.h"
#include "support/tempdir.h"

namespace tavix {
namespace {

TEST(FolderLock, HeldWhileTakenAndGoneWhenReleased) {
  TempDir dir;
  FakeScreen screen;
  {
    FolderLock lock;
    lock.take(dir.path(), screen);
    EXPECT_TRUE(lock.held());
    EXPECT_TRUE(dir.exists("tavix.lock"));
  }
  EXPECT_FALSE(dir.exists("tavix.lock"));
  // An empty lock file with no holder is not busy, so take succeeds without reporting a wait.
  dir.write("tavix.lock", "");  // left by a command that was killed: taken over
  FolderLock again;
  again.take(dir.path(), screen);
  EXPECT_TRUE(again.held());
  EXPECT_EQ(screen.waited, 0);
}

TEST(FolderLock, ASecondHolderStopsOrWaits) {
  TempDir dir;
  FakeScreen first;
  FolderLock held;
  held.take(dir.path(), first);

  FakeScreen stops;
  FolderLock second;
  try {
    second.take(dir.path(), stops);
    FAIL() << "taken twice";
  } catch (const FileError& e) {
    EXPECT_EQ(e.op(), "lock");
    EXPECT_EQ(e.name(), dir.path() + "tavix.lock");
    EXPECT_EQ(e.reason(), kFolderBusy);
  }
  EXPECT_EQ(stops.waited, 1);
  EXPECT_FALSE(second.held());

  FakeScreen waits;
  waits.waitforbusy = true;
  std::atomic<bool> got{false};
  std::thread other([&] {
    FolderLock third;
    third.take(dir.path(), waits);
    got = true;
  });
  while (waits.waited == 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_FALSE(got);
  held.release();  // deletes the file the waiter locked: it must lock the new one
  other.join();
  EXPECT_TRUE(got);
  EXPECT_EQ(waits.waited, 1);
  EXPECT_NE(waits.waittext.find("waiting"), std::string::npos);
}

TEST(FolderLock, ALinkInItsPlaceIsNotFollowed) {
  TempDir dir;
  dir.write("victim.txt", "not yours");
  ASSERT_EQ(::symlink("victim.txt", (dir.path() + "tavix.lock").c_str()), 0);
  FakeScreen screen;
  FolderLock lock;
  // A link at the lock's name is refused, and it is left in place.
  EXPECT_THROW(lock.take(dir.path(), screen), FileError);
  EXPECT_EQ(dir.read("victim.txt"), "not yours");
  EXPECT_TRUE(dir.exists("tavix.lock"));
}

}  // namespace
}  // namespace tavix
