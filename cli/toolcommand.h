// What the two list-tool commands (move-copy, headwords) share: a table of
// options that drives the parser and the help, and running a tool with the
// progress log on standard output.
#ifndef TAVIX_CLI_TOOLCOMMAND_H_
#define TAVIX_CLI_TOOLCOMMAND_H_

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "run/runstate.h"

namespace tavix {

// One option: "--name" alone or "--name VALUE" / "--name=VALUE".
struct ToolOption {
  std::string name;       // "--from"
  std::string valuename;  // "NAME"; empty for an option without a value
  std::string help;       // one line for --help
  // Takes the option (and its value); returns a usage error message or "".
  std::function<std::string(const std::string& value)> take;
};

// Parses args by table; "-h" and "--help" set help. Returns the usage error
// message, or "" when every argument was taken. The commands take no
// arguments other than options.
std::string parsetooloptions(const std::vector<ToolOption>& table,
                             const std::vector<std::string>& args, bool& help);

// The aligned option lines of table, then "-h, --help".
[[nodiscard]] std::string tooloptionhelp(const std::vector<ToolOption>& table);

// Runs tool on a fresh run state whose progress log goes to out (message
// boxes to err), with the current directory as the program directory.
// Returns 0 when tool returns true, 1 when it returns false (its log says
// why) or throws (the error on err after the program name). Whether out took
// every line is main's to check.
int runtool(std::ostream& out, std::ostream& err, const std::function<bool(RunState&)>& tool);

}  // namespace tavix

#endif  // TAVIX_CLI_TOOLCOMMAND_H_
