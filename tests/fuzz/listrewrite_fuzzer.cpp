// The rewrites of a list conserve it: an update of a fuzzed list, and a move
// of its families into a target list, lose nothing and invent nothing.
//
// Input: a first byte of settings, then the source list; from a byte 0xFE on
// (when there is one), the target list. After the update, the list holds the
// same families in the same order, every line that is no entry of a family
// is there unchanged in its place, and the bytes from a Ctrl-Z on are the
// same. After the move, the families of both lists are those of before, the
// selected ones moved whole (with their counts) to the end of the target's;
// the lines that are no entry of a family are the same, one empty line added
// to the source; the bytes of each file from its Ctrl-Z on are the same.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "base/filecommit.h"
#include "base/progresslog.h"
#include "base/runsettings.h"
#include "base/textfile.h"
#include "base/textutil.h"
#include "baselists/baselistformat.h"
#include "baselists/loader.h"
#include "baselists/update.h"
#include "fuzzsupport.h"
#include "storesnapshot.h"
#include "scan/chartable.h"
#include "scan/stoplist.h"
#include "store/famtree.h"
#include "store/nodestore.h"
#include "store/wordtree.h"
#include "tools/movecopy.h"

using namespace tavix;

namespace {

struct Family {
  std::vector<std::string> words;
  std::vector<int32_t> counts;
  bool operator==(const Family& o) const { return words == o.words && counts == o.counts; }
};

// A list read as the loader reads it: its families, and every line that is
// no entry of a family, in order, as its bytes.
struct ListView {
  std::vector<Family> families;
  std::vector<std::string> others;
  std::string tail;  // from the Ctrl-Z that ends the lines on
};

std::string readall(const std::string& name) {
  std::string bytes;
  FILE* f = std::fopen(name.c_str(), "rb");
  if (!f) std::abort();
  char buf[4096];
  std::size_t got;
  while ((got = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.append(buf, got);
  std::fclose(f);
  return bytes;
}

// The families and other lines of a list given as its lines.
ListView viewoflines(const std::vector<std::string>& lines, const CharTable& chartable) {
  static NullScreen screen;
  ProgressLog log(screen);
  ListView view;
  std::vector<bool> entry(lines.size(), false);
  std::size_t idx = 0;
  std::string word;
  int32_t count = 0;
  while (readheadword(log, chartable, lines, idx, word, count)) {
    entry[idx - 1] = true;
    Family f;
    f.words.push_back(word);
    f.counts.push_back(count);
    while (readmember(log, chartable, lines, idx, word, count)) {
      entry[idx - 1] = true;
      f.words.push_back(word);
      f.counts.push_back(count);
    }
    view.families.push_back(f);
  }
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (!entry[i]) view.others.push_back(lines[i]);
  }
  return view;
}

ListView viewof(const std::string& name, const CharTable& chartable) {
  ListView view = viewoflines(readalllines(name), chartable);
  const int64_t tail = findtail(name);
  if (tail >= 0) view.tail = readall(name).substr(static_cast<std::size_t>(tail));
  return view;
}

void check(bool ok) {
  if (!ok) __builtin_trap();
}

// A line of others as an update may leave it: one with a word that the
// loader passes over (a member line before any headword, or after a line
// without a word) keeps its word and kind but takes the count of the run;
// every other line stays byte for byte.
std::vector<std::string> asupdated(const std::vector<std::string>& others,
                                   const CharTable& chartable) {
  static NullScreen screen;
  ProgressLog log(screen);
  std::vector<std::string> out;
  for (const std::string& line : others) {
    std::string upper = line;
    uppercase(upper);
    std::string word;
    int32_t count = 0;
    bool member = false;
    if (trimcontrol(line).empty() || iscommentline(line) ||
        !parseentry(log, chartable, upper, word, count, member)) {
      out.push_back(line);
    } else {
      out.push_back((member ? "entry\t" : "entry ") + word);
    }
  }
  return out;
}

std::vector<std::string> wordsof(const std::vector<Family>& families) {
  std::vector<std::string> words;
  for (const Family& f : families) words.insert(words.end(), f.words.begin(), f.words.end());
  return words;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  static const std::string folder = [] {
    const std::string f = fuzzfolder();
    ::setenv("XDG_STATE_HOME", (f + "state").c_str(), 1);  // the backups of the moves
    return f;
  }();
  static NullScreen screen;
  static const CharTable chartable = defaultchartable();
  if (size == 0) return 0;
  const uint8_t flags = data[0];
  const std::string input(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::size_t split = input.find('\xfe');
  const std::string source = input.substr(0, split);
  const std::string target = split == std::string::npos ? std::string() : input.substr(split + 1);
  const std::string list = folder + "BASEWRD1.txt";
  const std::string four = folder + "basewrd4.txt";
  ProgressLog log(screen);

  // The update, in memory, with the counts of a few words of a run: the
  // same families in the same order, every other line in its place.
  {
    static NodeStore store;
    static StoreSnapshot words(store, {"ABLE", "ABLY", "THE", "CAT", "CATS", "HOUSE", "NOTE", "SEE"});
    RunCounters counters;
    words.restore(counters);
    const std::vector<std::string> lines = splitlines(source);
    loadbaselist(log, store, counters, chartable, nullptr, 1, lines);
    const std::vector<std::string> rewritten =
        updatebaselist(log, store, chartable, (flags & 1) != 0, lines);
    check(rewritten.size() == lines.size());
    const ListView before = viewoflines(lines, chartable);
    const ListView updated = viewoflines(rewritten, chartable);
    check(asupdated(updated.others, chartable) == asupdated(before.others, chartable));
    check(updated.families.size() == before.families.size());
    check(wordsof(updated.families) == wordsof(before.families));
  }

  // The move, into a target that has lines of its own: the whole tool on
  // the files. The backups of the moves before are dropped, so that each
  // move prunes none.
  std::filesystem::remove_all(folder + "state");
  writebytes(list, reinterpret_cast<const uint8_t*>(source.data()), source.size());
  const ListView before = viewof(list, chartable);
  writebytes(four, reinterpret_cast<const uint8_t*>(target.data()), target.size());
  const ListView target0 = viewof(four, chartable);
  MoveCopySettings settings;
  settings.compare = static_cast<Compare>((flags >> 2) % 3);
  settings.limit = std::to_string((flags >> 4) & 3);
  settings.usefamilytotal = (flags & 0x40) != 0;
  settings.encoding = TextEncoding::kWindows1252;
  CharTable table = chartable;
  if (!movecopybasewords(log, table, folder, settings)) __builtin_trap();
  const ListView source1 = viewof(list, chartable);
  const ListView target1 = viewof(four, chartable);
  check(source1.tail == before.tail);
  check(target1.tail == target0.tail);
  // Families: those left in the source, then those moved, are all of before;
  // the target keeps its own and gets the moved ones after them, whole.
  check(target1.families.size() >= target0.families.size());
  std::vector<Family> moved(
      target1.families.begin() + static_cast<std::ptrdiff_t>(target0.families.size()),
      target1.families.end());
  for (std::size_t i = 0; i < target0.families.size(); ++i) {
    check(target1.families[i] == target0.families[i]);
  }
  std::size_t s = 0;
  std::size_t m = 0;
  for (const Family& f : before.families) {
    if (s < source1.families.size() && source1.families[s] == f) {
      ++s;
    } else {
      check(m < moved.size() && moved[m] == f);
      ++m;
    }
  }
  check(s == source1.families.size() && m == moved.size());
  // Every other line is still in one of the two files.
  std::vector<std::string> others0 = before.others;
  others0.insert(others0.end(), target0.others.begin(), target0.others.end());
  others0.emplace_back();  // the empty line a move adds to the source
  std::vector<std::string> others1 = source1.others;
  others1.insert(others1.end(), target1.others.begin(), target1.others.end());
  std::sort(others0.begin(), others0.end());
  std::sort(others1.begin(), others1.end());
  check(others0 == others1);
  return 0;
}
