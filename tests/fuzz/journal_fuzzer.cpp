// The journal left by a command cut short, as the next command reads it: its
// records, and what recovery would do with them. A journal on disk is input
// like any other (a crash leaves it half written). Nothing is renamed or
// deleted here: the plan is checked against the records.
#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/filecommit.h"
#include "base/recordfile.h"

using namespace tavix;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::vector<Record> records;
  parserecords(bytes, records);
  // Every record is written back as it was read.
  for (const Record& r : records) {
    std::vector<Record> again;
    parserecords(recordline(r), again);
    if (again.size() != 1 || again[0] != r) __builtin_trap();
  }
  const JournalPlan plan = planrecovery(records);
  if (!plan.valid && !plan.steps.empty()) __builtin_trap();
  std::set<std::string> staged;  // temporaries the records name
  bool committed = false;
  for (const Record& r : records) {
    if (r.size() == 3 && (r[0] == "stage" || r[0] == "undo")) staged.insert(r[1]);
    if (r.size() == 1 && r[0] == "commit") committed = true;
  }
  std::set<std::string> temps;
  std::map<std::string, int> changed;  // file -> renames and removals onto it
  for (const JournalStep& step : plan.steps) {
    if (step.kind != JournalStep::kDiscard) {
      // Only a committed journal changes a file, each at most once, and
      // only by absolute names.
      if (!plan.forward || !committed) __builtin_trap();
      if (step.target.empty() || step.target[0] != '/') __builtin_trap();
      if (++changed[step.target] > 1) __builtin_trap();
    }
    if (step.kind == JournalStep::kRemove) {
      if (!step.temp.empty()) __builtin_trap();
      continue;
    }
    // A temporary is one the records staged, absolute, acted on once; one
    // renamed into place has its identity recorded (or comes from a journal
    // of the first version, which had none).
    if (step.temp.empty() || step.temp[0] != '/' || staged.count(step.temp) == 0) {
      __builtin_trap();
    }
    if (!temps.insert(step.temp).second) __builtin_trap();
    if (step.kind == JournalStep::kRename && step.id.empty() && !step.legacy) __builtin_trap();
  }
  return 0;
}
