// The figures of tavix-cli profile beyond the results file: the options
// --export, --coverage, --known and --beyond, the export after the run, and
// the summary printed at its end.
#ifndef TAVIX_CLI_PROFILE_FIGURES_H_
#define TAVIX_CLI_PROFILE_FIGURES_H_

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "figures/figures.h"
#include "options.h"
#include "run/runstate.h"
#include "run/runtables.h"

namespace tavix {

struct FigureRequest {
  std::vector<std::string> exportnames;  // --export FILE, as often as given
  std::string knownname;   // --known FILE; empty: none
  bool force = false;      // --force: replace export files without asking
  bool csvexcel = false;   // --csv-excel: CSV files with the byte-order mark
  FigureOptions figures;   // --coverage, --beyond; the known words once read
  KnownList known;         // the known-words list as read before the run
  // The options as given, for the export's methods block.
  std::vector<std::pair<std::string, std::string>> given;
};

// The options of the table, in the order of the help.
[[nodiscard]] std::vector<Option> figureoptions();

// Takes option index (of figureoptions) with value into request; returns the
// usage error message, or "".
[[nodiscard]] std::string takefigureoption(std::size_t index, const std::string& value,
                                           const std::string& as, FigureRequest& request);

// Checks the request in the folder of the run, before it runs: the known
// list exists, --beyond is within the lists (numlists), every export name
// has a format, names no file of the run (the texts, their results files,
// the lists, the classes file, the stop list, the known list) and lies in
// a folder that may be written to. Returns the usage error message, or "".
[[nodiscard]] std::string checkfigures(const FigureRequest& request,
                                       const std::vector<std::string>& files,
                                       const std::string& results, bool batch,
                                       const std::string& stoplist, int32_t numlists);

// Before the run, what can still stop it with nothing touched: reads the
// known list (when it will be used: with an export or the summary) in the
// classes and encoding of the run, warning on err of lines holding more
// than one word, and asks before replacing an export file that exists
// (unless --force). Returns false, said on err, when the run must not go on.
bool prepareexports(RunState& rs, FigureRequest& request, bool quiet, std::ostream& err);

// After a run that wrote its reports (rs.reports): writes the exports,
// then unless quiet prints the profile table, the coverage line and the
// absolute name of every file written. Returns false when the export
// failed or was cancelled (said on err).
bool reportfigures(const RunState& rs, const FigureRequest& request, bool quiet, std::ostream& out,
                   std::ostream& err);

}  // namespace tavix

#endif  // TAVIX_CLI_PROFILE_FIGURES_H_
