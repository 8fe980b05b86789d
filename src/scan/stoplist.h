// The stop list: words taken out of the profile.
#ifndef TAVIX_SCAN_STOPLIST_H_
#define TAVIX_SCAN_STOPLIST_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/runcontrol.h"
#include "base/runcounters.h"
#include "base/textcodec.h"
#include "store/nodestore.h"

namespace tavix {

struct StopList {
  std::vector<std::string> words;  // sorted, each text once, upper case; empty at start
  bool loaded = false;             // a list is held (the Use Stop List box is on)
  std::string name;                // the file chosen last; empty at start
};

// Reads name into a new, empty list: the first 30 characters of every line,
// upper-cased, nothing trimmed; kept sorted, each text once. The list is
// held (loaded) even when reading fails. Throws FileError, also for a file
// that is not a regular file or holds more than kMaxSettingsFileBytes; looks
// at control's cancel flag as it reads (RunCancelled).
// Returns how the file was read: whether as UTF-8, and the line of its first
// invalid sequence.
struct ReadAs {
  bool utf8 = false;
  int64_t invalidline = 0;
};
ReadAs loadstoplist(StopList& stoplist, const std::string& name,
                    TextEncoding encoding = TextEncoding::kAuto,
                    const RunControl* control = nullptr);

// Drops the stop list.
void discardstoplist(StopList& stoplist);

// True when the stop list holds word exactly (the texts are upper case).
[[nodiscard]] bool instoplist(const StopList& stoplist, std::string_view word);

// Takes the stop words out of a run: every word node of code 66 whose word
// is in the stop list gets code 65 and is written back; othertypes loses one
// and totaltokens its 64 per-file counts. Reads name "process stop words".
void processstopwords(NodeStore& store, RunCounters& counters, const StopList& stoplist);

}  // namespace tavix

#endif  // TAVIX_SCAN_STOPLIST_H_
