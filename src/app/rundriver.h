// The run driver: program start, the Process Files command and its steps,
// and the two rules that name the results file.
#ifndef TAVIX_APP_RUNDRIVER_H_
#define TAVIX_APP_RUNDRIVER_H_

#include <string>
#include <string_view>

#include "app/runstate.h"

namespace tavix {

// progdir := current directory + "/"; numlists := 3.
void programstart(RunState& rs);

// The whole run over the ListFiles lines. A FileError ends the run: the
// results file is closed (resultsopen false), the scratch files closed and
// deleted, the pages released; then the error is rethrown for the front end.
// NodeFatalError passes through.
void Process_filesClick(RunState& rs);

void initrun(RunState& rs);
void cleanuprun(RunState& rs);
void checkfiles(RunState& rs);
bool nextfile(RunState& rs, std::string& name);
bool openresults(RunState& rs);

// Batch rule: extension replaced by ".txt", then every "." of the file-name
// part replaced by "_tavix.".
[[nodiscard]] std::string batchresultsname(std::string_view input);
// Save rule on a chosen name, without the question: extension replaced by
// ".txt"; "_tavix." inserted unless the name already holds it.
[[nodiscard]] std::string saveresultsname(std::string_view chosen);
// The Save command once a name was chosen: asks "File " + name + " exists.
// Overwrite?" when it exists; on OK (or no question) sets resultsname and the
// label. Returns whether the name was taken.
bool chooseresultsfile(RunState& rs, std::string_view chosen);

}  // namespace tavix

#endif  // TAVIX_APP_RUNDRIVER_H_
