// Saving a page of the Results view (the words beyond a level as CSV or as
// a web page) as one whole file.
#ifndef TAVIX_GUI_SAVEFILE_H_
#define TAVIX_GUI_SAVEFILE_H_

#include <QString>
#include <string>
#include <string_view>
#include <vector>

namespace tavix {

// Writes bytes to name: into a fresh temporary beside it, pushed to the disk
// and renamed over name once complete (a file replaced keeps its permission
// bits, a new one is the user's alone), so a failure leaves whatever was at
// name as it was (a symbolic link there is replaced, never written
// through). Throws FileError; the temporary is gone then.
void savewhole(const std::string& name, std::string_view bytes);

// The question asked before a save replaces files: names every one of
// names that exists (a file, or anything else by that name); empty when none
// does, and nothing needs asking.
[[nodiscard]] QString replacequestion(const std::vector<std::string>& names);

}  // namespace tavix

#endif  // TAVIX_GUI_SAVEFILE_H_
