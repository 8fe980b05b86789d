// The results of one report kept for the front end that shows them (the
// window's Results view): its results file, its input files, its figures and
// words, and what is needed to cut its texts into words again as the run did.
#ifndef TAVIX_RUN_RUNREPORT_H_
#define TAVIX_RUN_RUNREPORT_H_

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "base/runsettings.h"
#include "marking/wordspans.h"
#include "results/profiledata.h"
#include "scan/chartable.h"

namespace tavix {

// A file the run read, as it read it, so that an export made later says
// what the run used and whether the file has changed since.
struct ReadFile {
  std::string name;    // as the run named it; empty: none
  std::string sha256;  // lower-case hex of its bytes when the run read them
  int64_t size = -1;   // its size, change time and inode then
  int64_t mtime = 0;
  uint64_t device = 0;
  uint64_t inode = 0;
};

// name as it is now: its digest and stamp. Throws FileError when it cannot
// be read.
[[nodiscard]] ReadFile readfileprint(const std::string& name);
// Whether the file named f.name is no longer the one read into f (another
// size, time or inode, or gone); looks at the file's status only.
[[nodiscard]] bool changedsince(const ReadFile& f);
// when in local time, ISO 8601 with the offset of the time zone
// ("2026-12-13T10:02:03+01:00").
[[nodiscard]] std::string isodate(std::time_t when);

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
  // Provenance, taken as the run read its inputs (kept with collectresults):
  std::vector<ReadFile> lists;  // base lists 1..numlists (none when every list is off)
  ReadFile classes;             // tavix.txt; name empty for the built-in classes
  ReadFile stop;                // the stop list; name empty for none
  std::string date;             // when the run began (isodate)
  std::vector<std::string> encodings;  // encodings[i]: how files[i] was read ("utf-8", "windows-1252")
  // headwords[i]: the family headword of profile.types[i] in its list as
  // the run read it ("": a word of no list, or the lists were off).
  std::vector<std::string> headwords;
};

// The text files[file] of report with the spans of its words, coloured by
// the lists of report (colourtext with the run's classes and Ignore '<>'
// box, and listofword). Requires file < files.size(). Throws FileError.
[[nodiscard]] ColouredText colourfile(const RunReport& report, std::size_t file);

}  // namespace tavix

#endif  // TAVIX_RUN_RUNREPORT_H_
