/*
 * Checks where the program keeps its lists. userworkfolder builds the per-user folder from
 * XDG_DATA_HOME or HOME, and findworkfolder takes a given, current, remembered or per-user folder
 * in that order. The per-user folder is filled with the starter lists when list 1 is missing, and
 * the tests check what is reported when folders or lists are missing or unreadable.
 */
#include "base/workfolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <set>
#include <string>

#include "support/tempdir.h"

namespace tavix {
namespace {

namespace fs = std::filesystem;

// An absolute XDG_DATA_HOME gets "tavix/" and one slash. An empty or relative one falls back to
// HOME's ".local/share/tavix/", and without an absolute HOME the result is empty.
TEST(UserWorkFolder, FollowsXdgDataHomeElseHome) {
  const struct {
    const char* xdgdatahome;
    const char* home;
    const char* expected;
  } cases[] = {
      {"/x/data", "/h", "/x/data/tavix/"},
      {"/x/data/", "/h", "/x/data/tavix/"},
      {"", "/h", "/h/.local/share/tavix/"},
      {"relative/data", "/h/", "/h/.local/share/tavix/"},
      {nullptr, "/h", "/h/.local/share/tavix/"},
      {nullptr, "relative", ""},
      {nullptr, nullptr, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(userworkfolder(c.xdgdatahome, c.home), c.expected)
        << (c.xdgdatahome ? c.xdgdatahome : "null") << " " << (c.home ? c.home : "null");
  }
}

// A current directory, a home, and an installed data folder with the three
// starter lists.
class WorkFolderTest : public ::testing::Test {
 protected:
  // Builds home, share/tavix holding the starter lists as CRLF text, and current. request.user is
  // only a path under home that findworkfolder has yet to make.
  WorkFolderTest() {
    fs::create_directories(dir.path() + "home");
    fs::create_directories(dir.path() + "share/tavix");
    fs::create_directories(dir.path() + "current");
    for (const char* list : kStarterLists) {
      dir.write(std::string("share/tavix/") + list, crlf({"STARTER", list}));
    }
    request.current = dir.path() + "current/";
    request.user = userworkfolder(nullptr, (dir.path() + "home").c_str());
    request.starters = dir.path() + "share/tavix/";
  }

  // The names in folder.
  std::set<std::string> names(const std::string& folder) const {
    std::set<std::string> found;
    // Collects bare file names, not full paths.
    for (const auto& e : fs::directory_iterator(folder)) found.insert(e.path().filename());
    return found;
  }

  TempDir dir;
  WorkFolderRequest request;
};

// A given folder wins even when the others are usable, and a missing one or a file yields no
// folder rather than a later choice. The current folder counts only when list 1 is in it, and a
// remembered folder that is gone falls through to the per-user one.
TEST_F(WorkFolderTest, TakesTheFirstUsableFolderInOrder) {
  fs::create_directories(dir.path() + "given");
  fs::create_directories(dir.path() + "remembered");
  dir.write("afile", "");
  const std::string given = dir.path() + "given";
  const std::string remembered = dir.path() + "remembered";
  const std::string gone = dir.path() + "gone";
  const struct {
    const char* what;
    std::string given;
    bool listsincurrent;
    std::string remembered;
    WorkFolderSource source;
    std::string folder;
    const char* problem;  // a part of the problem, or "" for none
  } cases[] = {
      {"given wins", given, true, remembered, WorkFolderSource::kGiven, given + "/", ""},
      {"given missing", gone, true, "", WorkFolderSource::kGiven, "", "No such file"},
      {"given a file", dir.path() + "afile", false, "", WorkFolderSource::kGiven, "",
       "Not a directory"},
      {"current with lists", "", true, remembered, WorkFolderSource::kCurrent, request.current, ""},
      {"remembered", "", false, remembered, WorkFolderSource::kRemembered, remembered + "/", ""},
      {"remembered gone", "", false, gone, WorkFolderSource::kUser, request.user,
       "is not there any more"},
      {"per-user folder", "", false, "", WorkFolderSource::kUser, request.user, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case first removes list 1 from the current folder, then writes it only when the case
    // wants lists there.
    fs::remove(request.current + "basewrd1.TXT");
    // The lower-case "basewrd1.TXT" still counts as list 1.
    if (c.listsincurrent) dir.write("current/basewrd1.TXT", "");
    WorkFolderRequest r = request;
    r.given = c.given;
    r.remembered = c.remembered;
    const WorkFolder w = findworkfolder(r);
    EXPECT_EQ(w.source, c.source);
    EXPECT_EQ(w.folder, c.folder);
    // find("") matches at 0, so this alone passes every case with no problem; the next check makes
    // the problem empty exactly when none is expected.
    EXPECT_NE(w.problem.find(c.problem), std::string::npos) << w.problem;
    EXPECT_EQ(w.problem.empty(), std::string(c.problem).empty()) << w.problem;
    // Only a remembered folder that has gone should be dropped.
    EXPECT_EQ(w.forgetremembered, c.remembered == gone);
  }
}

TEST_F(WorkFolderTest, FirstStartFillsTheUserFolderAndLaterStartsKeepTheUsersLists) {
  // The first start finds no folder with lists, so the per-user folder is made and all three
  // starter lists are copied into it.
  WorkFolder w = findworkfolder(request);
  ASSERT_EQ(w.source, WorkFolderSource::kUser);
  EXPECT_EQ(w.folder, dir.path() + "home/.local/share/tavix/");
  EXPECT_EQ(w.problem, "");
  EXPECT_EQ(w.copied.size(), 3u);
  for (const char* list : kStarterLists) {
    EXPECT_EQ(dir.read(std::string("home/.local/share/tavix/") + list),
              crlf({"STARTER", list}));
  }
  EXPECT_EQ(names(w.folder), std::set<std::string>(std::begin(kStarterLists),
                                                    std::end(kStarterLists)));
  struct stat st {};
  ASSERT_EQ(::stat(w.folder.c_str(), &st), 0);
  // The new folder is made readable by its owner only.
  EXPECT_EQ(st.st_mode & 0777, 0700u);

  // The user rewrote list 1 under a lower-case name and deleted list 3.
  fs::rename(w.folder + "BASEWRD1.txt", w.folder + "basewrd1.txt");
  dir.write("home/.local/share/tavix/basewrd1.txt", "EDITED\r\n");
  fs::remove(w.folder + "BASEWRD3.txt");
  // List 1 present under another case counts, so nothing is copied, and the deleted list 3 is not
  // restored.
  w = findworkfolder(request);
  EXPECT_EQ(w.source, WorkFolderSource::kUser);
  EXPECT_TRUE(w.copied.empty());
  EXPECT_EQ(names(w.folder), (std::set<std::string>{"basewrd1.txt", "BASEWRD2.txt"}));
  EXPECT_EQ(dir.read("home/.local/share/tavix/basewrd1.txt"), "EDITED\r\n");

  // Without list 1 the folder is filled again, around the lists that are there.
  fs::remove(w.folder + "basewrd1.txt");
  dir.write("home/.local/share/tavix/basewrd2.TXT", "MINE\r\n");
  fs::remove(w.folder + "BASEWRD2.txt");
  // With list 1 gone the folder is filled again, but list 2 is skipped because "basewrd2.TXT"
  // matches it regardless of case. copied holds full paths in the starter order.
  w = findworkfolder(request);
  EXPECT_EQ(w.copied, (std::vector<std::string>{w.folder + "BASEWRD1.txt", w.folder + "BASEWRD3.txt"}));
  EXPECT_EQ(dir.read("home/.local/share/tavix/basewrd2.TXT"), "MINE\r\n");
  EXPECT_FALSE(dir.exists("home/.local/share/tavix/BASEWRD2.txt"));
}

TEST_F(WorkFolderTest, TroublesAreToldAndNothingHalfMadeIsLeft) {
  // No home: the current directory.
  WorkFolderRequest r = request;
  r.user.clear();
  // Without a per-user path, the current folder is the fallback and the problem says there is no
  // home.
  WorkFolder w = findworkfolder(r);
  EXPECT_EQ(w.source, WorkFolderSource::kFallback);
  EXPECT_EQ(w.folder, request.current);
  EXPECT_NE(w.problem.find("no home folder"), std::string::npos) << w.problem;

  // A file where a folder must be made: the current directory.
  dir.write("home/.local", "");
  w = findworkfolder(request);
  EXPECT_EQ(w.source, WorkFolderSource::kFallback);
  EXPECT_EQ(w.folder, request.current);
  EXPECT_NE(w.problem.find("Cannot make the work folder " + request.user), std::string::npos)
      << w.problem;
  fs::remove(dir.path() + "home/.local");

  // A starter list that cannot be read: the lists before it are copied
  // whole, no scratch copy is left, and the user is told.
  fs::remove(request.starters + "BASEWRD2.txt");
  // A directory in place of starter list 2 cannot be read. List 1 is copied, list 3 is not, no
  // part of list 2 is left behind, and the problem names it.
  fs::create_directory(request.starters + "BASEWRD2.txt");
  w = findworkfolder(request);
  EXPECT_EQ(w.source, WorkFolderSource::kUser);
  EXPECT_EQ(w.copied, std::vector<std::string>{request.user + "BASEWRD1.txt"});
  EXPECT_EQ(names(request.user), std::set<std::string>{"BASEWRD1.txt"});
  EXPECT_NE(w.problem.find("BASEWRD2.txt"), std::string::npos) << w.problem;

  // No starter lists at all: the folder is made, and the user told to fill it.
  fs::remove_all(dir.path() + "home/.local");
  r = request;
  r.starters = dir.path() + "nowhere/";
  w = findworkfolder(r);
  EXPECT_EQ(w.source, WorkFolderSource::kUser);
  EXPECT_TRUE(w.copied.empty());
  EXPECT_TRUE(names(request.user).empty());
  EXPECT_NE(w.problem.find("put base lists (BASEWRD1.txt ...) there"), std::string::npos)
      << w.problem;
}

}  // namespace
}  // namespace tavix
