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

namespace tavix {

struct FigureRequest {
  std::vector<std::string> exportnames;  // --export FILE, as often as given
  std::string knownname;   // --known FILE; empty: none
  FigureOptions figures;   // --coverage, --beyond; the known words once read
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
// list exists, every export name has
// a format and names no file of the run (the texts, their results files,
// the lists, the classes file, the stop list, the known list). Returns the
// usage error message, or "".
[[nodiscard]] std::string checkfigures(const FigureRequest& request,
                                       const std::vector<std::string>& files,
                                       const std::string& results, bool batch,
                                       const std::string& stoplist);

// After a run that wrote its reports (rs.reports): reads the known list (in
// the run's classes and encoding), writes the exports, then
// unless quiet prints the profile table, the coverage line and the absolute
// name of every file written. Returns false when the export failed (said
// on err).
bool reportfigures(const RunState& rs, const FigureRequest& request, bool quiet, std::ostream& out,
                   std::ostream& err);

}  // namespace tavix

#endif  // TAVIX_CLI_PROFILE_FIGURES_H_
