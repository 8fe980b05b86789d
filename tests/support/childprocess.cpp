/*
 * Runs a program in a forked child with standard input from /dev/null and standard output and
 * error written to files in a fresh temporary folder. The child may run under a limit on file
 * size. finish checks every few milliseconds for the child's end until the timeout, kills the
 * child at the deadline, and then reads back both files. The destructor kills and reaps a child
 * that is still running and removes the folder. runchild does the constructor and finish in one
 * call.
 */
#include "support/childprocess.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace tavix {
namespace {

std::string slurp(const std::string& name) {
  // A file that cannot be opened yields an empty string.
  std::ifstream f(name, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

}  // namespace

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& args,
                           const ChildOptions& options)
    : options_(options) {
  capture_ = (std::filesystem::temp_directory_path() / "tavix-child-XXXXXX").string();
  // mkdtemp fills in the XXXXXX in place, so capture_ then names the real folder. On failure
  // capture_ is cleared and pid_ stays -1, so finish returns the default result with status -1.
  if (!::mkdtemp(capture_.data())) {
    capture_.clear();
    return;
  }
  const std::string outname = capture_ + "/out";
  const std::string errname = capture_ + "/err";
  pid_ = ::fork();
  // The parent returns here with the child's pid, or -1 if fork failed. Only the child runs the
  // lines below.
  if (pid_ != 0) return;
  const int in = ::open("/dev/null", O_RDONLY);
  const int out = ::open(outname.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const int err = ::open(errname.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // Exit code 126 reports that the redirection failed. _exit leaves the parent's atexit handlers
  // and copied stdio buffers alone.
  if (in < 0 || out < 0 || err < 0) ::_exit(126);
  ::dup2(in, 0);
  ::dup2(out, 1);
  ::dup2(err, 2);
  if (options.filesizelimit >= 0) {
    // The captured output is open already, so only the program's own files
    // meet the limit; a write beyond it fails (EFBIG) instead of killing.
    std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit {};
    limit.rlim_cur = limit.rlim_max = static_cast<rlim_t>(options.filesizelimit);
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  std::vector<char*> argv;
  // argv[0] is the program path itself, and the list ends with nullptr as execv requires.
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  ::execv(program.c_str(), argv.data());
  ::_exit(127);
}

ChildProcess::~ChildProcess() {
  // Killing and then reaping leaves no zombie behind, even when finish was never called.
  if (pid_ > 0) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  if (!capture_.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(capture_, ec);
  }
}

std::string ChildProcess::errsofar() const { return slurp(capture_ + "/err"); }

ChildResult ChildProcess::finish() {
  ChildResult r;
  if (pid_ <= 0) return r;
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::seconds(options_.timeoutseconds);
  int wstatus = 0;
  for (;;) {
    // WNOHANG returns at once, so the loop checks both the child and the deadline about every 5
    // ms.
    const pid_t done = ::waitpid(pid_, &wstatus, WNOHANG);
    if (done == pid_) break;
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, &wstatus, 0);
      r.timedout = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // Clearing pid_ keeps the destructor from signalling a pid that has already been reaped.
  pid_ = -1;
  // The status is set only on a normal exit. A child killed by a signal, including at the timeout,
  // keeps -1.
  if (!r.timedout && WIFEXITED(wstatus)) r.status = WEXITSTATUS(wstatus);
  r.out = slurp(capture_ + "/out");
  r.err = slurp(capture_ + "/err");
  return r;
}

ChildResult runchild(const std::string& program, const std::vector<std::string>& args,
                     const ChildOptions& options) {
  ChildProcess child(program, args, options);
  return child.finish();
}

}  // namespace tavix
