// The results of one report kept for the front end that shows them (the
// window's Results view): its results file, its input files, its figures and
// words, and what is needed to cut its texts into words again as the run did.
#ifndef TAVIX_RUN_RUNREPORT_H_
#define TAVIX_RUN_RUNREPORT_H_

#include <cstdint>
#include <string>
#include <vector>

#include "base/runsettings.h"
#include "marking/wordspans.h"
#include "results/profiledata.h"
#include "scan/chartable.h"

namespace tavix {

struct RunReport {
  std::string resultsname;         // the results file the report wrote, as the run named it
  std::vector<std::string> files;  // the input files of the count columns F1, F2, ...
  RunSettings settings;            // the settings of the run (lists, order, Ignore '<>')
  CharTable chartable{};           // the character classes of the run
  ProfileData profile;             // the figures and the words
  // The base lists as the run read them: listentries[n - 1] words
  // (headwords and members) and listfamilies[n - 1] families of list n.
  std::vector<int64_t> listentries;
  std::vector<int64_t> listfamilies;
  std::string stoplist;  // the stop list of the run (Use Stop List on); empty: none
};

// The text files[file] of report with the spans of its words, coloured by
// the lists of report (colourtext with the run's classes and Ignore '<>'
// box, and listofword). Requires file < files.size(). Throws FileError.
[[nodiscard]] ColouredText colourfile(const RunReport& report, std::size_t file);

}  // namespace tavix

#endif  // TAVIX_RUN_RUNREPORT_H_
