// The stop list: words taken out of the profile.
#ifndef TAVIX_SCAN_STOPLIST_H_
#define TAVIX_SCAN_STOPLIST_H_

#include <string>
#include <string_view>

#include "app/runstate.h"

namespace tavix {

// Reads name into a new, empty rs.stoplist: the first 30 characters of every
// line, upper-cased, nothing trimmed; kept sorted, each text once. The list is
// held (rs.stoplistloaded) even when reading fails. Throws FileError.
void loadstoplist(RunState& rs, const std::string& name);

// Drops the stop list.
void discardstoplist(RunState& rs);

// The stop-list part of the UseStopList box handler once a file was chosen:
// a missing file is announced ("File " + name + " does not exist"); closing
// that box without OK returns false (the caller turns the box off). Otherwise
// the old list is discarded and name loaded; returns true. Throws FileError
// (the new list then stays empty and the box on).
bool choosestoplist(RunState& rs, const std::string& name);

// True when the stop list holds word exactly (the texts are upper case).
[[nodiscard]] bool instoplist(const RunState& rs, std::string_view word);

}  // namespace tavix

#endif  // TAVIX_SCAN_STOPLIST_H_
