// The window's commands that set up a run without running it: naming the
// results file and choosing the stop list.
#ifndef TAVIX_RUN_CHOICES_H_
#define TAVIX_RUN_CHOICES_H_

#include <string>
#include <string_view>

#include "run/runstate.h"

namespace tavix {

// The Save command once a name was chosen: forms the results name by the
// save rule (saveresultsname). A name that is a symbolic link is refused
// with the message "File " + name + " is a symbolic link; Tavix does not
// write through links. Choose another name." Otherwise asks "File " + name
// + " exists. Overwrite?" when it exists; on OK (or no question) sets
// resultsname and the label. Returns whether the name was taken.
bool chooseresultsfile(RunState& rs, std::string_view chosen);

// The stop-list part of the UseStopList box handler once a file was chosen:
// a missing file is announced ("File " + name + " does not exist"), as is
// one that is no regular file it can read (" is not a file Tavix can read"),
// and false returned (the caller turns the box off). Otherwise the old list is
// discarded and name loaded; returns true. Throws FileError (the new list
// then stays empty; the caller turns the box off).
bool choosestoplist(RunState& rs, const std::string& name);

}  // namespace tavix

#endif  // TAVIX_RUN_CHOICES_H_
