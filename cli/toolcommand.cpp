/*
 * Parses a list-tool command's options, enters the -C folders, then either prints the help or runs
 * the tool, turning its outcome into an exit status. runtoolcommand keeps the options every tool
 * shares (help, directory, wait) for itself and hands the others to takeoption. runtool builds the
 * screen and run state that last for the tool's whole run, and maps a thrown exception to a status
 * after reporting it.
 */
#include "toolcommand.h"

#include <exception>

#include "base/filecommit.h"
#include "base/paths.h"
#include "cliscreen.h"
#include "commands.h"

namespace tavix {

int runtoolcommand(const ToolCommand& command, const std::vector<std::string>& args,
                   const OptionTaker& takeoption, const std::function<bool(RunState&)>& tool,
                   std::ostream& out, std::ostream& err) {
  // command.options must end with the directory and help options, because both are found by
  // position here and not by name.
  const std::size_t helpindex = command.options.size() - 1;
  const std::size_t directoryindex = command.options.size() - 2;
  bool help = false;
  bool wait = false;
  std::vector<std::string> directories;
  std::string problem = parseoptions(
      command.options, args,
      [&](std::size_t index, const std::string& value, const std::string& as) {
        if (index == helpindex) {
          help = true;
        } else if (index == directoryindex) {
          directories.push_back(value);
        } else if (std::string(command.options[index].name) == "wait") {
          wait = true;
        } else {
          return takeoption(index, value, as);
        }
        // An empty string means the option was taken without a problem.
        return std::string();
      },
      [](const std::string& operand) { return "unexpected argument '" + operand + "'"; });
  // The folders are entered only when parsing went well. A folder that cannot be entered is a
  // usage error (exit 2), even when --help was given.
  if (problem.empty()) problem = enterdirectories(directories);
  if (!problem.empty()) return usageerror(err, problem);
  // Help is checked after the folders are entered, so it is printed from the folder that -C names.
  if (help) {
    out << "Usage: " << kProgramName << " " << command.name << " [OPTIONS]\n" << command.help;
    return 0;
  }
  return runtool(out, err, tool, wait);
}

int runtool(std::ostream& out, std::ostream& err, const std::function<bool(RunState&)>& tool,
            bool wait) {
  CliScreen screen(out, err);
  screen.wait = wait;
  RunState rs(screen);
  int status = 0;
  try {
    // The program directory is set inside the try block, so a failure to read the current
    // directory is reported like an error of the tool.
    rs.settings.progdir = currentdirectory();
    if (!tool(rs)) status = 1;
  } catch (const CommitUnfinished& e) {
    // The screen is finished before the error is written, so the message follows the log on err.
    screen.finish();
    reporterror(err, e);
    status = kExitUnfinished;
  } catch (const std::exception& e) {
    screen.finish();
    reporterror(err, e);
    status = 1;
  }
  screen.finish();
  return status;  // main checks that standard output took every line
}

}  // namespace tavix
