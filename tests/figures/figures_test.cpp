/*
 * Tests the figures code on profiles built in memory: how far the token totals of the lists reach
 * towards percentage thresholds, the per-text tables made by maketables, context lines cut around
 * a word, the parsing of thresholds and the reading of known-word files. The helpers word and
 * profileof stand in for collected profiles, so most tests open no files. The context and
 * known-word tests write real files into a TempDir. The coverage and context-line cases run as
 * parameterized suites named by each case's name field.
 */
#include "figures/figures.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include <string>
#include <vector>

#include "base/fileerror.h"
#include "base/limits.h"
#include "base/textcodec.h"
#include "scan/chartable.h"
#include "support/tempdir.h"

namespace tavix {
namespace {

// Family frequency is set equal to freq. With no per-text counts given, one text holding all of
// freq is assumed. Range counts the texts where the word occurs, so {3, 0, 1} gives a range of 2.
ProfileEntry word(const std::string& w, int32_t list, int32_t freq,
                  std::vector<int32_t> filefreq = {}) {
  ProfileEntry e;
  e.word = w;
  e.list = list;
  e.freq = freq;
  e.famfreq = freq;
  if (filefreq.empty()) filefreq = {freq};
  e.filefreq = filefreq;
  e.range = 0;
  for (const int32_t f : filefreq) e.range += f > 0 ? 1 : 0;
  return e;
}

// A profile as collectprofile gives it: the rows from the words (the stop
// list's words left out of the totals), families one per word of a list.
ProfileData profileof(int32_t lists, std::vector<ProfileEntry> types) {
  ProfileData p;
  p.lists.assign(static_cast<std::size_t>(lists), ProfileRow{});
  // Every entry is taken to have as many per-text counts as the first one; an empty profile still
  // has one column.
  p.columns = types.empty() ? 1 : static_cast<int32_t>(types.front().filefreq.size());
  for (const ProfileEntry& e : types) {
    // Stop-list words add nothing to the rows or totals, yet stay in p.types, as S does in the
    // tests below.
    if (e.list == kStopCode) continue;
    // Lists are numbered from 1, so list n fills lists[n - 1]; words on no list go to others.
    ProfileRow& row = e.list == kOtherCode ? p.others : p.lists[static_cast<std::size_t>(e.list) - 1];
    row.tokens += e.freq;
    row.types += 1;
    // Only words of a list make a family, so families counts one per listed word and none for
    // others.
    if (e.list != kOtherCode) {
      row.families += 1;
      p.total.families += 1;
    }
    p.total.tokens += e.freq;
    p.total.types += 1;
  }
  p.types = std::move(types);
  // Kept in word order, so tests can index types alphabetically.
  std::sort(p.types.begin(), p.types.end(),
            [](const ProfileEntry& a, const ProfileEntry& b) { return a.word < b.word; });
  return p;
}

// Tokens of lists 1, 2, 3 and of none; the thresholds; the list reaching each.
struct CoverageCase {
  const char* name;
  std::vector<int32_t> tokens;  // lists 1..n, then none
  std::vector<double> thresholds;
  std::vector<int32_t> reached;  // 0: not reached
};

void PrintTo(const CoverageCase& c, std::ostream* os) { *os << c.name; }

class CoverageTest : public testing::TestWithParam<CoverageCase> {};

TEST_P(CoverageTest, FirstListReachingEachThreshold) {
  const CoverageCase& c = GetParam();
  std::vector<ProfileEntry> types;
  // The last count belongs to no list, so {95, 3, 2, 0} means three lists; "no_lists" with {7} has
  // zero lists and all its tokens on none.
  const auto lists = static_cast<int32_t>(c.tokens.size()) - 1;
  for (std::size_t i = 0; i < c.tokens.size(); ++i) {
    // A zero count adds no word, so that list has no types at all, as list 2 of
    // "fractional_threshold" shows.
    if (c.tokens[i] == 0) continue;
    const int32_t list = static_cast<int32_t>(i) + 1 <= lists ? static_cast<int32_t>(i) + 1 : kOtherCode;
    types.push_back(word("W" + std::to_string(i), list, c.tokens[i]));
  }
  const Coverage cov = computecoverage(profileof(lists, types), c.thresholds, {});
  ASSERT_EQ(cov.reach.size(), c.reached.size());
  for (std::size_t k = 0; k < c.reached.size(); ++k) {
    EXPECT_EQ(cov.reach[k].list, c.reached[k]) << c.thresholds[k] << "%";
    EXPECT_EQ(cov.reach[k].knownlist, 0);
  }
  // The steps add up the lists.
  int64_t cum = 0;
  // Step n holds the running sum of lists 1 to n + 1; for "just_below_the_boundary" that is 9499,
  // 9800, 9900.
  for (std::size_t n = 0; n < cov.steps.size(); ++n) {
    cum += c.tokens[n];
    EXPECT_EQ(cov.steps[n].cumtokens, cum);
  }
}

// Reaching means at least the threshold: 95 of 100 reaches 95% at list 1. In
// "just_below_the_boundary", list 1 is 94.99% of 10000 and list 2 is exactly 98%, so both 95 and
// 98 fall to list 2; the 100 tokens on none keep 99.01 out of reach. In "fractional_threshold",
// 975 of 1000 meets 97.5 at list 1, 97.6 needs list 3 (99.9%), and 99.95 is never reached.
const CoverageCase kCoverageCases[] = {
    {"on_a_list_boundary", {95, 3, 2, 0}, {95, 98}, {1, 2}},
    {"just_below_the_boundary", {9499, 301, 100, 100}, {95, 98, 99, 99.01}, {2, 2, 3, 0}},
    {"fractional_threshold", {975, 0, 24, 1}, {97.5, 97.6, 99.9, 99.95}, {1, 3, 3, 0}},
    {"hundred_per_cent", {10, 0, 0, 0}, {100}, {1}},
    {"not_reached", {50, 20, 10, 20}, {95, 98}, {0, 0}},
    {"no_tokens", {0, 0, 0, 0}, {95}, {0}},
    {"no_lists", {7}, {95}, {0}},
};

INSTANTIATE_TEST_SUITE_P(Thresholds, CoverageTest, testing::ValuesIn(kCoverageCases),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(Coverage, KnownWordsCountAsCoveredFromTheFirstList) {
  // Known: B (list 2), C (none), S (left out by the stop list), Z (not in the texts).
  const ProfileData p = profileof(
      2, {word("A", 1, 90), word("B", 2, 5), word("C", kOtherCode, 4), word("D", kOtherCode, 1),
          word("S", kStopCode, 50)});
  // Total is 100 (A 90, B 5, C 4, D 1; S is left out). Known words present are B and C, 9 tokens,
  // 4 of them on no list. At step 0 the known count is 90 + 5 + 4 = 99. At step 1 it is 95 + 4 =
  // 99, since B is now in the list sum.
  const Coverage cov = computecoverage(p, {95, 99}, {"Z", "S", "C", "B"});
  ASSERT_TRUE(cov.hasknown);
  EXPECT_EQ(cov.total, 100);
  EXPECT_EQ(cov.known.tokens, 9);
  EXPECT_EQ(cov.known.types, 2);
  EXPECT_EQ(cov.known.othertokens, 4);
  EXPECT_EQ(cov.known.othertypes, 1);
  ASSERT_EQ(cov.steps.size(), 2u);
  EXPECT_EQ(cov.steps[0].cumtokens, 90);
  EXPECT_EQ(cov.steps[0].knowncumtokens, 99);  // A, then B of list 2 and C known
  EXPECT_EQ(cov.steps[1].cumtokens, 95);
  EXPECT_EQ(cov.steps[1].knowncumtokens, 99);  // B no more counted twice
  EXPECT_EQ(cov.reach[0].list, 2);
  EXPECT_EQ(cov.reach[0].knownlist, 1);
  EXPECT_EQ(cov.reach[1].list, 0);
  EXPECT_EQ(cov.reach[1].knownlist, 1);
  // A threshold not reached says how far the lists get.
  EXPECT_EQ(coverageline(cov),
            "95%: list 2, 99%: not reached (95.00% at list 2); with known words 95%: list 1, "
            "99%: list 1");
  // Past list 1 are B 5, C 4 and D 1, giving 10 tokens; S, a stop-list word, is not counted.
  const BeyondCount beyond = beyondcount(p, 1);
  EXPECT_EQ(beyond.level, 1);
  EXPECT_EQ(beyond.types, 3);  // B, C, D; S left out
  EXPECT_EQ(beyond.tokens, 10);
  // With level -1 the count is 2, matching the words on no list, C and D.
  EXPECT_EQ(beyondcount(p, -1).types, 2);
}

TEST(Tables, TextRowsAddUpToTheProfile) {
  // Three texts; S left out by the stop list.
  const ProfileData p = profileof(
      2, {word("A", 1, 6, {3, 2, 1}), word("B", 2, 2, {0, 2, 0}), word("C", kOtherCode, 4, {1, 0, 3}),
          word("S", kStopCode, 3, {1, 1, 1})});
  FigureOptions options;
  // With contexts off, the made-up text names are never opened and an empty TextSource will do.
  options.contexts = false;
  const ProfileTables t =
      maketables({RunProfile{&p, {"x.txt", "y.txt", "z.txt"}}}, TextSource{}, options);
  ASSERT_EQ(t.texts.size(), 3u);
  EXPECT_TRUE(t.textscomplete);
  int64_t tokens = 0;
  std::vector<int64_t> bylist(2, 0);
  int64_t others = 0;
  for (const TextRow& r : t.texts) {
    tokens += r.tokens;
    bylist[0] += r.listtokens[0];
    bylist[1] += r.listtokens[1];
    others += r.othertokens;
    EXPECT_EQ(r.tokens, r.listtokens[0] + r.listtokens[1] + r.othertokens) << r.name;
  }
  EXPECT_EQ(tokens, p.total.tokens);
  EXPECT_EQ(bylist[0], p.lists[0].tokens);
  EXPECT_EQ(bylist[1], p.lists[1].tokens);
  EXPECT_EQ(others, p.others.tokens);
  // x: A 3, C 1; y: A 2, B 2; z: A 1, C 3.
  EXPECT_EQ(t.texts[0].types, 2);
  EXPECT_DOUBLE_EQ(t.texts[1].cumpercent[0], 50.0);
  EXPECT_EQ(t.texts[0].reach, (std::vector<int32_t>{0, 0}));
  EXPECT_EQ(t.texts[1].reach, (std::vector<int32_t>{2, 2}));
  EXPECT_DOUBLE_EQ(t.mean.tokens, 4.0);
  EXPECT_DOUBLE_EQ(t.min.tokens, 4.0);
  EXPECT_DOUBLE_EQ(t.max.othertokens, 3.0);
  EXPECT_DOUBLE_EQ(t.min.cumpercent[0], 25.0);
  EXPECT_DOUBLE_EQ(t.max.cumpercent[1], 100.0);
  // Beyond the last list: C alone (S is left out), first met in x.
  ASSERT_EQ(t.beyond.size(), 1u);
  EXPECT_EQ(t.beyond[0].word, "C");
  EXPECT_EQ(t.beyond[0].list, kOtherCode);
  EXPECT_EQ(t.beyond[0].range, 2);
}

// Every text's token count enters the summary, but shares and reach come only from texts with
// words. The deviations are sample ones, with n - 1: counts 4, 0 and 2 give 2, and shares 75 and
// 50 give sqrt(312.5) ≈ 17.6777. One value alone thus has no deviation.
TEST(Tables, SummaryLeavesOutTheSharesOfATextWithoutWords) {
  // x: A 3, C 1; y: no words; z: A 1, B 1.
  const ProfileData p = profileof(
      2, {word("A", 1, 4, {3, 0, 1}), word("B", 2, 1, {0, 0, 1}), word("C", kOtherCode, 1, {1, 0, 0})});
  FigureOptions options;
  options.contexts = false;
  // At 75%, x reaches at list 1 and z at list 2 (50% then 100%); x never reaches 100% because C is
  // on no list, so 100% is reached by z alone.
  options.thresholds = {75, 100};
  const ProfileTables t =
      maketables({RunProfile{&p, {"x.txt", "y.txt", "z.txt"}}}, TextSource{}, options);
  ASSERT_EQ(t.texts.size(), 3u);
  EXPECT_EQ(t.counted.texts, 3);
  EXPECT_EQ(t.counted.withwords, 2);
  EXPECT_EQ(t.counted.reaching, (std::vector<int64_t>{2, 1}));
  // Counts over every text: 4, 0, 2.
  EXPECT_DOUBLE_EQ(t.mean.tokens, 2.0);
  EXPECT_DOUBLE_EQ(t.median.tokens, 2.0);
  EXPECT_DOUBLE_EQ(t.sd.tokens, 2.0);
  EXPECT_DOUBLE_EQ(t.min.tokens, 0.0);
  // Shares over x and z only: 75 and 50, not pulled down by y's none.
  EXPECT_DOUBLE_EQ(t.mean.cumpercent[0], 62.5);
  EXPECT_DOUBLE_EQ(t.median.cumpercent[0], 62.5);
  EXPECT_DOUBLE_EQ(t.min.cumpercent[0], 50.0);
  EXPECT_NEAR(t.sd.cumpercent[0], 17.6777, 1e-4);
  // A threshold's list over the texts reaching it: 75% at 1 (x) and 2 (z),
  // 100% at 2 (z alone, whose deviation is not defined).
  EXPECT_DOUBLE_EQ(t.mean.reach[0], 1.5);
  EXPECT_DOUBLE_EQ(t.mean.reach[1], 2.0);
  EXPECT_TRUE(std::isnan(t.sd.reach[1]));
}

// Two runs of one text each become two columns. A's counts 3 and 2 sit side by side and give it a
// range of 2. The totals add to 8 tokens over three distinct words.
TEST(Tables, BatchProfilesMergeIntoOneRowPerText) {
  const ProfileData a = profileof(2, {word("A", 1, 3), word("C", kOtherCode, 1)});
  const ProfileData b = profileof(2, {word("A", 1, 2), word("B", 2, 2)});
  FigureOptions options;
  options.contexts = false;
  options.beyondlevel = 1;
  const ProfileTables t = maketables(
      {RunProfile{&a, {"a.txt"}}, RunProfile{&b, {"b.txt"}}}, TextSource{}, options);
  EXPECT_EQ(t.profile.columns, 2);
  EXPECT_EQ(t.profile.total.tokens, 8);
  EXPECT_EQ(t.profile.total.types, 3);
  EXPECT_EQ(t.profile.lists[0].tokens, 5);
  EXPECT_EQ(t.profile.lists[0].types, 1);
  EXPECT_EQ(t.profile.others.types, 1);
  ASSERT_EQ(t.profile.types.size(), 3u);
  EXPECT_EQ(t.profile.types[0].filefreq, (std::vector<int32_t>{3, 2}));
  EXPECT_EQ(t.profile.types[0].range, 2);
  ASSERT_EQ(t.texts.size(), 2u);
  EXPECT_EQ(t.texts[0].tokens, 4);
  EXPECT_EQ(t.texts[1].tokens, 4);
  // Beyond list 1: B (list 2) and C (none).
  ASSERT_EQ(t.beyond.size(), 2u);
  EXPECT_EQ(t.beyond[0].list, 2);
  EXPECT_EQ(t.beyond[1].list, kOtherCode);
}

TEST(Tables, ContextOfTheFirstOccurrence) {
  const TempDir dir;
  // CRLF line ends must not show up in the context text.
  dir.write("a.txt", "The cat sat.\r\nA zebra, then a quagga.\r\n");
  dir.write("b.txt", "# quagga in a comment\r\nzebra again; quagga here\r\n");
  const ProfileData p = profileof(
      1, {word("THE", 1, 1, {1, 0}), word("ZEBRA", kOtherCode, 2, {1, 1}),
          word("QUAGGA", kOtherCode, 2, {1, 1}), word("HERE", kOtherCode, 1, {0, 1})});
  TextSource source;
  source.chartable = defaultchartable();
  FigureOptions options;
  const ProfileTables t =
      maketables({RunProfile{&p, {dir.path() + "a.txt", dir.path() + "b.txt"}}}, source, options);
  ASSERT_EQ(t.beyond.size(), 3u);  // HERE, QUAGGA, ZEBRA
  EXPECT_EQ(t.beyond[0].word, "HERE");
  EXPECT_EQ(t.beyond[0].file, 1);
  EXPECT_EQ(t.beyond[0].line, 2);  // the comment line holds no words
  EXPECT_EQ(t.beyond[0].context, "zebra again; quagga here");
  EXPECT_EQ(t.beyond[1].file, 0);
  EXPECT_EQ(t.beyond[1].line, 2);
  EXPECT_EQ(t.beyond[1].context, "A zebra, then a quagga.");
  EXPECT_EQ(t.beyond[1].context8, "");  // read as Windows-1252
}

// The byte-order mark makes the text read as UTF-8, so context8 keeps the Greek and the kangaroo.
// The first line comes back whole, without the mark.
TEST(Tables, ContextOfAUtf8TextKeepsItsOwnCharacters) {
  const TempDir dir;
  // A byte-order mark, Greek, a kangaroo beyond every code page, and a
  // line long enough to be cut.
  const std::string greek = "\xCE\xBB\xCF\x8C\xCE\xB3\xCE\xBF\xCF\x82";  // λόγος
  const std::string kangaroo = "\xF0\x9F\xA6\x98";
  std::string longline;
  // Thirty six-byte Greek words on each side of quagga make the line far longer than a context, so
  // it must be cut at both ends.
  for (int i = 0; i < 30; ++i) longline += greek + " ";
  dir.write("u.txt", "\xEF\xBB\xBF" + greek + " " + kangaroo + " zebra caf\xC3\xA9\n" +
                         longline + "quagga " + longline + "\n");
  const ProfileData p = profileof(
      1, {word("ZEBRA", kOtherCode, 1, {1}), word("QUAGGA", kOtherCode, 1, {1})});
  TextSource source;
  source.chartable = defaultchartable();
  const ProfileTables t =
      maketables({RunProfile{&p, {dir.path() + "u.txt"}}}, source, FigureOptions{});
  ASSERT_EQ(t.beyond.size(), 2u);  // QUAGGA, ZEBRA
  EXPECT_EQ(t.beyond[1].context8, greek + " " + kangaroo + " zebra caf\xC3\xA9");
  const std::string& cut = t.beyond[0].context8;
  EXPECT_NE(cut.find(" quagga "), std::string::npos) << cut;
  EXPECT_EQ(cut.substr(0, 3), "...");
  EXPECT_EQ(cut.substr(cut.size() - 3), "...");
  // Whole characters only, about 80 of them.
  bool invalid = false;
  (void)utf8to1252(cut, &invalid, false);
  EXPECT_FALSE(invalid) << cut;
  // Converted to one byte a character, the size serves as a character count.
  const std::string chars = utf8to1252(cut, nullptr, false);
  EXPECT_GT(chars.size(), 60u);
  EXPECT_LT(chars.size(), 100u);
}

struct ContextCase {
  const char* name;
  std::string line;
  std::string word;
  std::string expected;
};

void PrintTo(const ContextCase& c, std::ostream* os) { *os << c.name; }

class ContextLineTest : public testing::TestWithParam<ContextCase> {};

TEST_P(ContextLineTest, CutsAroundTheWord) {
  const ContextCase& c = GetParam();
  const std::size_t at = c.line.find(c.word);
  ASSERT_NE(at, std::string::npos);
  // Context width 40; blanks at the ends are dropped and tabs become blanks. A cut end is marked
  // with "..." ("word_in_the_middle" keeps the 36 characters from five to eleven), hence the
  // allowance of 6 below.
  const std::string got = contextline(c.line, at, c.word.size(), 40);
  EXPECT_EQ(got, c.expected);
  EXPECT_NE(got.find(c.word), std::string::npos);
  EXPECT_LE(got.size(), 40u + 6u);
}

const std::string kLong =
    "one two three four five six seven eight nine ten eleven twelve thirteen fourteen";

const ContextCase kContextCases[] = {
    {"short_line_whole_without_blanks_at_ends", "\t  A zebra here.  ", "zebra", "A zebra here."},
    {"word_at_the_start", kLong, "one", "one two three four five six seven eight..."},
    {"word_at_the_end", kLong, "fourteen", "...ten eleven twelve thirteen fourteen"},
    {"word_in_the_middle", kLong, "eight", "...five six seven eight nine ten eleven..."},
    {"tabs_read_as_blanks", "a\tb\tword", "word", "a b word"},
};

INSTANTIATE_TEST_SUITE_P(Lines, ContextLineTest, testing::ValuesIn(kContextCases),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(Thresholds, Parse) {
  struct {
    const char* text;
    bool ok;
    std::vector<double> value;
  } const cases[] = {
      {"95,98", true, {95, 98}},
      {"90, 95 ,98", true, {90, 95, 98}},
      {"97.5", true, {97.5}},
      {"100", true, {100}},
      {"0", false, {}},
      {"100.5", false, {}},
      {"", false, {}},
      {"95,", false, {}},
      {"-5", false, {}},
      {"9e1", false, {}},
      {"95;98", false, {}},
      // Exact: what thousandths cannot hold is refused, not rounded.
      {"99.995", true, {99.995}},
      {"97.5000", true, {97.5}},
      {"99.99", true, {99.99}},
      {"99.9951", false, {}},
      {"97.5004", false, {}},
      // Each threshold once.
      {"95,95", false, {}},
      {"95,98,95.0", false, {}},
  };
  for (const auto& c : cases) {
    // Starting from {1} shows that a refused text leaves the vector unchanged.
    std::vector<double> v{1};
    EXPECT_EQ(parsethresholds(c.text, v), c.ok) << c.text;
    EXPECT_EQ(v, c.ok ? c.value : std::vector<double>{1}) << c.text;
  }
  EXPECT_EQ(thresholdtext(95), "95");
  EXPECT_EQ(thresholdtext(97.5), "97.5");
  EXPECT_EQ(thresholdtext(99.995), "99.995");
  // Exact equality: thousandths come back as the same double as the literal.
  EXPECT_EQ(thresholdvalue(99.995), 99.995);
  EXPECT_EQ(thresholdvalue(95), 95);
  std::vector<double> v;
  // The problem text names the offending item as written.
  EXPECT_EQ(thresholdproblem("90,95,95", v), "'95' is given twice");
  EXPECT_EQ(thresholdproblem("97.5004", v), "'97.5004' has more than three decimals");
}

TEST(KnownWords, BaseListFormatOrOneWordALine) {
  const TempDir dir;
  // Lines are 1 "# names", 2 London, 3 "paris 12", 4 PARISIAN, 5 "*Romes", 6 empty, 7 london, 8
  // O'Brien. The six lines that are neither comment nor empty are counted. Words come out
  // upper-cased, sorted and without the London repeat. The count after paris does not make its
  // line a multiword one.
  dir.write("known.txt", "# names\r\nLondon\r\nparis 12\r\n\tPARISIAN\r\n*Romes\r\n\r\n"
                         "london\r\nO'Brien\r\n");
  KnownRead read;
  const std::vector<std::string> known = readknownwords(
      dir.path() + "known.txt", defaultchartable(), TextEncoding::kAuto, nullptr, &read);
  // O'Brien is two words in a text, so both count; the line is told.
  EXPECT_EQ(known,
            (std::vector<std::string>{"BRIEN", "LONDON", "O", "PARIS", "PARISIAN", "ROMES"}));
  EXPECT_EQ(read.lines, 6);
  EXPECT_EQ(read.multiwordlines, 1);
  EXPECT_EQ(read.multiwordat, std::vector<int64_t>{8});
}

TEST(KnownWords, RefusesWhatIsNoListOfWords) {
  const TempDir dir;
  dir.write("empty.txt", "");
  dir.write("comments.txt", "# only a comment\r\n\r\n");
  // Each of these names must be refused: an empty file, one with only comments, a FIFO, a folder,
  // one over the size limit and one that does not exist.
  ASSERT_EQ(::mkfifo((dir.path() + "fifo").c_str(), 0600), 0);
  std::filesystem::create_directory(dir.path() + "folder");
  {
    // Larger than a stop list may be (a sparse file: nothing is written).
    std::ofstream big(dir.path() + "big.txt");
  }
  // One byte over the limit is enough to be refused.
  std::filesystem::resize_file(dir.path() + "big.txt", kMaxSettingsFileBytes + 1);
  for (const char* name : {"empty.txt", "comments.txt", "fifo", "folder", "big.txt", "none.txt"}) {
    EXPECT_THROW((void)readknownwords(dir.path() + name, defaultchartable(), TextEncoding::kAuto),
                 FileError)
        << name;
  }
  // A cancel stops the reading.
  dir.write("names.txt", "ALICE\r\n");
  RunControl control;
  // The cancel is set before the call, so reading stops with RunCancelled and not with a
  // FileError.
  control.cancel = true;
  EXPECT_THROW((void)readknownwords(dir.path() + "names.txt", defaultchartable(),
                                    TextEncoding::kAuto, &control),
               RunCancelled);
}

}  // namespace
}  // namespace tavix
