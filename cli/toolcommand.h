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

// Parses the arguments of a tool command, which takes options only: every
// operand is a usage error ("unexpected argument '...'").
[[nodiscard]] std::string parsetooloptions(const std::vector<Option>& table,
                                           const std::vector<std::string>& args,
                                           const OptionTaker& takeoption);

// Runs tool on a fresh run state whose progress log goes to out (message
// boxes to err), with the current directory as the program directory.
// Returns 0 when tool returns true, 1 when it returns false (its log says
// why) or throws (the error on err after the program name). Whether out took
// every line is main's to check.
int runtool(std::ostream& out, std::ostream& err, const std::function<bool(RunState&)>& tool);

}  // namespace tavix

#endif  // TAVIX_CLI_TOOLCOMMAND_H_
