// Runs a program as a child process the way a user or a script would: in the
// current directory, standard input from /dev/null, standard output and
// error captured. Optionally with a limit on the size of the files it writes
// (a full disk as the program sees it), in the background, and never for
// longer than a timeout (a program that hangs is killed, and the result says
// so instead of the test hanging too).
#ifndef TAVIX_TESTS_SUPPORT_CHILDPROCESS_H_
#define TAVIX_TESTS_SUPPORT_CHILDPROCESS_H_

#include <sys/types.h>

#include <string>
#include <vector>

namespace tavix {

struct ChildResult {
  int status = -1;        // exit status; -1 when killed or not started
  bool timedout = false;  // killed at the timeout
  std::string out;
  std::string err;
};

struct ChildOptions {
  long filesizelimit = -1;  // bytes any one file may grow to (RLIMIT_FSIZE); -1 none
  int timeoutseconds = 60;  // killed after this long
};

class ChildProcess final {
 public:
  // Starts program with args.
  ChildProcess(const std::string& program, const std::vector<std::string>& args,
               const ChildOptions& options = {});
  ~ChildProcess();  // kills a child still running
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // What the child has written to standard error so far.
  std::string errsofar() const;
  // Waits for the end (or the timeout) and collects the output.
  ChildResult finish();

 private:
  pid_t pid_ = -1;
  std::string capture_;  // folder of the captured output
  ChildOptions options_;
};

// Starts program and waits for its end.
ChildResult runchild(const std::string& program, const std::vector<std::string>& args,
                     const ChildOptions& options = {});

}  // namespace tavix

#endif  // TAVIX_TESTS_SUPPORT_CHILDPROCESS_H_
