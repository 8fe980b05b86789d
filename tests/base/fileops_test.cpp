/*
 * Tests the low-level file helpers: existence and same-file checks through links, reading a file's
 * first or last bytes, and the contents of FileError. It also checks the opening rules for
 * scratch, output and input files, which refuse links, FIFOs, folders and devices without
 * following or waiting on them. Each test uses its own TempDir.
 */
#include "base/fileops.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "base/fileerror.h"
#include "base/textfile.h"
#include "support/tempdir.h"

namespace tavix {
namespace {

TEST(FileOps, ExistenceAndSameFileThroughLinks) {
  TempDir dir;
  dir.write("a.txt", "x");
  dir.write("b.txt", "x");
  ASSERT_EQ(::symlink("a.txt", (dir.path() + "soft.txt").c_str()), 0);
  ASSERT_EQ(::link((dir.path() + "a.txt").c_str(), (dir.path() + "hard.txt").c_str()), 0);
  ASSERT_EQ(::mkdir((dir.path() + "folder").c_str(), 0755), 0);
  // A link counts as existing through its target; a folder, an absent name and the empty name do
  // not.
  EXPECT_TRUE(fileexists("a.txt"));
  EXPECT_TRUE(fileexists("soft.txt"));
  EXPECT_FALSE(fileexists("folder"));
  EXPECT_FALSE(fileexists("none.txt"));
  EXPECT_FALSE(fileexists(""));
  const struct {
    const char* a;
    const char* b;
    bool same;
  } cases[] = {
      {"a.txt", "a.txt", true},       {"a.txt", "./a.txt", true}, {"a.txt", "soft.txt", true},
      {"a.txt", "hard.txt", true},    {"a.txt", "b.txt", false},  {"a.txt", "none.txt", false},
      {"none.txt", "none.txt", true},  // one spelling: one file, made or not
  };
  for (const auto& c : cases) EXPECT_EQ(samefile(c.a, c.b), c.same) << c.a << " " << c.b;
  // realfile resolves a link to its target's full name and returns an absent name unchanged.
  EXPECT_EQ(realfile("soft.txt"), realfile(dir.path() + "a.txt"));
  EXPECT_EQ(realfile("none.txt"), "none.txt");
}

TEST(FileOps, FirstAndLastBytes) {
  TempDir dir;
  dir.write("f", "abcdef");
  dir.write("empty", "");
  EXPECT_EQ(firstbytes("f", 2), "ab");
  EXPECT_EQ(lastbytes("f", 2), "ef");
  // A count past the end gives the whole file, not an error.
  EXPECT_EQ(firstbytes("f", 10), "abcdef");
  EXPECT_EQ(lastbytes("f", 10), "abcdef");
  EXPECT_EQ(lastbytes("empty", 1), "");
  EXPECT_THROW((void)firstbytes("none", 2), FileError);
}

TEST(FileOps, FailuresNameTheOperationAndTheFile) {
  TempDir dir;
  removefile("none.txt");  // nothing to delete is no failure
  try {
    renamefile("none.txt", "other.txt");
    FAIL() << "no error";
  } catch (const FileError& e) {
    EXPECT_EQ(e.op(), "rename");
    EXPECT_EQ(e.name(), "none.txt");
    // what() is built from the operation, the name and reason().
    EXPECT_EQ(std::string(e.what()), "Cannot rename file none.txt: " + e.reason());
  }
  ASSERT_EQ(::mkdir((dir.path() + "folder").c_str(), 0755), 0);
  removeunlessfolder("folder");  // a folder is left alone
  EXPECT_TRUE(dir.exists("folder"));
  ASSERT_EQ(::symlink("folder", (dir.path() + "link").c_str()), 0);
  removeunlessfolder("link");  // a link is removed, not what it names
  EXPECT_FALSE(dir.exists("link"));
  EXPECT_TRUE(dir.exists("folder"));
}

TEST(FileOps, LinkNewNeverReplacesAndMakeFolderKeepsWhatIsThere) {
  TempDir dir;
  dir.write("from", "new");
  // linknew gives from a second name, and returns false without replacing anything when that name
  // is taken.
  EXPECT_TRUE(linknew(dir.path() + "from", dir.path() + "to"));
  EXPECT_EQ(dir.read("to"), "new");
  dir.write("mine", "mine");
  EXPECT_FALSE(linknew(dir.path() + "from", dir.path() + "mine"));
  EXPECT_EQ(dir.read("mine"), "mine");

  makefolder(dir.path() + "folder", 0700);
  dir.write("folder/kept", "kept");
  // Making an existing folder again keeps its contents; a file at the name or an absent parent
  // throws.
  makefolder(dir.path() + "folder", 0700);
  EXPECT_EQ(dir.read("folder/kept"), "kept");
  EXPECT_THROW(makefolder(dir.path() + "mine", 0700), FileError);
  EXPECT_THROW(makefolder(dir.path() + "none/folder", 0700), FileError);
}

// What the opening of the program's own files does with whatever is at their
// names: a file of a killed run is taken over, a results file emptied, and
// nothing else is followed, waited on, emptied or removed.
TEST(FileOps, ScratchAndOutputFilesRefuseWhatIsNotTheirs) {
  // kLeft: a scratch file as a killed run leaves it (mode 0600); kRegular:
  // a file of the user's (0644).
  enum Found { kNothing, kRegular, kLink, kFifo, kFolder, kLeft };
  struct Case {
    Found found;
    bool scratch;  // createscratch, else openoutput
    bool opens;
  };
  // Scratch files accept nothing or a 0600 leftover, and output files accept nothing or any
  // regular file. Both refuse links, FIFOs and folders.
  const Case cases[] = {
      {kNothing, true, true},  {kLeft, true, true},     {kRegular, true, false},
      {kLink, true, false},    {kFifo, true, false},    {kFolder, true, false},
      {kNothing, false, true}, {kRegular, false, true}, {kLink, false, false},
      {kFifo, false, false},   {kFolder, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.found) + (c.scratch ? " scratch" : " output"));
    TempDir dir;
    dir.write("victim.txt", "not yours");
    const std::string name = dir.path() + "f.dvp";
    if (c.found == kRegular || c.found == kLeft) dir.write("f.dvp", "left over");
    if (c.found == kLeft) ASSERT_EQ(::chmod(name.c_str(), 0600), 0);
    if (c.found == kLink) {
      ASSERT_EQ(::symlink("victim.txt", name.c_str()), 0);
    }
    if (c.found == kFifo) {
      ASSERT_EQ(::mkfifo(name.c_str(), 0600), 0);
    }
    if (c.found == kFolder) {
      ASSERT_EQ(::mkdir(name.c_str(), 0755), 0);
    }
    // lstat describes a link itself, so the inode comparison shows the thing at the name was
    // neither replaced nor removed.
    struct stat before {};
    const bool existed = ::lstat(name.c_str(), &before) == 0;
    if (!c.opens) {
      EXPECT_THROW((void)(c.scratch ? createscratch(name) : openoutput(name)), FileError);
      struct stat after {};
      ASSERT_EQ(::lstat(name.c_str(), &after) == 0, existed);
      EXPECT_EQ(after.st_ino, before.st_ino);  // left where it was
    } else {
      TextWriter out;
      out.attach(c.scratch ? createscratch(name) : openoutput(name), name);
      out.write("new");
      out.close();
      // Reading back only new shows that a leftover is emptied, not appended to.
      EXPECT_EQ(dir.read("f.dvp"), "new");
    }
    EXPECT_EQ(dir.read("victim.txt"), "not yours");
  }
}

TEST(FileOps, InputsAreRegularFilesOrRefusedAtOnce) {
  enum Found { kRegular, kLinkToRegular, kFifo, kFifoWithWriter, kDevZero, kFolder };
  struct Case {
    Found found;
    bool opens;
  };
  const Case cases[] = {{kRegular, true},         {kLinkToRegular, true}, {kFifo, false},
                        {kFifoWithWriter, false}, {kDevZero, false},      {kFolder, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.found);
    TempDir dir;
    dir.write("list.txt", "ABLE 1\n");
    const std::string name = dir.path() + "in.txt";
    int writer = -1;
    switch (c.found) {
      case kRegular:
        dir.write("in.txt", "ABLE 1\n");
        break;
      case kLinkToRegular:
        ASSERT_EQ(::symlink("list.txt", name.c_str()), 0);
        break;
      case kFifo:
      case kFifoWithWriter:
        ASSERT_EQ(::mkfifo(name.c_str(), 0600), 0);
        if (c.found == kFifoWithWriter) {
          // Opening a FIFO write-only without blocking fails while it has no reader, so a reader
          // is opened first and closed once the writer holds the FIFO.
          const int reader = ::open(name.c_str(), O_RDONLY | O_NONBLOCK);
          writer = ::open(name.c_str(), O_WRONLY | O_NONBLOCK);
          ::close(reader);
        }
        break;
      case kDevZero:
        ASSERT_EQ(::symlink("/dev/zero", name.c_str()), 0);
        break;
      case kFolder:
        ASSERT_EQ(::mkdir(name.c_str(), 0755), 0);
        break;
    }
    if (c.opens) {
      const int fd = openinput(name);
      EXPECT_EQ(fcntl(fd, F_GETFL) & O_NONBLOCK, 0);  // reads wait for data as usual
      ::close(fd);
    } else {
      try {
        (void)openinput(name);
        ADD_FAILURE() << "opened";
      } catch (const FileError& e) {
        // Every refused kind, including a FIFO that has a writer, fails with the same reason.
        EXPECT_NE(e.reason().find("not a regular file"), std::string::npos) << e.what();
      }
    }
    if (writer >= 0) ::close(writer);
  }
}

}  // namespace
}  // namespace tavix
