// The settings of a run: where the lists are, how many there are, and every
// option box of the main window. Fields that mirror a control carry the
// control's name.
#ifndef TAVIX_BASE_RUNSETTINGS_H_
#define TAVIX_BASE_RUNSETTINGS_H_

#include <cstdint>
#include <string>

#include "base/screen.h"

namespace tavix {

// progdir and numlists belong to the program: set at start and by the
// Number of Baseword Files handler, kept across runs. The boxes are copied
// from the screen by copyboxes at the start of every run (in batch mode of
// every file); a run never yields, so they cannot change while it lasts.
struct RunSettings {
  std::string progdir;   // program directory, ending with "/"; set by programstart
  int32_t numlists = 3;  // Number of Baseword Files: lists 1..numlists are used

  bool Basewrd1_on = true;       // list 1 is read
  bool Basewrd2_on = true;       // list 2 is read
  bool Basewrd3_on = true;       // list 3 is read
  bool Forms = true;             // type sections of the base lists
  bool Writenumbers = true;      // list entries carry range and counts
  bool others = true;            // section of the words in no list
  bool sortbyalpha = true;       // lists in word order
  bool sortbyfreq = false;       // lists by frequency
  bool sortbyrange = false;      // lists by range
  bool BatchFiles = false;       // every file a run of its own
  bool UseStopList = false;      // stop words are taken out of the profile
  bool Udate_Basewords = false;  // the lists are rewritten with the run's counts
  bool Zero_base = false;        // ... with the run's counts alone
  bool Mark_Texts = false;       // marked copies of the texts
  bool Overwrite = false;        // marked copies replaced without asking
  bool Ignore_Angle = false;     // text between "<" and ">" is skipped
  // Text encoding: how texts, base lists, the stop list and tavix.txt are read.
  TextEncoding textencoding = TextEncoding::kAuto;
  bool utf8results = false;  // Write results as UTF-8: the results file in UTF-8
  // Memory for words: bytes of the word records past the first 179,999 kept
  // in memory before they go to tree.dvp; -1 for the default (a quarter of
  // the machine's memory, at most 2 GB).
  int64_t memory = -1;

  // Whether any of lists 1-3 is on; with none on no list at all is read.
  [[nodiscard]] bool baselistson() const { return Basewrd1_on || Basewrd2_on || Basewrd3_on; }
};

// Copies the checked state of every option box of screen into settings;
// progdir and numlists stay as they are.
void copyboxes(const Screen& screen, RunSettings& settings);

}  // namespace tavix

#endif  // TAVIX_BASE_RUNSETTINGS_H_
