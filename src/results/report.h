// The results report that completes a run: the profile table, the summary
// lines, the tables of ranges, the list sections, the elapsed time and the
// statistics, written below the progress lines already in the results file.
#ifndef TAVIX_RESULTS_REPORT_H_
#define TAVIX_RESULTS_REPORT_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/progresslog.h"
#include "base/runcounters.h"
#include "base/runsettings.h"
#include "base/textfile.h"
#include "store/nodestore.h"

namespace tavix {

// The scratch file temp$$$.dvp of a run (in the current directory): the list
// writers write the list sections into it, the report copies them into the
// results file behind the tables of ranges.
struct ScratchFile {
  TextWriter writer;  // open from initrun until the report copies the file; made by
                      // createscratch, so it is read back through its descriptor
  TextReader reader;  // open on the file from that copy until cleanuprun
  bool open = false;  // the file exists: made by initrun, deleted by cleanuprun
};

// Writes the report below the progress lines already in the results file,
// in this order: the profile head, the profile rows (computeprofile first),
// the summary lines (logged), the list sections to the scratch file, the
// tables of ranges to the results file, the scratch file copied after them
// (scratch.writer closed, scratch.reader left open on it), the elapsed time
// since starttime (logged), the statistics (the store's transfer counters
// among them) and the closing lines; then closes the results file
// (resultsopen false).
// Requires the results file open, scratch.writer open, and the steps that
// change the store done (lists loaded, stop words taken out, nodes sorted).
// A FileError stops the report where it happened and rises to the caller.
void writereport(ProgressLog& log, NodeStore& store, RunCounters& counters,
                 const RunSettings& settings, int32_t filecount, int32_t starttime,
                 ScratchFile& scratch);

// Writes the list sections to out: with baselistson() the type sections of
// lists 1..3 (each when its setting and the Forms box are on) and, with
// Forms, of lists 4..numlists; then "LIST OF FAMILY GROUPS" and the family
// sections of lists 1..3 (each when its setting is on) and 4..numlists; with
// the others box the "Types Not Found In Any List" section.
void writelistsections(NodeStore& store, RunCounters& counters, const RunSettings& settings,
                       int32_t filecount, TextWriter& out);

// Works out the profile figures: totalfamilies and totaltypes over lists
// 1..numlists (plus othertypes), totaltokens less listtokens[65], othertokens.
void computeprofile(RunCounters& counters, int32_t numlists);

// value / total in per cent with two decimals, the exact decimal value rounded
// half away from zero, right-aligned in width (a longer text is kept whole):
// " 0.13" for 1 of 800, "14.38" for 23 of 160, "100.00" for all; " 0.00"
// when total is 0.
[[nodiscard]] std::string percenttext(int64_t value, int64_t total, std::size_t width = 5);
// Appends percenttext(value, total, width) to out.
void appendpercent(std::string& out, int64_t value, int64_t total, std::size_t width = 5);

// Bytes of heap memory the program holds from its allocator right now.
[[nodiscard]] std::size_t heapbytesinuse();

// --- The lines of the results file, for the report and its tests ---

// "WORD LIST", 16 blanks, "TOKENS/%", 13 blanks, "TYPES/%", 13 blanks, "FAMILIES".
extern const char kProfileHead[];

// The label of list n with its blanks: "one" + 20 blanks ... "ten" + 18
// blanks; from 11 on the number + 18 blanks.
[[nodiscard]] std::string listlabel(int32_t n);
// The profile row of list n (label, tokens/percent, types/percent, families).
[[nodiscard]] std::string listrow(const RunCounters& counters, int32_t n);
// The "not in the lists" row.
[[nodiscard]] std::string otherrow(const RunCounters& counters);
// The "Total" row.
[[nodiscard]] std::string totalrow(const RunCounters& counters);
// "Number of BASEWRDn.txt types: " ... "  Number of BASEWRDn.txt families: ".
[[nodiscard]] std::string summaryline(const RunCounters& counters, int32_t n);
// "Types Found In Base List One" ... "Ten", then the number.
[[nodiscard]] std::string typeheading(int32_t n);
// "BASE ONE FAMILIES" ... with the blanks that fill 30 columns; from 11 on
// "BASE " + n + "FAMILIES" + 15 blanks.
[[nodiscard]] std::string famheading(int32_t n);
// A row of a table of ranges: count (width 6), tab, "Words appear in ", r
// (width 2), " input files".
[[nodiscard]] std::string rangerow(int64_t count, int32_t r);
// A statistics line: label padded to 38, value right-aligned in 12.
[[nodiscard]] std::string statisticsline(std::string_view label, int64_t value);
// A statistics line of megabytes: label padded to 38, bytes / 1048576 with two
// decimals (as percenttext) in 12, " MB".
[[nodiscard]] std::string megabyteline(std::string_view label, int64_t bytes);

}  // namespace tavix

#endif  // TAVIX_RESULTS_REPORT_H_
