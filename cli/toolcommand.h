// What the two list-tool commands (move-copy, headwords) share: running a
// tool with the progress log on standard output.
#ifndef TAVIX_CLI_TOOLCOMMAND_H_
#define TAVIX_CLI_TOOLCOMMAND_H_

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "options.h"
#include "run/runstate.h"

namespace tavix {

// A list-tool command: its name, its options (the last two
// directoryoption() and helpoption(); one named "wait" is --wait) and its
// part of the help.
struct ToolCommand {
  const char* name;             // "move-copy"
  std::vector<Option> options;  // ends with -C, --directory and -h, --help
  std::string help;             // what the help says below the usage line
};

// The whole of a tool command: parses args by command.options (the tools
// take options only: an operand is a usage error, "unexpected argument
// '...'"), passing every option but --wait, -C/--directory and -h/--help
// to takeoption; then enters the folders of -C. A usage error is reported
// (exit status 2); with -h or --help the usage line and the help go to out
// (0); otherwise tool runs (see runtool).
int runtoolcommand(const ToolCommand& command, const std::vector<std::string>& args,
                   const OptionTaker& takeoption, const std::function<bool(RunState&)>& tool,
                   std::ostream& out, std::ostream& err);

// Runs tool on a fresh run state whose progress log goes to out (message
// boxes to err), with the current directory as the program directory; a
// busy folder is waited for when wait is set. Returns 0 when tool returns
// true, 1 when it returns false (its log says why) or throws (the error on
// err, see reporterror). Whether out took every line is main's to check.
int runtool(std::ostream& out, std::ostream& err, const std::function<bool(RunState&)>& tool,
            bool wait = false);

}  // namespace tavix

#endif  // TAVIX_CLI_TOOLCOMMAND_H_
