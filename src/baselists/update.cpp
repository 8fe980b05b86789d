/*
 * Rewrites each selected base list with the run's counts. updateline turns one list line into its
 * new entry, updatebaselist maps a whole list held in memory, and updatebaselists streams each
 * file through a ListReader into a new version staged in a FileCommit. Counts come from the family
 * trees first, then the word trees, which are only read. depth is set to 0 before each list is
 * read.
 */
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
  // A zero from the family trees falls back to the word's own count in the word trees.
  if (fam != 0) return fam;
  return lookupfreq(store, rootfor(store.wordroot, word), word);
}

}  // namespace

bool updateline(ProgressLog& log, NodeStore& store, const CharTable& chartable, bool zerobase,
                std::string_view line, std::string& entry) {
  // A comment by either rule stays: one the loader skips is no entry, also
  // when it begins with a blank or a tab.
  if (trimcontrol(line).empty() || iscommentline(line)) return false;
  // Kept per thread so their storage is reused from line to line instead of allocated for each
  // line.
  thread_local std::string upper;
  thread_local std::string word;
  upper.assign(line);
  uppercase(upper);
  int32_t count = 0;
  bool ismember = false;
  if (!parseentry(log, chartable, upper, word, count, ismember)) return false;
  const int64_t run = runcount(store, word);
  // The sum is taken in 64 bits so that it cannot overflow before the cap below.
  int64_t total = zerobase ? run : count + run;
  // E.g. a line count of 2147483000 plus a run count of 1000 gives 2147484000, which is written as
  // 2147483647.
  if (total > INT32_MAX) total = INT32_MAX;
  entry.clear();
  if (ismember) entry.push_back('\t');
  entry += word;
  entry.push_back(' ');
  appendint(entry, total);
  return true;
}

std::vector<std::string> updatebaselist(ProgressLog& log, NodeStore& store,
                                        const CharTable& chartable, bool zerobase,
                                        const std::vector<std::string>& lines) {
  store.depth = 0;
  std::vector<std::string> out;
  out.reserve(lines.size());
  std::string entry;
  for (const std::string& line : lines) {
    // entry is refilled by each call, so it is copied into out only when updateline returned true;
    // otherwise the old line goes in unchanged.
    out.push_back(updateline(log, store, chartable, zerobase, line, entry) ? entry : line);
  }
  return out;
}

void updatebaselists(ProgressLog& log, NodeStore& store, const CharTable& chartable,
                     const RunSettings& settings, FileCommit& lists, const RunControl* control) {
  const int32_t last = settings.numlists < kMaxLists ? settings.numlists : kMaxLists;
  for (int32_t i = 1; i <= last; ++i) {
    if (!baselistselected(settings, i)) continue;
    const std::string shown = settings.progdir + updatedlistname(i);
    logline(log, "", " Updating: " + shown, 0);
    const std::string list = baselistname(settings.progdir, i);
    try {
      ListReader in(list, settings.textencoding, control);
      lists.stage(
          list,
          [&](TextWriter& out) {
            // The list keeps its encoding; a line the update leaves alone keeps its bytes.
            in.startversion(out);
            // Set again inside the callback, because it is the callback that calls updateline for
            // every line of this list.
            store.depth = 0;
            std::string entry;
            while (in.next()) {
              const bool rewritten =
                  updateline(log, store, chartable, settings.Zero_base, in.line(), entry);
              in.writeline(out, rewritten ? std::string_view(entry) : in.line());
            }
            in.copytail(out);
          },
          updatetempname(i));
      in.close();
    } catch (const FileError& error) {
      logline(log, "ERROR", "Couldn't update " + shown + ": " + error.what(), 0);
      throw;
    }
  }
}

}  // namespace tavix
