#include "figures/figures.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <unordered_map>

#include "base/fileerror.h"
#include "base/fileops.h"
#include "base/floatchars.h"
#include "base/limits.h"
#include "base/textfile.h"
#include "base/textutil.h"
#include "baselists/baselistformat.h"
#include "scan/linewords.h"
#include "scan/wordscanner.h"
#include "store/wordnode.h"

namespace tavix {
namespace {

void findcontextsin(std::vector<BeyondWord>& words, const TextSource& source,
                    const std::vector<int32_t>& firstfile);

bool wordorder(const ProfileEntry& a, const ProfileEntry& b) {
  return comparewords(a.word, b.word) < 0;
}

double percentof(int64_t part, int64_t total) {
  return total > 0 ? 100.0 * static_cast<double>(part) / static_cast<double>(total) : 0.0;
}

// A threshold in thousandths of a per cent, so that the comparisons are
// exact in whole numbers.
int64_t thousandths(double percent) { return std::llround(percent * 1000.0); }

// Whether part of total reaches percent.
bool reaches(int64_t part, int64_t total, double percent) {
  return total > 0 && part * 100000 >= thousandths(percent) * total;
}

// Whether a list code counts in the profile: a base list or none.
bool counted(int32_t list) { return list != kStopCode && list >= 1 && list <= kOtherCode; }

// Adds the words or families of from into the merged entries at their
// word, the counts of from's columns going to columns first.. of the merge.
void mergeentries(const std::vector<ProfileEntry>& from, int32_t first, int32_t columns,
                  std::vector<ProfileEntry>& into,
                  std::unordered_map<std::string, std::size_t>& where) {
  for (const ProfileEntry& e : from) {
    auto [it, isnew] = where.emplace(e.word, into.size());
    if (isnew) {
      ProfileEntry merged;
      merged.word = e.word;
      merged.list = e.list;
      merged.filefreq.assign(static_cast<std::size_t>(columns), 0);
      into.push_back(std::move(merged));
    }
    ProfileEntry& m = into[it->second];
    m.freq += e.freq;
    m.famfreq += e.famfreq;
    for (std::size_t c = 0; c < e.filefreq.size(); ++c) {
      const std::size_t at = static_cast<std::size_t>(first) + c;
      if (at < m.filefreq.size()) m.filefreq[at] += e.filefreq[c];
    }
  }
}

// The first list of steps (of cumulative tokens by list, cum(n - 1)) that
// reaches percent of total.
template <typename Cum>
int32_t firstreaching(std::size_t lists, const Cum& cum, int64_t total, double percent) {
  for (std::size_t n = 0; n < lists; ++n) {
    if (reaches(cum(n), total, percent)) return static_cast<int32_t>(n + 1);
  }
  return 0;
}

// Fixed-point text of value with decimals places, whatever the locale.
std::string fixed(double value, int decimals) {
  char buf[64];
  const auto res =
      fixedtochars(buf, buf + sizeof buf, value, decimals);
  return std::string(buf, res.ptr);
}

// The summary of one figure over the texts that have it.
struct Summary {
  double mean = 0, median = 0, sd = 0, min = 0, max = 0;
  int64_t count = 0;
};

Summary summary(std::vector<double> v, double none) {
  Summary s;
  s.count = static_cast<int64_t>(v.size());
  if (v.empty()) {
    s.mean = s.median = s.min = s.max = none;
    s.sd = std::nan("");
    return s;
  }
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  double sum = 0;
  for (const double x : v) sum += x;
  s.mean = sum / static_cast<double>(n);
  s.median = n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2.0;
  s.min = v.front();
  s.max = v.back();
  if (n < 2) {
    s.sd = std::nan("");
  } else {
    double squares = 0;
    for (const double x : v) squares += (x - s.mean) * (x - s.mean);
    s.sd = std::sqrt(squares / static_cast<double>(n - 1));
  }
  return s;
}

// Puts summary into the same figure of each of the five rows.
void place(const Summary& s, ProfileTables& t, double TextStat::*field) {
  t.mean.*field = s.mean;
  t.median.*field = s.median;
  t.sd.*field = s.sd;
  t.min.*field = s.min;
  t.max.*field = s.max;
}

void placeat(const Summary& s, ProfileTables& t, std::vector<double> TextStat::*field) {
  (t.mean.*field).push_back(s.mean);
  (t.median.*field).push_back(s.median);
  (t.sd.*field).push_back(s.sd);
  (t.min.*field).push_back(s.min);
  (t.max.*field).push_back(s.max);
}

void summarise(ProfileTables& t, std::size_t thresholds) {
  const std::size_t lists = static_cast<std::size_t>(t.numlists);
  t.counted = TextCounts{};
  t.counted.texts = static_cast<int64_t>(t.texts.size());
  const auto column = [&t](const auto& value, bool withwords) {
    std::vector<double> v;
    for (const TextRow& row : t.texts) {
      if (withwords && row.tokens <= 0) continue;
      v.push_back(static_cast<double>(value(row)));
    }
    return v;
  };
  place(summary(column([](const TextRow& r) { return r.tokens; }, false), 0.0), t,
        &TextStat::tokens);
  place(summary(column([](const TextRow& r) { return r.types; }, false), 0.0), t,
        &TextStat::types);
  place(summary(column([](const TextRow& r) { return r.othertokens; }, false), 0.0), t,
        &TextStat::othertokens);
  for (std::size_t n = 0; n < lists; ++n) {
    placeat(summary(column([n](const TextRow& r) { return r.listtokens[n]; }, false), 0.0), t,
            &TextStat::listtokens);
  }
  for (std::size_t n = 0; n < lists; ++n) {
    const Summary s =
        summary(column([n](const TextRow& r) { return r.cumpercent[n]; }, true), std::nan(""));
    placeat(s, t, &TextStat::cumpercent);
    t.counted.withwords = s.count;
  }
  if (lists == 0) {
    t.counted.withwords = static_cast<int64_t>(
        std::count_if(t.texts.begin(), t.texts.end(), [](const TextRow& r) { return r.tokens > 0; }));
  }
  for (std::size_t k = 0; k < thresholds; ++k) {
    std::vector<double> v;
    for (const TextRow& row : t.texts) {
      if (k < row.reach.size() && row.reach[k] > 0) v.push_back(row.reach[k]);
    }
    const Summary s = summary(std::move(v), 0.0);
    placeat(s, t, &TextStat::reach);
    t.counted.reaching.push_back(s.count);
  }
}

}  // namespace

ProfileData mergeprofiles(const std::vector<const ProfileData*>& profiles) {
  if (profiles.empty()) return {};
  if (profiles.size() == 1) return *profiles.front();
  ProfileData m;
  std::size_t lists = 0;
  for (const ProfileData* p : profiles) {
    lists = std::max(lists, p->lists.size());
    m.columns += p->columns;
  }
  m.lists.assign(lists, ProfileRow{});
  std::unordered_map<std::string, std::size_t> typeat;
  std::unordered_map<std::string, std::size_t> familyat;
  int32_t first = 0;
  for (const ProfileData* p : profiles) {
    for (std::size_t n = 0; n < p->lists.size(); ++n) m.lists[n].tokens += p->lists[n].tokens;
    m.others.tokens += p->others.tokens;
    m.total.tokens += p->total.tokens;
    mergeentries(p->types, first, m.columns, m.types, typeat);
    mergeentries(p->families, first, m.columns, m.families, familyat);
    first += p->columns;
  }
  for (std::vector<ProfileEntry>* entries : {&m.types, &m.families}) {
    for (ProfileEntry& e : *entries) {
      e.range = static_cast<int32_t>(
          std::count_if(e.filefreq.begin(), e.filefreq.end(), [](int32_t f) { return f > 0; }));
    }
    std::sort(entries->begin(), entries->end(), wordorder);
  }
  for (const ProfileEntry& e : m.types) {
    if (e.list >= 1 && static_cast<std::size_t>(e.list) <= lists) {
      ++m.lists[static_cast<std::size_t>(e.list) - 1].types;
    } else if (e.list == kOtherCode) {
      ++m.others.types;
    }
  }
  for (const ProfileEntry& e : m.families) {
    if (e.list >= 1 && static_cast<std::size_t>(e.list) <= lists) {
      ++m.lists[static_cast<std::size_t>(e.list) - 1].families;
    }
  }
  m.total.types = m.others.types;
  for (const ProfileRow& row : m.lists) {
    m.total.types += row.types;
    m.total.families += row.families;
  }
  return m;
}

int32_t reachinglist(const std::vector<CoverageStep>& steps, int64_t total, double percent,
                     bool known) {
  return firstreaching(
      steps.size(),
      [&](std::size_t n) { return known ? steps[n].knowncumtokens : steps[n].cumtokens; }, total,
      percent);
}

Coverage computecoverage(const ProfileData& profile, const std::vector<double>& thresholds,
                         const std::vector<std::string>& known) {
  Coverage c;
  c.total = profile.total.tokens;
  c.hasknown = !known.empty();
  // The known words' tokens by list code.
  std::vector<int64_t> knownby(kCodeSlots, 0);
  if (c.hasknown) {
    std::vector<std::string_view> sorted(known.begin(), known.end());
    std::sort(sorted.begin(), sorted.end(),
              [](std::string_view a, std::string_view b) { return comparewords(a, b) < 0; });
    for (const ProfileEntry& e : profile.types) {
      if (!counted(e.list)) continue;
      if (!std::binary_search(sorted.begin(), sorted.end(), std::string_view(e.word),
                              [](std::string_view a, std::string_view b) {
                                return comparewords(a, b) < 0;
                              })) {
        continue;
      }
      knownby[static_cast<std::size_t>(e.list)] += e.freq;
      c.known.tokens += e.freq;
      ++c.known.types;
      if (e.list == kOtherCode) {
        c.known.othertokens += e.freq;
        ++c.known.othertypes;
      }
    }
  }
  int64_t cum = 0;
  for (std::size_t n = 1; n <= profile.lists.size(); ++n) {
    CoverageStep step;
    step.list = static_cast<int32_t>(n);
    step.tokens = profile.lists[n - 1].tokens;
    cum += step.tokens;
    step.cumtokens = cum;
    step.cumpercent = percentof(cum, c.total);
    // Known words of a later list or of none count as covered too.
    int64_t beyond = 0;
    for (std::size_t code = n + 1; code < kCodeSlots; ++code) {
      if (code != static_cast<std::size_t>(kStopCode)) beyond += knownby[code];
    }
    step.knowncumtokens = cum + beyond;
    step.knowncumpercent = percentof(step.knowncumtokens, c.total);
    c.steps.push_back(step);
  }
  for (const double p : thresholds) {
    ThresholdReach r;
    r.percent = p;
    r.list = reachinglist(c.steps, c.total, p);
    if (c.hasknown) r.knownlist = reachinglist(c.steps, c.total, p, true);
    c.reach.push_back(r);
  }
  return c;
}

ProfileTables maketables(const std::vector<RunProfile>& run, const TextSource& source,
                         const FigureOptions& options) {
  ProfileTables t;
  std::vector<const ProfileData*> profiles;
  for (const RunProfile& p : run) {
    if (p.profile != nullptr) profiles.push_back(p.profile);
    t.files.insert(t.files.end(), p.files.begin(), p.files.end());
  }
  t.profile = mergeprofiles(profiles);
  const ProfileData& profile = t.profile;
  t.numlists = static_cast<int32_t>(profile.lists.size());
  t.coverage = computecoverage(profile, options.thresholds, options.known);

  // A row per count column.
  const std::size_t lists = profile.lists.size();
  const auto columns = static_cast<std::size_t>(std::max(profile.columns, 0));
  t.textscomplete = t.files.size() <= columns;
  for (std::size_t col = 0; col < columns && col < t.files.size(); ++col) {
    TextRow row;
    row.name = t.files[col];
    row.listtokens.assign(lists, 0);
    for (const ProfileEntry& e : profile.types) {
      if (!counted(e.list) || col >= e.filefreq.size()) continue;
      const int32_t f = e.filefreq[col];
      if (f <= 0) continue;
      row.tokens += f;
      ++row.types;
      if (e.list <= static_cast<int32_t>(lists)) {
        row.listtokens[static_cast<std::size_t>(e.list) - 1] += f;
      } else {
        row.othertokens += f;
      }
    }
    int64_t cum = 0;
    for (std::size_t n = 0; n < lists; ++n) {
      cum += row.listtokens[n];
      row.cumpercent.push_back(percentof(cum, row.tokens));
    }
    for (const double p : options.thresholds) {
      row.reach.push_back(firstreaching(
          lists,
          [&row](std::size_t n) {
            int64_t c = 0;
            for (std::size_t i = 0; i <= n; ++i) c += row.listtokens[i];
            return c;
          },
          row.tokens, p));
    }
    t.texts.push_back(std::move(row));
  }
  summarise(t, options.thresholds.size());

  // The words beyond the level.
  t.beyondlevel = options.beyondlevel < 0 || options.beyondlevel > t.numlists
                      ? t.numlists
                      : options.beyondlevel;
  std::vector<int32_t> firstfile;  // the first text each word occurs in, by its counts
  for (const ProfileEntry& e : profile.types) {
    if (!counted(e.list) || e.list <= t.beyondlevel) continue;
    const auto first = std::find_if(e.filefreq.begin(), e.filefreq.end(),
                                    [](int32_t f) { return f > 0; });
    // Counted only beyond the 64 columns: in any text from the 65th on.
    firstfile.push_back(first == e.filefreq.end()
                            ? -1
                            : static_cast<int32_t>(first - e.filefreq.begin()));
    BeyondWord w;
    w.word = e.word;
    w.list = e.list;
    w.freq = e.freq;
    w.range = e.range;
    t.beyond.push_back(std::move(w));
  }
  const bool kept = std::any_of(run.begin(), run.end(),
                                [](const RunProfile& p) { return p.headwords != nullptr; });
  if (kept && run.size() == 1 && run.front().headwords->size() == profile.types.size()) {
    t.headwords = *run.front().headwords;  // one profile: its words, in its order
  } else if (kept) {
    // As the run had them: a word's family from the first profile it is in.
    std::unordered_map<std::string_view, std::string_view> family;
    for (const RunProfile& p : run) {
      if (p.profile == nullptr || p.headwords == nullptr) continue;
      const std::vector<ProfileEntry>& types = p.profile->types;
      for (std::size_t i = 0; i < types.size() && i < p.headwords->size(); ++i) {
        family.emplace(types[i].word, (*p.headwords)[i]);
      }
    }
    t.headwords.reserve(profile.types.size());
    for (const ProfileEntry& e : profile.types) {
      const auto it = family.find(e.word);
      t.headwords.emplace_back(it == family.end() ? std::string_view() : it->second);
    }
  } else if (!source.lists.empty()) {
    t.headwords = findheadwords(profile.types, source.lists, source.chartable, source.encoding);
  } else {
    t.headwords.assign(profile.types.size(), std::string());
  }
  if (options.contexts) {
    TextSource texts = source;
    texts.files = t.files;
    findcontextsin(t.beyond, texts, firstfile);
  }
  return t;
}

namespace {

// The words looked for, in one flat table (open addressing, linear
// probing): a slot holds some bits of a word's hash and its index + 1 (0:
// empty), so that a word of a text, which most often is not looked for,
// costs a hash and a look at one or two neighbouring slots.
class WantedWords {
 public:
  explicit WantedWords(const std::vector<BeyondWord>& words) : words_(words) {
    std::size_t size = 16;
    while (size < words.size() * 2) size *= 2;
    slots_.assign(size, Slot{});
    mask_ = size - 1;
  }

  // Adds words[index] unless a word of the same text is there already.
  bool add(std::size_t index) {
    const std::string_view word(words_[index].word);
    const std::size_t hash = std::hash<std::string_view>{}(word);
    for (std::size_t at = hash & mask_;; at = (at + 1) & mask_) {
      Slot& slot = slots_[at];
      if (slot.index == 0) {
        slot = Slot{tag(hash), static_cast<uint32_t>(index + 1)};
        return true;
      }
      if (slot.tag == tag(hash) && words_[slot.index - 1].word == word) return false;
    }
  }

  // The index + 1 of word, or 0.
  std::size_t find(std::string_view word) const {
    const std::size_t hash = std::hash<std::string_view>{}(word);
    for (std::size_t at = hash & mask_;; at = (at + 1) & mask_) {
      const Slot& slot = slots_[at];
      if (slot.index == 0) return 0;
      if (slot.tag == tag(hash) && words_[slot.index - 1].word == word) return slot.index;
    }
  }

 private:
  struct Slot {
    uint32_t tag = 0;
    uint32_t index = 0;
  };
  static uint32_t tag(std::size_t hash) { return static_cast<uint32_t>(hash >> 32); }

  const std::vector<BeyondWord>& words_;
  std::vector<Slot> slots_;
  std::size_t mask_ = 0;
};

// Where a word is looked for: in one text, in any (kAnyText), or not at all
// (kNotWanted: found already, or the same text as another word).
constexpr int32_t kAnyText = -1;
constexpr int32_t kNotWanted = -2;

// The words of a line cut by the scan's own cutter; the bytes of the
// trimmed line are its texts and its words, in order, so a word's offset
// is what came before it.
struct Found {
  static constexpr bool kText = true;
  std::size_t at = 0;  // offset in the line of what comes next
  std::vector<std::pair<std::size_t, std::size_t>> words;  // index + 1, offset
  const WantedWords* wanted = nullptr;
  const std::vector<int32_t>* where = nullptr;  // by index: where each word is looked for
  int32_t file = 0;
  void text(std::string_view t) { at += t.size(); }
  void word(std::string_view w) {
    const std::size_t index = wanted->find(w);
    if (index != 0) {
      const int32_t in = (*where)[index - 1];
      if (in == file || in == kAnyText) words.emplace_back(index, at);
    }
    at += w.size();
  }
};

// The context of the word at offset (length bytes) of line, a line of a
// UTF-8 text decoded to Windows-1252, taken from rawline, the same line as
// the text has it: each character of line is one unit of rawline. "" when
// the two do not match so (a line cut for its length).
std::string utf8context(std::string_view line, std::string_view rawline, std::size_t offset,
                        std::size_t length) {
  std::vector<std::size_t> at;  // at[k]: where the k-th character of line is in rawline
  at.reserve(line.size() + 1);
  for (std::size_t r = 0; r < rawline.size();) {
    at.push_back(r);
    bool valid = false;
    char32_t cp = 0;
    r += nextutf8unit(rawline.data() + r, rawline.size() - r, valid, cp);
  }
  if (at.size() != line.size() || offset + length > line.size()) return {};
  at.push_back(rawline.size());
  const std::size_t from = at[offset];
  const std::size_t to = at[offset + length];
  // About as many characters as a context of a Windows-1252 line.
  const std::size_t width = 80 * rawline.size() / std::max<std::size_t>(line.size(), 1);
  const std::string cut = contextline(rawline, from, to - from, std::max<std::size_t>(width, 80));
  // A cut end may split a character: only whole characters are kept.
  std::string out;
  for (std::size_t r = 0; r < cut.size();) {
    bool valid = false;
    char32_t cp = 0;
    const std::size_t n = nextutf8unit(cut.data() + r, cut.size() - r, valid, cp);
    if (valid) out.append(cut, r, n);
    r += n;
  }
  return out;
}

// findcontexts, with the text of every word's first occurrence when it is
// known (firstfile[i] for words[i]; -1 or no list: any text), so that each
// text is read only up to the last first occurrence it holds.
void findcontextsin(std::vector<BeyondWord>& words, const TextSource& source,
                    const std::vector<int32_t>& firstfile) {
  // One table of every word looked for, each with the text it is looked for
  // in; a word is found once, and a text read only while it holds words not
  // yet found.
  WantedWords wanted(words);
  std::vector<int32_t> where(words.size(), kNotWanted);
  std::vector<std::size_t> left(source.files.size(), 0);  // words looked for in each text
  std::size_t leftanywhere = 0;
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (words[i].file >= 0) continue;
    int32_t first = i < firstfile.size() ? firstfile[i] : kAnyText;
    if (first < 0 || static_cast<std::size_t>(first) >= left.size()) first = kAnyText;
    if (!wanted.add(i)) continue;
    where[i] = first;
    if (first >= 0) {
      ++left[static_cast<std::size_t>(first)];
    } else {
      ++leftanywhere;
    }
  }
  LineWords cutter(source.chartable, source.ignoreangle);
  std::string rawline;
  Found found;
  found.wanted = &wanted;
  found.where = &where;
  std::string line;
  for (std::size_t file = 0; file < source.files.size(); ++file) {
    if (left[file] == 0 && leftanywhere == 0) continue;
    const std::string& name = source.files[file];
    if (iswordperfect(name)) continue;
    TextReader in;
    in.open(name, source.encoding);
    // A text read as UTF-8 is read a second time as it is, line by line
    // beside the first, for contexts in its own characters.
    TextReader raw;
    if (in.utf8()) raw.open(name);
    int64_t number = 0;
    const auto here = static_cast<int32_t>(file);
    found.file = here;
    while ((left[file] > 0 || leftanywhere > 0) && in.readline(line)) {
      ++number;
      if (raw.isopen() && !raw.readline(rawline)) raw.close();
      if (raw.isopen() && number == 1 && rawline.compare(0, kUtf8Bom.size(), kUtf8Bom) == 0) {
        rawline.erase(0, kUtf8Bom.size());
      }
      const std::size_t lead = trimcontrol(line).data() - line.data();
      found.at = lead;
      found.words.clear();
      cutter.startline(true);
      cutter.add(line, found);
      cutter.endline(found);
      for (const auto& [index, offset] : found.words) {
        const std::size_t i = index - 1;
        if (where[i] == kNotWanted) continue;  // met twice in this line
        BeyondWord& w = words[i];
        w.file = here;
        w.line = number;
        w.context = contextline(line, offset, w.word.size());
        if (raw.isopen()) w.context8 = utf8context(line, rawline, offset, w.word.size());
        if (where[i] >= 0) {
          --left[static_cast<std::size_t>(where[i])];
        } else {
          --leftanywhere;
        }
        where[i] = kNotWanted;
      }
    }
    in.close();
    if (raw.isopen()) raw.close();
  }
}

}  // namespace

void findcontexts(std::vector<BeyondWord>& words, const TextSource& source) {
  findcontextsin(words, source, {});
}

std::vector<std::string> findheadwords(const std::vector<ProfileEntry>& types,
                                       const std::vector<std::string>& lists,
                                       const CharTable& chartable, TextEncoding encoding) {
  std::vector<std::string> headwords(types.size());
  // The words wanted from each list.
  std::vector<std::unordered_map<std::string, std::size_t>> wanted(lists.size());
  for (std::size_t i = 0; i < types.size(); ++i) {
    const int32_t list = types[i].list;
    if (list >= 1 && static_cast<std::size_t>(list) <= lists.size()) {
      wanted[static_cast<std::size_t>(list) - 1].emplace(types[i].word, i);
    }
  }
  std::string line;
  std::string word;
  for (std::size_t n = 0; n < lists.size(); ++n) {
    if (wanted[n].empty() || !fileexists(lists[n])) continue;
    TextReader in;
    in.open(lists[n], encoding);
    std::string headword;
    while (!wanted[n].empty() && in.readline(line)) {
      if (isemptyline(line) || iscommentline(line)) continue;
      const bool member = ismemberline(line);
      uppercase(line);
      int32_t pos = 1;
      if (!getword(chartable, false, line, pos, word)) continue;
      if (!member) headword = word;
      if (headword.empty()) continue;
      const auto it = wanted[n].find(word);
      if (it == wanted[n].end()) continue;
      headwords[it->second] = headword;
      wanted[n].erase(it);
    }
    in.close();
  }
  return headwords;
}

std::string contextline(std::string_view line, std::size_t offset, std::size_t length,
                        std::size_t width) {
  offset = std::min(offset, line.size());
  length = std::min(length, line.size() - offset);
  // Tabs and other control characters read as blanks.
  std::string text(line);
  for (char& c : text) {
    if (static_cast<unsigned char>(c) < 32 || c == 127) c = ' ';
  }
  std::size_t begin = text.find_first_not_of(' ');
  if (begin == std::string::npos) return {};
  std::size_t end = text.find_last_not_of(' ') + 1;
  begin = std::min(begin, offset);
  end = std::max(end, offset + length);
  if (end - begin <= width) return text.substr(begin, end - begin);

  // Cut around the word: as much before it as after it.
  const std::size_t room = width > length ? width - length : 0;
  std::size_t from = offset > room / 2 ? offset - room / 2 : 0;
  from = std::max(from, begin);
  std::size_t to = std::min(end, from + std::max(width, length));
  if (to - from < width && from > begin) from = to > width ? std::max(begin, to - width) : begin;
  // At blanks where they are near: no word cut in two at the ends.
  const std::size_t slack = 12;
  if (from > begin) {
    const std::size_t blank = text.find(' ', from);
    if (blank != std::string::npos && blank < offset && blank - from <= slack) from = blank + 1;
  }
  if (to < end) {
    const std::size_t blank = text.rfind(' ', to);
    if (blank != std::string::npos && blank >= offset + length && to - blank <= slack) to = blank;
  }
  std::string out;
  if (from > begin) out += "...";
  std::string_view middle(text.data() + from, to - from);
  while (!middle.empty() && middle.front() == ' ' && from > begin) middle.remove_prefix(1);
  while (!middle.empty() && middle.back() == ' ' && to < end) middle.remove_suffix(1);
  out += middle;
  if (to < end) out += "...";
  return out;
}

std::vector<std::string> readknownwords(const std::string& name, const CharTable& chartable,
                                        TextEncoding encoding, const RunControl* control,
                                        KnownRead* read) {
  std::vector<std::string> words;
  KnownRead seen;
  TextReader in;
  in.open(name, encoding, kMaxSettingsFileBytes, "a known-words list");
  in.setcontrol(control);
  std::string line;
  std::string word;
  int64_t number = 0;
  while (in.readline(line)) {
    ++number;
    if (isemptyline(line) || iscommentline(line)) continue;
    uppercase(line);
    int32_t pos = 1;
    int32_t count = 0;
    while (getword(chartable, false, line, pos, word)) {
      words.push_back(word);
      ++count;
    }
    if (count == 0) continue;
    ++seen.lines;
    if (count > 1) {
      ++seen.multiwordlines;
      if (seen.multiwordat.size() < kKnownLinesNamed) seen.multiwordat.push_back(number);
    }
  }
  in.close();
  if (words.empty()) throw FileError("read", name, "it holds no words");
  std::sort(words.begin(), words.end(),
            [](const std::string& a, const std::string& b) { return comparewords(a, b) < 0; });
  words.erase(std::unique(words.begin(), words.end()), words.end());
  if (read != nullptr) *read = std::move(seen);
  return words;
}

std::string thresholdproblem(std::string_view text, std::vector<double>& thresholds) {
  std::vector<double> parsed;
  std::vector<int64_t> applied;  // in thousandths
  while (true) {
    const std::size_t comma = text.find(',');
    std::string_view item = text.substr(0, comma);
    while (!item.empty() && item.front() == ' ') item.remove_prefix(1);
    while (!item.empty() && item.back() == ' ') item.remove_suffix(1);
    const std::string shown(item);
    if (item.empty()) return "a threshold is missing";
    if (item.find_first_not_of("0123456789.") != std::string_view::npos) {
      return "'" + shown + "' is not a number";
    }
    double value = 0;
    const auto res = doublefromchars(item.data(), item.data() + item.size(), value);
    if (res.ec != std::errc() || res.ptr != item.data() + item.size()) {
      return "'" + shown + "' is not a number";
    }
    if (!(value > 0.0 && value <= 100.0) || thousandths(value) == 0) {
      return "'" + shown + "' is not above 0 and at most 100";
    }
    // Thresholds are applied to the thousandth of a per cent: a finer one
    // would be applied as another, under its label.
    const int64_t t = thousandths(value);
    if (std::abs(value * 1000.0 - static_cast<double>(t)) > 1e-6) {
      return "'" + shown + "' has more than three decimals";
    }
    if (std::find(applied.begin(), applied.end(), t) != applied.end()) {
      return "'" + shown + "' is given twice";
    }
    applied.push_back(t);
    parsed.push_back(static_cast<double>(t) / 1000.0);
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  thresholds = std::move(parsed);
  return {};
}

bool parsethresholds(std::string_view text, std::vector<double>& thresholds) {
  return thresholdproblem(text, thresholds).empty();
}

std::string thresholdtext(double percent) {
  std::string s = fixed(static_cast<double>(thousandths(percent)) / 1000.0, 3);
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}

double thresholdvalue(double percent) {
  return static_cast<double>(thousandths(percent)) / 1000.0;
}

std::string coverageline(const Coverage& coverage) {
  const auto part = [&coverage](bool known) {
    std::string s;
    for (const ThresholdReach& r : coverage.reach) {
      if (!s.empty()) s += ", ";
      const int32_t list = known ? r.knownlist : r.list;
      s += thresholdtext(r.percent) + "%: ";
      if (list > 0) {
        s += "list " + std::to_string(list);
      } else if (coverage.steps.empty() || coverage.total <= 0) {
        s += "not reached";
      } else {
        // How far the lists get: the coverage of them all.
        const CoverageStep& last = coverage.steps.back();
        const int64_t covered = known ? last.knowncumtokens : last.cumtokens;
        const int64_t hundredths = (covered * 20000 / coverage.total + 1) / 2;
        s += "not reached (" + fixed(static_cast<double>(hundredths) / 100.0, 2) + "% at list " +
             std::to_string(last.list) + ")";
      }
    }
    return s;
  };
  std::string line = part(false);
  if (coverage.hasknown) line += "; with known words " + part(true);
  return line;
}

}  // namespace tavix

namespace tavix {

BeyondCount beyondcount(const ProfileData& profile, int32_t level) {
  BeyondCount c;
  const auto lists = static_cast<int32_t>(profile.lists.size());
  c.level = level < 0 || level > lists ? lists : level;
  // From the profile rows, which a run keeps even when it keeps no word,
  // and whose totals stay exact where a word's count saturates.
  for (int32_t n = c.level + 1; n <= lists; ++n) {
    c.types += profile.lists[static_cast<std::size_t>(n - 1)].types;
    c.tokens += profile.lists[static_cast<std::size_t>(n - 1)].tokens;
  }
  c.types += profile.others.types;
  c.tokens += profile.others.tokens;
  return c;
}

}  // namespace tavix
