// The tables of a run and their export, from the reports the run kept
// (RunState::reports, with collectresults on): what the window and tavix-cli
// show and export beside the results files.
//
// The window calls maketables at the run's end (for its Texts and Beyond
// level tabs and the chart's threshold lines) and again for File > Export...
// on the reports it still holds, without running again; exportrun then
// writes them (runmethods gives the methods block). Neither changes a file
// of the run. Known words are read as the run read its texts:
// readknownwords(name, reports.front().chartable,
// reports.front().settings.textencoding) into FigureOptions::known; the
// beyond-level tab may set FigureOptions::contexts and call maketables
// again for another level (the texts are read for the contexts only).
#ifndef TAVIX_RUN_RUNTABLES_H_
#define TAVIX_RUN_RUNTABLES_H_

#include <string>
#include <utility>
#include <vector>

#include "export/export.h"
#include "figures/figures.h"
#include "run/runreport.h"

namespace tavix {

// Every table of the run whose reports are reports (one for a normal run,
// one per file in batch mode; none gives empty tables). Reads the texts for
// the context lines of the words beyond the level (options.contexts).
// Throws FileError.
[[nodiscard]] ProfileTables maketables(const std::vector<RunReport>& reports,
                                       const FigureOptions& options);

// What the run of reports was made with, for the export's methods block:
// the base lists (entries, families, SHA-256 of the files in the program
// folder), the classes file, the stop list and the known-words list (name
// and SHA-256, or none), the encoding, and as options every setting of the
// run (named as tavix-cli's options are) followed by options (those of the
// front end beyond the settings, such as the thresholds or the export). version: the program's. The date is
// now, in local time. Files that cannot be read are named without a digest.
[[nodiscard]] ExportMethods runmethods(const std::vector<RunReport>& reports,
                                       const std::string& version, const std::string& knownname,
                                       std::vector<std::pair<std::string, std::string>> options);

// The files an export must not replace: the inputs and results files of
// reports, the base lists, the classes file, the stop list and knownname.
[[nodiscard]] std::vector<std::string> protectedfiles(const std::vector<RunReport>& reports,
                                                      const std::string& knownname);

// maketables' tables written to name (exporttables), refused over a file of
// protectedfiles. Returns the names written. Throws ExportRefused, FileError.
std::vector<std::string> exportrun(const std::vector<RunReport>& reports,
                                   const ProfileTables& tables, const ExportMethods& methods,
                                   const std::string& name, const std::string& knownname);
// The same for several names (exporttables).
std::vector<std::string> exportrun(const std::vector<RunReport>& reports,
                                   const ProfileTables& tables, const ExportMethods& methods,
                                   const std::vector<std::string>& names,
                                   const std::string& knownname);

}  // namespace tavix

#endif  // TAVIX_RUN_RUNTABLES_H_
