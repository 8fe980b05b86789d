// Move/Copy basewords: takes the word families of one base list file whose
// counts pass a test against a limit and moves or copies them into another
// list file.
#ifndef TAVIX_TOOLS_MOVECOPY_H_
#define TAVIX_TOOLS_MOVECOPY_H_

#include <cstdint>
#include <string>

#include "base/progresslog.h"
#include "scan/chartable.h"

namespace tavix {

// The comparison of a count against the limit (the dialog's radio buttons).
enum class Compare { greater_than, equal_to, less_than };

// The dialog's controls as the tool reads them; defaults are its start state.
struct MoveCopySettings {
  std::string from = "basewrd1";  // FileCopyFrom: source name without ".txt"
  std::string to = "basewrd4";    // FileCopyTo: target name without ".txt"
  Compare compare = Compare::equal_to;
  std::string limit = "0";        // FilterNum: text, read by parseint32 (bad text: 0)
  bool Copy_Words = false;        // copy instead of move
  bool headwrds_only = false;     // write headword lines only; source untouched
  bool usefamilytotal = false;    // test the family's sum instead of each word
  bool appendtofile = true;       // append to an existing target instead of replacing it
  TextEncoding encoding = TextEncoding::kAuto;  // how the lists are read
  std::string stoplist;  // the stop list in use, refused as a target; empty: none
};

// Whether count v passes the test against limit.
[[nodiscard]] bool passes(Compare compare, int64_t v, int32_t limit);

// Whether OK moves the selected families, taking them out of the source
// (Copy Words and Headwords Only both off).
[[nodiscard]] inline bool movesfamilies(const MoveCopySettings& settings) {
  return !settings.Copy_Words && !settings.headwrds_only;
}

// The limit text converted as the dialog converts it: the whole text by
// parseint32's rules; text that does not convert gives 0.
[[nodiscard]] int32_t limitvalue(const std::string& text);

// The whole work of the OK button. Takes the lock of progdir for its whole
// length (locktoolfolder). Loads the character classes of progdir into
// chartable; reads the source progdir + from + ".txt" as a base list;
// writes every selected family (headword line "WORD count", member lines tab
// + "WORD count"; only the headword line with headwrds_only) to progdir + to
// + ".txt", after what that file holds when it exists and appendtofile is
// on (its last line given a line end when it lacks one), else alone.
// A move (Copy_Words and headwrds_only both off) rewrites the source without
// the selected families: blank lines and lines starting with "#" inside a
// moved family's span stay, then one extra empty line ends the file.
// Target and source are replaced together (filecommit.h), their old
// versions kept as a backup first (backups.h): whatever happens, every
// family ends up in exactly one of the two files.
// Both names are looked up in progdir without regard to case.
// Logs parser messages, then "Wrote N families out of M to file " + target
// name with one empty line.
// Returns false, touching no file, when the source does not exist ("...
// doesn't exist!" under "ERROR") or names the same file as the target
// ("Source and target are the same file: ..." under "ERROR").
// Throws FileError when a file cannot be read or written, or the folder is
// busy; both files stay as they were then.
bool movecopybasewords(ProgressLog& log, CharTable& chartable, const std::string& progdir,
                       const MoveCopySettings& settings);

// What OK would do with settings, found without writing or logging anything
// and without the folder lock: for the question the window asks before a
// move.
struct MoveCopyPlan {
  bool canrun = false;     // the source exists and is not the target
  int32_t families = 0;    // families of the source
  int32_t selected = 0;    // families that pass the test: moved or copied
  std::string sourcename;  // the source and the target as the log names them
  std::string targetname;
};

// Reads the source of settings in progdir as movecopybasewords does and
// counts the families it would select. Throws FileError when the source
// cannot be read.
[[nodiscard]] MoveCopyPlan planmovecopy(const std::string& progdir,
                                        const MoveCopySettings& settings);

}  // namespace tavix

#endif  // TAVIX_TOOLS_MOVECOPY_H_
