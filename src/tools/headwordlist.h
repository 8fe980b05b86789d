// Make headword list: appends the headwords of a base list file, one per
// line, to a file of their own.
#ifndef TAVIX_TOOLS_HEADWORDLIST_H_
#define TAVIX_TOOLS_HEADWORDLIST_H_

#include <string>
#include <string_view>

#include "base/progresslog.h"

namespace tavix {

// The dialog's controls as the tool reads them; defaults are its start state.
struct HeadwordSettings {
  std::string from = "basewrd1";   // FileCopyFrom: source name without ".txt"
  std::string to = "headwords";    // FileCopyTo: target name without ".txt"
  TextEncoding encoding = TextEncoding::kAuto;  // how the lists are read
  std::string stoplist;  // the stop list in use, refused as a target; empty: none
};

// Reads one source line the simple way: a line starting with tab, space or
// "*" is a member line (the function returns true) and those leading
// characters are passed over; the word is every character from there up to
// the first decimal digit, cut to 30, without trailing characters of code 32
// or less, upper-cased (Windows-1252). word may come back empty.
// Examples: "ice cream 3" gives ICE CREAM; "2nd 5" gives an empty word.
bool parsewordline(std::string_view line, std::string& word);

// The whole work of the OK button, holding the lock of progdir
// (locktoolfolder): for every source line (progdir + from + ".txt", each
// line read up to its first 255 characters) that is not empty, does not
// start with "#", is no member line and yields a word, appends the word and
// CR LF to progdir + to + ".txt" (created when missing; its last line given
// a line end when it lacks one). The target is replaced by its new version
// in one step (filecommit.h), its old version kept as a backup first. Both
// names are looked up in progdir without regard to case. Logs "Wrote N
// Headwords to file " + target name with one empty line.
// Returns false, touching no file, when the source does not exist ("...
// doesn't exist!" under "ERROR") or names the same file as the target
// ("Source and target are the same file: ..." under "ERROR").
// Throws FileError when a file cannot be read or written.
bool makeheadwordlist(ProgressLog& log, const std::string& progdir,
                      const HeadwordSettings& settings);

}  // namespace tavix

#endif  // TAVIX_TOOLS_HEADWORDLIST_H_
