// Loading the base lists into the word store, and the list-name fix.
#ifndef TAVIX_BASELISTS_LOADER_H_
#define TAVIX_BASELISTS_LOADER_H_

#include <cstdint>
#include <string>
#include <vector>

#include "app/runstate.h"

namespace tavix {

// The file of list n: rs.progdir + "BASEWRD" + n + ".txt", resolved without
// regard to case (the spelling found on disk when one matches).
[[nodiscard]] std::string baselistname(const RunState& rs, int32_t n);

// Whether list n is read by the loader and the update (lists 1..3 follow
// rs.Basewrd1_on..Basewrd3_on as copied at run start; 4 and above always).
[[nodiscard]] bool baselistselected(const RunState& rs, int32_t n);

// Matches list n (1..64), given as its lines, against the word trees.
// Requires: the word trees hold the run's words (store reset and scan done).
// Every headword and member that occurs in the texts and has no list code yet
// gets code n (65 for a family whose headword is in the stop list, when
// usestoplist); a word that already has one is reported ("The headword " /
// "The word " + word + " at " + line + " has already been used in basewrd" +
// code, under "ERROR", one blank line) and keeps it; a claimed headword leaves
// its whole family out. Every family with occurrences gets a family node
// (code 100 x the list code) in the family trees. Changes depth (set to 0
// first), othertypes and the list counters listheadwords, listmembers,
// listtypes, listtokens, listfamilies of the code used. Lists numbered
// outside 1..64 are ignored (no list code exists for them).
void loadbaselist(RunState& rs, int32_t n, const std::vector<std::string>& lines, bool usestoplist);

// Reads every selected list 1..numlists (at most 64) in order: logs
// " Reading: " + rs.progdir + "BASEWRD" + n + ".txt" (empty prefix, no blank
// line), reads the file baselistname(rs, n) whole and loads it.
// usestoplist: the UseStopList box as it stands. Throws FileError.
void loadbaselists(RunState& rs, bool usestoplist);

// For a list file stem + ".txt" missing from dir (dir empty or ending with
// "/"): when dir holds an entry stem + "." + anything (letter case aside; the
// first in byte order), asks through rs.screen->confirm whether to rename it
// to stem + ".txt" and does so on OK. Returns true when the list is still
// missing (no candidate, Cancel, or a failed rename, which logs "Couldn't
// Rename " + name + "cannot run" under "ERROR").
bool fixlistname(RunState& rs, const std::string& dir, const std::string& stem);

}  // namespace tavix

#endif  // TAVIX_BASELISTS_LOADER_H_
