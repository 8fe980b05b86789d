#include "baselists/update.h"

#include "base/fileerror.h"
#include "base/filenames.h"
#include "base/textfile.h"
#include "base/textutil.h"
#include "baselists/baselistformat.h"
#include "baselists/loader.h"
#include "store/famtree.h"

namespace tavix {
namespace {

// The occurrences of word in this run: of the family it heads, else its own.
int32_t runcount(NodeStore& store, std::string_view word) {
  const int32_t fam = lookupfamfreq(store, rootfor(store.famroot, word), word);
  if (fam != 0) return fam;
  return lookupfreq(store, rootfor(store.wordroot, word), word);
}

}  // namespace

std::vector<std::string> updatebaselist(ProgressLog& log, NodeStore& store,
                                        const CharTable& chartable, bool zerobase,
                                        const std::vector<std::string>& lines) {
  store.depth = 0;
  std::vector<std::string> out;
  out.reserve(lines.size());
  std::string upper;
  std::string word;
  for (const std::string& line : lines) {
    if (trimcontrol(line).empty() || line[0] == '#') {
      out.push_back(line);
      continue;
    }
    upper.assign(line);
    uppercase(upper);
    int32_t count = 0;
    bool ismember = false;
    if (!parseentry(log, chartable, upper, word, count, ismember)) {
      out.push_back(line);  // nothing it can read: kept as it is
      continue;
    }
    const int64_t run = runcount(store, word);
    int64_t total = zerobase ? run : count + run;
    if (total > INT32_MAX) total = INT32_MAX;
    std::string entry;
    entry.reserve(word.size() + 13);
    if (ismember) entry.push_back('\t');
    entry += word;
    entry.push_back(' ');
    appendint(entry, total);
    out.push_back(std::move(entry));
  }
  return out;
}

void updatebaselists(ProgressLog& log, NodeStore& store, const CharTable& chartable,
                     const RunSettings& settings, FileCommit& lists) {
  const int32_t last = settings.numlists < kMaxLists ? settings.numlists : kMaxLists;
  for (int32_t i = 1; i <= last; ++i) {
    if (!baselistselected(settings, i)) continue;
    const std::string shown = settings.progdir + updatedlistname(i);
    logline(log, "", " Updating: " + shown, 0);
    const std::string list = baselistname(settings.progdir, i);
    try {
      const TextLines text = readtextlines(list, settings.textencoding);
      // The list keeps its encoding; a line the update leaves alone keeps its bytes.
      lists.stagelines(list,
                       encodelines(text, updatebaselist(log, store, chartable,
                                                        settings.Zero_base, text.lines)),
                       0, updatetempname(i));
    } catch (const FileError& error) {
      logline(log, "ERROR", "Couldn't update " + shown + ": " + error.what(), 0);
      throw;
    }
  }
}

}  // namespace tavix
