// Inputs that never end or never come: a FIFO or a device given as a text, a
// list, a stop list or the character classes, and settings files far larger
// than any real one. tavix-cli refuses them at once, says which file and
// why, and a SIGTERM finds it gone or ends it within a second, with the
// folder's lock released and the lists as they were.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "support/tempdir.h"

namespace tavix {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const std::string kFixtures = std::string(TAVIX_FIXTURES) + "/run/";

std::string fixture(const std::string& name) {
  std::ifstream in(kFixtures + name, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Starts tavix-cli in the current directory, its output in files out and err.
pid_t startcli(std::vector<std::string> args) {
  const pid_t pid = ::fork();
  if (pid != 0) return pid;
  const int in = ::open("/dev/null", O_RDONLY);
  const int out = ::open("out", O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const int err = ::open("err", O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (in < 0 || out < 0 || err < 0) ::_exit(126);
  ::dup2(in, 0);
  ::dup2(out, 1);
  ::dup2(err, 2);
  std::vector<char*> argv = {const_cast<char*>(TAVIX_CLI_BINARY)};
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  ::execv(TAVIX_CLI_BINARY, argv.data());
  ::_exit(127);
}

// Waits for pid until deadline; true with its status when it ended.
bool waituntil(pid_t pid, Clock::time_point deadline, int& status) {
  for (;;) {
    if (::waitpid(pid, &status, WNOHANG) == pid) return true;
    if (Clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

// Whether the folder's lock is free: another command could take it now.
bool lockfree(const std::string& folder) {
  const int fd = ::open((folder + "tavix.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
  ::close(fd);
  return free;
}

TEST(EndlessInputs, AreRefusedAtOnceAndASignalFindsNothingHeld) {
  enum Plant { kFifo, kDevZero, kHuge };
  struct Case {
    const char* name;
    const char* file;  // what is planted at this name
    Plant plant;
    std::vector<std::string> args;
    const char* says;  // in the message
  };
  const std::vector<std::string> run = {"profile", "-q", "-y", "-o", "r"};
  auto with = [&run](std::vector<std::string> more) {
    std::vector<std::string> args = run;
    args.insert(args.end(), more.begin(), more.end());
    return args;
  };
  const Case cases[] = {
      {"a FIFO as a text", "story.txt", kFifo, with({"story.txt"}), "not a regular file"},
      {"a FIFO as a list", "BASEWRD2.txt", kFifo, with({"text1.txt"}),
       "is not a file Tavix can read"},
      {"a list linked to /dev/zero", "BASEWRD2.txt", kDevZero, with({"text1.txt"}),
       "is not a file Tavix can read"},
      {"a FIFO as the stop list", "stop.txt", kFifo, with({"--stop-list", "stop.txt", "text1.txt"}),
       "is not a file Tavix can read"},
      {"/dev/zero as the stop list", "stop.txt", kDevZero,
       with({"--stop-list", "stop.txt", "text1.txt"}), "is not a file Tavix can read"},
      {"a stop list of 65 MB", "stop.txt", kHuge, with({"--stop-list", "stop.txt", "text1.txt"}),
       "more than 64 MB"},
      {"a FIFO as the classes file", "tavix.txt", kFifo, with({"text1.txt"}), "not a regular file"},
      {"a classes file of 65 MB", "tavix.txt", kHuge, with({"text1.txt"}), "more than 64 MB"},
      {"a FIFO as the Move/Copy source",
       "basewrd5.txt",
       kFifo,
       {"move-copy", "--from", "basewrd5"},
       "not a regular file"},
      {"a FIFO as the headword source",
       "basewrd5.txt",
       kFifo,
       {"headwords", "--from", "basewrd5"},
       "not a regular file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    for (const char* name : {"BASEWRD1.txt", "BASEWRD2.txt", "BASEWRD3.txt", "text1.txt"}) {
      fs::copy_file(kFixtures + name, dir.path() + name);
    }
    const std::string planted = dir.path() + c.file;
    fs::remove(planted);
    switch (c.plant) {
      case kFifo:
        ASSERT_EQ(::mkfifo(planted.c_str(), 0600), 0);
        break;
      case kDevZero:
        ASSERT_EQ(::symlink("/dev/zero", planted.c_str()), 0);
        break;
      case kHuge:
        dir.write(c.file, "A 2\n");
        ASSERT_EQ(::truncate(planted.c_str(), off_t{65} << 20), 0);  // sparse
        break;
    }

    const pid_t pid = startcli(c.args);
    ASSERT_GT(pid, 0);
    int status = 0;
    bool ended = waituntil(pid, Clock::now() + std::chrono::seconds(2), status);
    if (!ended) {
      ::kill(pid, SIGTERM);
      ended = waituntil(pid, Clock::now() + std::chrono::seconds(1), status);
    }
    if (!ended) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
    }
    EXPECT_TRUE(ended) << "still running a second after SIGTERM";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
    const std::string err = dir.read("err");
    EXPECT_NE(err.find(c.file), std::string::npos) << err;
    EXPECT_NE(err.find(c.says), std::string::npos) << err;
    EXPECT_TRUE(lockfree(dir.path()));
    for (const char* name : {"BASEWRD1.txt", "BASEWRD3.txt"}) {
      EXPECT_EQ(dir.read(name), fixture(name)) << name;
    }
    EXPECT_FALSE(dir.exists("tree.dvp"));
    EXPECT_FALSE(dir.exists("temp$$$.dvp"));
    EXPECT_FALSE(dir.exists("tavix.journal"));
  }
}

}  // namespace
}  // namespace tavix
