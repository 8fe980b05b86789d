// The commands of tavix-cli. Each parses its own arguments (argv after the
// command word) and returns the exit status: 0 done, 1 could not do its work
// (or a file error), 2 usage error, 3 the node store's fatal error, 4 a
// profile run wrote its results but left out an input it was given, 5 a change
// of lists left unfinished (the next command finishes it), 6 a profile run
// updated the lists but its export failed.
#ifndef TAVIX_CLI_COMMANDS_H_
#define TAVIX_CLI_COMMANDS_H_

#include <exception>
#include <ostream>
#include <string>
#include <vector>

namespace tavix {

inline constexpr const char* kProgramName = "tavix-cli";
// The exit status of a change of lists that was committed but could be
// neither finished nor undone (CommitUnfinished).
inline constexpr int kExitUnfinished = 5;
// The exit status of a profile run that updated the lists (committed) but
// could not write its export: the lists are new, the export is missing.
inline constexpr int kExitListsUpdated = 6;

int profilecommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int movecopycommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int headwordscommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int restorecommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// Writes the usage error line and "Try 'tavix-cli --help'" to err; returns 2.
int usageerror(std::ostream& err, const std::string& message);

// Makes each of dirs in turn the current directory, as the options -C DIR
// ask (so "-C a -C b" is "-C a/b"); an empty DIR changes nothing. Returns
// the usage error message for a DIR that cannot be entered, or "".
[[nodiscard]] std::string enterdirectories(const std::vector<std::string>& dirs);

// Writes the error that ended a command to err after the program's name;
// for a busy folder, adds how to wait for it.
void reporterror(std::ostream& err, const std::exception& error);

// The option --wait, which every command that works in the folder takes.
[[nodiscard]] const char* waithelp();

// The text of --help: the synopsis, then each command's part.
[[nodiscard]] std::string helptext();
[[nodiscard]] std::string profilehelp();
[[nodiscard]] std::string movecopyhelp();
[[nodiscard]] std::string headwordshelp();
[[nodiscard]] std::string restorehelp();

}  // namespace tavix

#endif  // TAVIX_CLI_COMMANDS_H_
