/*
 * Turns a finished run's counters and node store into plain data for display. collectprofilerows
 * copies the profile-table rows and sets the column count. collectprofile starts from those rows
 * and adds one entry per word or family node. It then sorts both entry lists with comparewords,
 * the order that listofword's binary search relies on.
 */
#include "results/profiledata.h"

#include <algorithm>

#include "results/sort.h"

namespace tavix {
namespace {

constexpr int32_t kFamilyCode = 100;  // a family node of list n carries 100 * n

int64_t at(const ListCounters& c, int32_t code) { return c[static_cast<std::size_t>(code)]; }

bool wordorder(const ProfileEntry& a, const ProfileEntry& b) {
  return comparewords(a.word, b.word) < 0;
}

}  // namespace

ProfileData collectprofilerows(const RunCounters& counters, const RunSettings& settings,
                               int32_t filecount) {
  ProfileData data;
  // numlists is clamped to 0..kMaxLists, so a negative count gives no rows and a larger one stops
  // at kMaxLists.
  const int32_t lists = std::clamp(settings.numlists, 0, static_cast<int32_t>(kMaxLists));
  for (int32_t n = 1; n <= lists; ++n) {
    data.lists.push_back(ProfileRow{at(counters.listtokens, n), at(counters.listtypes, n),
                                    at(counters.listfamilies, n)});
  }
  data.others = ProfileRow{counters.othertokens, counters.othertypes, 0};
  data.total = ProfileRow{counters.totaltokens, counters.totaltypes, counters.totalfamilies};
  // One column in batch mode, else filecount clamped to 0..kFileSlots: 70 files give 64 columns.
  data.columns =
      settings.BatchFiles ? 1 : std::clamp(filecount, 0, static_cast<int32_t>(kFileSlots));
  return data;
}

ProfileData collectprofile(const NodeStore& store, const RunCounters& counters,
                           const RunSettings& settings, int32_t filecount) {
  ProfileData data = collectprofilerows(counters, settings, filecount);
  const bool batch = settings.BatchFiles;
  TWordNode node;
  for (int32_t n = 1; n <= store.nodecount; ++n) {
    peeknode(store, n, node);
    if (node.word[0] == 0) continue;
    int32_t list = 0;
    std::vector<ProfileEntry>* into = nullptr;
    // Word nodes carry codes 1..kOtherCode and need freq > 0. Family nodes carry 100 × n for n up
    // to kStopCode and need famfreq > 0, so 300 becomes list 3. Every other node, like one with no
    // word, is skipped.
    if (node.list >= 1 && node.list <= kOtherCode && node.freq > 0) {
      list = node.list;
      into = &data.types;
    } else if (node.list >= kFamilyCode && node.list % kFamilyCode == 0 &&
               node.list / kFamilyCode <= kStopCode && node.famfreq > 0) {
      list = node.list / kFamilyCode;
      into = &data.families;
    } else {
      continue;
    }
    ProfileEntry entry;
    entry.word.assign(node.wordview());
    entry.list = list;
    entry.freq = node.freq;
    // A word's famfreq repeats its freq, so both kinds of entry fill the same fields.
    entry.famfreq = into == &data.families ? node.famfreq : node.freq;
    entry.range = noderange(node, filecount, batch);
    entry.filefreq.assign(node.filefreq, node.filefreq + data.columns);
    into->push_back(std::move(entry));
  }
  std::sort(data.types.begin(), data.types.end(), wordorder);
  std::sort(data.families.begin(), data.families.end(), wordorder);
  return data;
}

int32_t listofword(const ProfileData& data, std::string_view word) {
  const std::string_view key = cutword(word);
  const auto it = std::lower_bound(
      data.types.begin(), data.types.end(), key,
      [](const ProfileEntry& e, std::string_view w) { return comparewords(e.word, w) < 0; });
  // A miss, which includes an empty table, returns 0.
  if (it == data.types.end() || comparewords(it->word, key) != 0) return 0;
  return it->list;
}

}  // namespace tavix
