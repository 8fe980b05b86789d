// The run-wide state: one instance for the life of the program (the window or
// tavix-cli), passed by reference to every procedure. Tests make a fresh one.
#ifndef TAVIX_APP_RUNSTATE_H_
#define TAVIX_APP_RUNSTATE_H_

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/screen.h"
#include "app/textfile.h"
#include "store/wordnode.h"

namespace tavix {

constexpr int32_t kCacheLimit = 179999;  // highest node number kept in memory
constexpr int32_t kPageNodes = 3000;     // node slots used per memory page
constexpr int32_t kPageRecords = 3001;   // records allocated per memory page
constexpr int kPageCount = 60;           // pages 0..59
constexpr int kFirstRoot = 65;           // tree roots exist for codes 65..255
constexpr int kCodeSlots = 67;           // per-list counters, codes 0..66

using ListCounters = std::array<int32_t, kCodeSlots>;
using RangeCounters = std::array<int32_t, kFileSlots + 1>;  // ranges 1..64
using Roots = std::array<int32_t, 256>;                     // codes 65..255 used

struct RunState {
  explicit RunState(Screen& s) : screen(&s) {}
  RunState(const RunState&) = delete;
  RunState& operator=(const RunState&) = delete;

  // The window (or its stand-in) through which the core reads the file list
  // and the option boxes and writes the log and message boxes.
  Screen* screen;

  // --- Program ---
  // Program directory, ending with "/"; set by programstart.
  std::string progdir;
  // Number of base lists; 3 at start.
  int32_t numlists = 3;
  // During a run the 1-based number of the file being processed; after the
  // loop the number of files taken. 0 at the click.
  int32_t filecount = 0;
  // The run cannot go on; set by initrun, checkfiles and openresults.
  bool cannotrun = false;
  // timestamp() at the click (seconds since midnight).
  int32_t starttime = 0;
  // Name of the results file; empty at start.
  std::string resultsname;
  // The results file, open while resultsopen is true.
  TextWriter results;
  bool resultsopen = false;
  // The scratch file temp$$$.dvp: written by the list writers, then read back.
  TextWriter tempwriter;
  TextReader tempreader;
  bool tempopen = false;
  // Index of the Progress line logline added last; 0 at start.
  int32_t lastline = 0;

  // --- Run settings, copied from their boxes by initrun ---
  bool Writenumbers = true;
  bool others = true;
  bool Basewrd1_on = true;
  bool Basewrd2_on = true;
  bool Basewrd3_on = true;
  bool baselistson = true;  // any of the three above
  bool Mark_Texts = false;
  bool Overwrite = false;
  bool Udate_Basewords = false;
  bool Zero_base = false;

  // --- Character classes: chartable[c] for codes 1..255; [0] unused (0) ---
  std::array<unsigned char, 256> chartable{};

  // --- Stop list: sorted, without duplicates, upper case ---
  std::vector<std::string> stoplist;
  bool stoplistloaded = false;  // a list is held (the box is on)
  std::string stopname;

  // --- Run counters (cleared by initrun) ---
  int32_t totaltokens = 0;
  int32_t othertokens = 0;
  int32_t othertypes = 0;
  int32_t totaltypes = 0;
  int32_t totalfamilies = 0;
  int32_t uniquewords = 0;
  ListCounters listtypes{};
  ListCounters listtokens{};
  ListCounters listfamilies{};
  ListCounters listheadwords{};
  ListCounters listmembers{};
  RangeCounters rangetypes{};
  RangeCounters rangefamilies{};
  int32_t cachereads = 0;
  int32_t cachewrites = 0;
  int32_t diskreads = 0;
  int32_t diskwrites = 0;

  // --- Word store ---
  // Highest node number in use; nodes are 1..nodecount.
  int32_t nodecount = 0;
  // Insert calls since last reset to 0 (shown in the fatal node message).
  int32_t depth = 0;
  // Roots of the word trees and family trees by first character code.
  Roots wordroot = filledroots();
  Roots famroot = filledroots();
  // The trees' "grown" flags.
  bool wordgrown = false;
  bool famgrown = false;
  // The template record (sort sentinel and first fill of page 0).
  TWordNode blanknode{};
  // Memory pages 0..toppage, each kPageRecords records; empty when released.
  std::vector<std::unique_ptr<TWordNode[]>> pages;
  int32_t toppage = 0;
  int32_t cachelimit = kCacheLimit;
  // The overflow file tree.dvp: one descriptor, positioned reads and writes.
  int treefd = -1;
  bool treeopen = false;

  static Roots filledroots() {
    Roots r;
    r.fill(kNoNode);
    return r;
  }
};

}  // namespace tavix

#endif  // TAVIX_APP_RUNSTATE_H_
