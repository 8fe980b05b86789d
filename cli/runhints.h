// What a profile run that could not start tells a new user on standard
// error, after the log: where base lists are found, and how to name the
// results file.
#ifndef TAVIX_CLI_RUNHINTS_H_
#define TAVIX_CLI_RUNHINTS_H_

#include <ostream>
#include <string>

#include "cliscreen.h"

namespace tavix {

// The folder of the starter lists installed with the program, ending with
// "/": the data folder beside the executable's bin folder when it holds
// them (a moved install prefix, the build tree), else the configured one.
[[nodiscard]] std::string starterlistfolder();

// After a run: when the log says a base list was not found, one hint naming
// where lists can be found: the window's work folder (with -C) when it holds
// lists, else the command that copies the starter lists here, else the
// package that holds them; when noresults (neither -o nor --batch was given)
// and the run could not run, how to name the results file.
void printrunhints(const CliScreen& screen, bool cannotrun, bool noresults, std::ostream& err);

}  // namespace tavix

#endif  // TAVIX_CLI_RUNHINTS_H_
