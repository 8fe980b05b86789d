#include "baselists/loader.h"

#include "base/filenames.h"
#include "base/paths.h"
#include "base/textfile.h"
#include "base/textutil.h"
#include "baselists/baselistformat.h"
#include "store/famtree.h"

namespace tavix {
namespace {

// Logs what + word + " at " + line + " has already been used in basewrd" +
// code under "ERROR" with one blank line.
void logclaimed(ProgressLog& log, std::string_view what, std::string_view word, std::size_t line,
                int32_t code) {
  std::string text(what);
  text += word;
  text += " at ";
  appendint(text, static_cast<int64_t>(line));
  text += " has already been used in basewrd";
  appendint(text, code);
  logline(log, "ERROR", text, 1);
}

// A family's count in its 32-bit record field: a sum beyond it stops at the
// largest value, as the count of a word does, never wrapping to a negative.
int32_t capped(int64_t sum) { return sum > INT32_MAX ? INT32_MAX : static_cast<int32_t>(sum); }

// The occurrences of the word of node, exact beyond its 32-bit count: a
// count that stopped at 2147483647 is the sum of the node's counts per file
// (every occurrence is in one of them), which stop there only for a single
// file with more.
int64_t wordtokens(const TWordNode& node) {
  if (node.freq < INT32_MAX) return node.freq;
  int64_t sum = 0;
  for (int k = 1; k <= kFileSlots; ++k) sum += node.slot(k);
  return sum > node.freq ? sum : node.freq;
}

}  // namespace

std::string baselistname(const std::string& progdir, int32_t n) {
  return resolvename(progdir, listfilename(n));
}

bool baselistselected(const RunSettings& settings, int32_t n) {
  switch (n) {
    case 1:
      return settings.Basewrd1_on;
    case 2:
      return settings.Basewrd2_on;
    case 3:
      return settings.Basewrd3_on;
    default:
      return true;
  }
}

void loadbaselist(ProgressLog& log, NodeStore& store, RunCounters& counters,
                  const CharTable& chartable, const StopList* stoplist, int32_t n,
                  const std::vector<std::string>& lines) {
  if (n < 1 || n > kMaxLists) return;
  store.depth = 0;
  std::size_t idx = 0;
  std::string head;
  std::string member;
  int32_t count = 0;
  bool found = false;
  TWordNode node{};
  TWordNode fam{};

  while (idx < lines.size() && readheadword(log, chartable, lines, idx, head, count)) {
    const int32_t c = stoplist && instoplist(*stoplist, head) ? kStopCode : n;
    const auto ci = static_cast<std::size_t>(c);

    checklist(store, rootfor(store.wordroot, head), head, found, node);
    if (found) {
      logclaimed(log, "The headword ", head, idx, node.list);
      skipfamily(lines, idx);
      continue;
    }
    ++counters.listheadwords[ci];

    if (node.nodenum != kNoNode) {
      node.list = c;
      writenode(store, node.nodenum, node);
      --counters.othertypes;
      ++counters.listtypes[ci];
      counters.listtokens[ci] += wordtokens(node);
      fam = node;
      fam.famfreq = node.freq;
    } else {
      fam = TWordNode{};
      fam.nodenum = kNoNode;
      fam.setword(head);
      fam.left = kNoNode;
      fam.right = kNoNode;
    }
    fam.list = 100 * c;

    while (readmember(log, chartable, lines, idx, member, count)) {
      ++counters.listmembers[ci];
      checklist(store, rootfor(store.wordroot, member), member, found, node);
      if (node.nodenum == kNoNode) continue;
      if (found) {
        logclaimed(log, "The word ", member, idx, node.list);
        --counters.listmembers[ci];
        continue;
      }
      node.list = c;
      writenode(store, node.nodenum, node);
      ++counters.listtypes[ci];
      --counters.othertypes;
      fam.famfreq = capped(int64_t{fam.famfreq} + node.freq);
      counters.listtokens[ci] += wordtokens(node);
      for (int k = 1; k <= kFileSlots; ++k) {
        fam.slot(k) = capped(int64_t{fam.slot(k)} + node.slot(k));
      }
    }

    if (fam.famfreq > 0) {
      if (!addtofamlist(store, rootfor(store.famroot, head), fam, store.famgrown)) {
        logline(log, "ERROR", "Serious Error in Add to Fam List!", 1);
      }
      ++counters.listfamilies[ci];
    }
  }
}

void loadbaselists(ProgressLog& log, NodeStore& store, RunCounters& counters,
                   const CharTable& chartable, const RunSettings& settings,
                   const StopList& stoplist, const RunControl* control) {
  const int32_t last = settings.numlists < kMaxLists ? settings.numlists : kMaxLists;
  for (int32_t i = 1; i <= last; ++i) {
    if (!baselistselected(settings, i)) continue;
    logline(log, "", " Reading: " + settings.progdir + listfilename(i), 0);
    const std::string name = baselistname(settings.progdir, i);
    const TextLines text = readtextlines(name, settings.textencoding, control);
    logreadas(log, text.utf8);
    loginvalid(log, settings.progdir + listfilename(i), text.invalidline);
    loadbaselist(log, store, counters, chartable, settings.UseStopList ? &stoplist : nullptr, i,
                 text.lines);
  }
}

}  // namespace tavix
