// Ctrl-C or SIGTERM during tavix-cli profile: the run stops at its next
// check, cleans up as after a file error, and the program then ends by the
// signal, as the shell that sent it expects.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/tempdir.h"

namespace tavix {
namespace {

namespace fs = std::filesystem;

const std::string kFixtures = std::string(TAVIX_FIXTURES) + "/run/";

// Reads from fd until text has come or the output ends; returns all read.
std::string readuntil(int fd, const std::string& text) {
  std::string got;
  char buf[512];
  while (got.find(text) == std::string::npos) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n <= 0) break;
    got.append(buf, static_cast<std::size_t>(n));
  }
  return got;
}

TEST(ProfileCli, ASignalStopsTheRunCleanlyAndEndsTheProgram) {
  for (const int sig : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(sig);
    TempDir dir;
    const std::vector<std::string> lists = {"BASEWRD1.txt", "BASEWRD2.txt", "BASEWRD3.txt"};
    for (const std::string& list : lists) fs::copy_file(kFixtures + list, dir.path() + list);
    // 64 texts with long names: the log of the run is longer than the pipe
    // it goes to can hold, so the run cannot end before the signal comes.
    std::vector<std::string> args = {"profile", "-y", "--update", "-o", "out"};
    for (int i = 0; i < 64; ++i) {
      const std::string name = std::string(200, 'a' + static_cast<char>(i % 26)) +
                               std::to_string(100 + i) + ".txt";
      dir.write(name, "the house by the river\r\n");
      args.push_back(name);
    }
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    ::fcntl(fds[1], F_SETPIPE_SZ, 4096);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      const int in = ::open("/dev/null", O_RDONLY);
      const int err = ::open("err", O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (in < 0 || err < 0) ::_exit(126);
      ::dup2(in, 0);
      ::dup2(fds[1], 1);
      ::dup2(err, 2);
      ::close(fds[0]);
      std::vector<char*> argv = {const_cast<char*>(TAVIX_CLI_BINARY)};
      for (std::string& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      ::execv(TAVIX_CLI_BINARY, argv.data());
      ::_exit(127);
    }
    ::close(fds[1]);
    // The first file is taken: the run has begun.
    const std::string begun = readuntil(fds[0], " Processing file: ");
    ASSERT_NE(begun.find(" Processing file: "), std::string::npos) << begun;
    ::kill(pid, sig);
    readuntil(fds[0], std::string(1, '\0'));  // to the end: no NUL comes
    ::close(fds[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << status;

    const std::string results = dir.read("out_tavix.txt");
    const std::string last = "ERROR Run cancelled\r\n";
    ASSERT_GE(results.size(), last.size()) << results;
    EXPECT_EQ(results.substr(results.size() - last.size()), last);
    EXPECT_EQ(results.find("Processing file: " + args.back()), std::string::npos);
    EXPECT_FALSE(dir.exists("temp$$$.dvp"));
    EXPECT_FALSE(dir.exists("tree.dvp"));
    for (const std::string& list : lists) {
      std::ifstream in(kFixtures + list, std::ios::binary);
      const std::string original((std::istreambuf_iterator<char>(in)),
                                 std::istreambuf_iterator<char>());
      EXPECT_EQ(dir.read(list), original) << list;
    }
  }
}

}  // namespace
}  // namespace tavix
