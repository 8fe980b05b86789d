// The tables of a run and their export, from the reports the run kept
// (RunState::reports, with collectresults on): what the window and tavix-cli
// show and export beside the results files.
//
// The window calls maketables at the run's end (for its Texts and Beyond
// level tabs and the chart's threshold lines) and again for File > Export...
// on the reports it still holds, without running again; exportrun then
// writes them (runmethods gives the methods block). Neither changes a file
// of the run, and neither reads a list again: the reports hold the lists,
// classes and stop list as the run read them (their digests and every
// word's family), so an export made after the lists changed describes the
// run that was made. Known words are read before the run (readknownlist,
// in the folder and encoding the run will use) into FigureOptions::known;
// the beyond-level tab may set FigureOptions::contexts and call maketables
// again for another level (the texts are read for the contexts only).
#ifndef TAVIX_RUN_RUNTABLES_H_
#define TAVIX_RUN_RUNTABLES_H_

#include <string>
#include <utility>
#include <vector>

#include "base/runcontrol.h"
#include "export/export.h"
#include "figures/figures.h"
#include "run/runreport.h"

namespace tavix {

// A list of known words as read before a run.
struct KnownList {
  ReadFile file;                   // the file as read (name as given); name empty: none
  std::vector<std::string> words;  // sorted, no duplicates (readknownwords)
  KnownRead read;                  // its lines holding more than one word
};

// Reads the known-words list name (readknownwords) cut into words by the
// classes of progdir (its tavix.txt, or the built-in ones) in encoding,
// as a run there reads its texts, and takes its digest. control's cancel
// flag is looked at as it reads (RunCancelled). Throws FileError (a file
// that is missing, not a regular file, larger than a stop list may be, or
// holds no words).
[[nodiscard]] KnownList readknownlist(const std::string& name, const std::string& progdir,
                                      TextEncoding encoding, const RunControl* control = nullptr);
// The warning for the lines of known holding more than one word, or "":
// each of their words counts as known.
[[nodiscard]] std::string knownlistwarning(const KnownList& known);

// Every table of the run whose reports are reports (one for a normal run,
// one per file in batch mode; none gives empty tables). Reads the texts for
// the context lines of the words beyond the level (options.contexts).
// Throws FileError.
[[nodiscard]] ProfileTables maketables(const std::vector<RunReport>& reports,
                                       const FigureOptions& options);

// What the run of reports was made with, for the export's methods block,
// as the run read it: the base lists (entries, families, SHA-256), the
// classes file, the stop list and the known-words list (name and SHA-256,
// or none), each marked when it has changed since; the run's date; the
// encoding setting and how each text was read; and as options every
// setting of the run (named as tavix-cli's options are) followed by options
// (those of the front end beyond the settings, such as the thresholds or
// the export). version: the program's. Files are named as the user gave
// them: the lists and classes file by their names in the work folder, any
// other name under the home folder from "~/".
[[nodiscard]] ExportMethods runmethods(const std::vector<RunReport>& reports,
                                       const std::string& version, const KnownList& known,
                                       std::vector<std::pair<std::string, std::string>> options);
// The same with the known-words list named only (its digest taken now);
// empty: none.
[[nodiscard]] ExportMethods runmethods(const std::vector<RunReport>& reports,
                                       const std::string& version, const std::string& knownname,
                                       std::vector<std::pair<std::string, std::string>> options);

// The files an export must not replace: the inputs and results files of
// reports, the base lists, the classes file, the stop list and knownname.
[[nodiscard]] std::vector<std::string> protectedfiles(const std::vector<RunReport>& reports,
                                                      const std::string& knownname);

// maketables' tables written to name (exporttables), refused over a file of
// protectedfiles; options as for exporttables. Returns the names written.
// Throws ExportRefused, FileError, RunCancelled.
std::vector<std::string> exportrun(const std::vector<RunReport>& reports,
                                   const ProfileTables& tables, const ExportMethods& methods,
                                   const std::string& name, const std::string& knownname,
                                   const ExportOptions& options = {});
// The same for several names (exporttables).
std::vector<std::string> exportrun(const std::vector<RunReport>& reports,
                                   const ProfileTables& tables, const ExportMethods& methods,
                                   const std::vector<std::string>& names,
                                   const std::string& knownname,
                                   const ExportOptions& options = {});

}  // namespace tavix

#endif  // TAVIX_RUN_RUNTABLES_H_
