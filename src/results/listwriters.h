// The type and family list sections of the results, written to the scratch
// file (temp$$$.dvp) while the range tallies are filled.
#ifndef TAVIX_RESULTS_LISTWRITERS_H_
#define TAVIX_RESULTS_LISTWRITERS_H_

#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/runcounters.h"
#include "base/runsettings.h"
#include "base/textfile.h"
#include "store/nodestore.h"

namespace tavix {

// The nodes of one forest in word order, with their list codes, as the walk
// of a section found them. Kept by writelistsections for the sections that
// follow, which then count the reads of a walk without walking again (the
// store is not changed between sections).
struct ForestOrder {
  // The most nodes kept (8 bytes each); a larger forest is walked by every
  // section.
  static constexpr std::size_t kMaxNodes = std::size_t{1} << 20;
  std::vector<int32_t> nodes;  // in word order
  std::vector<int32_t> codes;  // the list code of each
  int64_t cachereads = 0;      // the reads one walk counts
  int64_t diskreads = 0;
  bool complete = false;       // nodes holds the whole forest
};

// Writes the type section of list code code (1..64, or 66 for the words in no
// list) to out: an empty line, the head line ("TYPE" in 30 columns, tab,
// " RANGE", tab, "  FREQ", the per-file headings), one line per word node of
// that code with a word and freq > 0, and an empty line. Each entry adds one
// to counters.rangetypes[its range].
//
// Entries come in word order (a walk of every word tree, codes 65..255, reads
// named "writetypelist") when the sortbyalpha box is on, otherwise in node
// number order (nodes 1..nodecount, reads named "dump sort"). An entry is the
// bare word, or with Writenumbers the word padded to 30 columns (at least one
// blank), then tab-separated and right-aligned in 6: range, freq and the
// per-file counts. Per-file headings and counts: one (slot 1) with the
// BatchFiles box on, else one for each file 1..filecount (at most 64); a
// heading is a tab, "    F" and the file's number.
// order, when given, is the word forest's order from an earlier section, or
// is filled by this one. Requires out open. Throws FileError.
void writetypesection(NodeStore& store, RunCounters& counters, const RunSettings& settings,
                      int32_t filecount, TextWriter& out, int32_t code,
                      ForestOrder* order = nullptr);

// Writes the family section of code 100 * n: continues the title line that
// the report left open with tab, " RANGE", tab, "TYFREQ", tab, "FAFREQ" and
// the per-file headings, then one line per family node of that code with a
// headword and famfreq > 0 (as for types, with famfreq after freq; walks of
// the family trees read "writefamlist"), then an empty line. Each entry adds
// one to counters.rangefamilies[its range]. order as for types, for the
// family forest. Throws FileError.
void writefamsection(NodeStore& store, RunCounters& counters, const RunSettings& settings,
                     int32_t filecount, TextWriter& out, int32_t code,
                     ForestOrder* order = nullptr);

}  // namespace tavix

#endif  // TAVIX_RESULTS_LISTWRITERS_H_
