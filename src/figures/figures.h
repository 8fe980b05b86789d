// The figures people take away from a profile, worked out beside the results
// file from what a run collected (ProfileData): the cumulative coverage of the
// lists and the list at which each threshold is reached, a row per text, and
// the words beyond a level with a line of context. Nothing here writes a file
// or touches the node store, so the results file, the marked texts and the
// lists stay as the run left them.
//
// How a front end calls it:
//   - after a run, from the profiles the run kept (one per results file: one
//     for a normal run, one per file in batch mode), through maketables
//     (run/runtables.h builds the TextSource and the profile from the run's
//     RunReports);
//   - later (File > Export... without running again), the same call on the
//     reports it still holds: the texts are read again only for the context
//     lines of the words beyond the level (FigureOptions::contexts).
#ifndef TAVIX_FIGURES_FIGURES_H_
#define TAVIX_FIGURES_FIGURES_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/runcontrol.h"
#include "base/textcodec.h"
#include "results/profiledata.h"
#include "scan/chartable.h"

namespace tavix {

// The default coverage thresholds, per cent: those of the reading studies.
inline const std::vector<double> kDefaultThresholds = {95.0, 98.0};

// What the figures are asked for.
struct FigureOptions {
  // Coverage thresholds in per cent, each above 0 and at most 100, in the
  // order they are reported (parsethresholds gives them from "90,95,98").
  std::vector<double> thresholds = kDefaultThresholds;
  // The words beyond lists 1..beyondlevel are listed; a negative value (the
  // default) or one above the number of lists: the last list.
  int32_t beyondlevel = -1;
  // Words that count as known without being a level (upper case,
  // Windows-1252, at most 30 characters; any order, duplicates allowed):
  // readknownwords gives them from a file. Empty: no known words.
  std::vector<std::string> known;
  // Whether the texts are read for the context line of every word beyond
  // the level. Off: the contexts stay empty.
  bool contexts = true;
};

// Where the texts of a profile are and how the run cut them into words.
struct TextSource {
  std::vector<std::string> files;  // the file of each count column, F1, F2, ...
  CharTable chartable{};           // the character classes of the run
  bool ignoreangle = false;        // Ignore '<>'
  TextEncoding encoding = TextEncoding::kAuto;  // how the run read the texts
  // The base list files 1..N, read again for the family of every word when
  // the profiles do not bring their headwords; empty: no families.
  std::vector<std::string> lists;
};

// Coverage of lists 1..list taken together.
struct CoverageStep {
  int32_t list = 0;              // 1..numlists
  int64_t tokens = 0;            // tokens of this list alone
  int64_t cumtokens = 0;         // tokens of lists 1..list
  double cumpercent = 0;         // cumtokens of the total, per cent (0 when no tokens)
  int64_t knowncumtokens = 0;    // cumtokens plus the known words' tokens of no list 1..list
  double knowncumpercent = 0;    // knowncumtokens of the total, per cent
};

// The first list at which cumulative coverage reaches a threshold.
struct ThresholdReach {
  double percent = 0;     // the threshold
  int32_t list = 0;       // the first list whose cumulative coverage is at least percent;
                          // 0: not reached
  int32_t knownlist = 0;  // the same with known words; 0: not reached (or no known words)
};

// The known words found in the texts (stop-listed words left out).
struct KnownRow {
  int64_t tokens = 0;       // occurrences of the known words
  int64_t types = 0;        // known words found
  int64_t othertokens = 0;  // of those, the occurrences of the words in no list
  int64_t othertypes = 0;   // of those, the words in no list
};

struct Coverage {
  int64_t total = 0;                 // tokens of the profile (its "Total" row)
  std::vector<CoverageStep> steps;   // steps[n - 1]: lists 1..n
  std::vector<ThresholdReach> reach; // one per threshold, in the order asked
  bool hasknown = false;             // known words were given
  KnownRow known;
};

// One text of the run (a count column), or in batch mode one file.
struct TextRow {
  std::string name;                 // the file as the run named it
  int64_t tokens = 0;               // tokens counted in it (stop-listed words left out)
  int64_t types = 0;                // different words counted in it
  std::vector<int64_t> listtokens;  // listtokens[n - 1]: tokens of list n
  int64_t othertokens = 0;          // tokens in no list
  std::vector<double> cumpercent;   // cumpercent[n - 1]: lists 1..n of tokens, per cent
  std::vector<int32_t> reach;       // per threshold: the first list reaching it; 0: not reached
};

// Mean, median, standard deviation, least or greatest of every figure of
// the text rows. The counts are of every text; the per cents only of the
// texts with at least one token (a text without words has no share: NaN
// when no text has any); a threshold's list only of the texts reaching it
// (0 when none does).
struct TextStat {
  double tokens = 0;
  double types = 0;
  std::vector<double> listtokens;
  double othertokens = 0;
  std::vector<double> cumpercent;
  std::vector<double> reach;
};

// How many texts the summary figures are of.
struct TextCounts {
  int64_t texts = 0;              // every text: its counts
  int64_t withwords = 0;          // the texts with at least one token: their per cents
  std::vector<int64_t> reaching;  // per threshold: the texts reaching it
};

// A word beyond the level.
struct BeyondWord {
  std::string word;     // upper case, Windows-1252
  int32_t list = 0;     // its list (above the level), or kOtherCode for none
  int32_t freq = 0;     // occurrences
  int32_t range = 0;    // texts it occurs in
  int32_t file = -1;    // the text of its first occurrence (index into files); -1: not found
  int64_t line = 0;     // the 1-based line of that text; 0: not found
  std::string context;  // that line about the word, at most about 80 characters (Windows-1252)
  // The same line in the text's own characters when the text was read as
  // UTF-8 (UTF-8; "" for a text read as Windows-1252): what an export writes.
  std::string context8;
};

// Every table of a run, the profile included.
struct ProfileTables {
  int32_t numlists = 0;             // lists 1..numlists
  ProfileData profile;              // the profile table, words and families (batch: merged)
  std::vector<std::string> headwords;  // headwords[i]: the family of profile.types[i] ("": none)
  std::vector<std::string> files;   // the texts, in the order of their columns
  Coverage coverage;
  std::vector<TextRow> texts;       // one per text of the first 64 (a count column each)
  bool textscomplete = true;        // false when the run had texts beyond the 64 columns
  // Over texts (zero when there are none); sd: the sample standard
  // deviation (n - 1; NaN for fewer than two).
  TextStat mean, median, sd, min, max;
  TextCounts counted;               // how many texts each of those is of
  int32_t beyondlevel = 0;          // the level the beyond list is of
  std::vector<BeyondWord> beyond;   // in word order
};

// The profiles of one run: one per results file (batch mode: one per text,
// each of one count column).
struct RunProfile {
  const ProfileData* profile = nullptr;
  std::vector<std::string> files;  // the texts of its count columns
  // The family headword of each of profile->types as the run had it (""
  // none); null: looked up in TextSource::lists instead.
  const std::vector<std::string>* headwords = nullptr;
};

// The profiles taken together as one, a count column per text: the rows of
// the lists and their totals added, each word and family once with its counts
// added, its range the number of texts it occurs in. One profile is returned
// as it is. The lists of a word are those of its first profile.
[[nodiscard]] ProfileData mergeprofiles(const std::vector<const ProfileData*>& profiles);

// The coverage of profile for thresholds, with the known words (sorted and
// unique, or not: any order) when there are any.
[[nodiscard]] Coverage computecoverage(const ProfileData& profile,
                                       const std::vector<double>& thresholds,
                                       const std::vector<std::string>& known);

// The first list of steps whose cumulative coverage is at least percent (the
// comparison exact in whole numbers, so that 95 is reached when 95 of 100
// tokens are covered); 0 when none. known: the coverage with known words.
[[nodiscard]] int32_t reachinglist(const std::vector<CoverageStep>& steps, int64_t total,
                                   double percent, bool known = false);

// Every table of run. For batch mode, pass the profile of every file; for a
// normal run, the one profile. The texts are read (through source) for the
// context lines only. Throws FileError when a text cannot be read for its
// contexts.
[[nodiscard]] ProfileTables maketables(const std::vector<RunProfile>& run,
                                       const TextSource& source, const FigureOptions& options);

// Fills in the file, line and context of every word of words (sorted in word
// order) from its first occurrence in files, reading each text only as far
// as needed and stopping once every word is found.
void findcontexts(std::vector<BeyondWord>& words, const TextSource& source);

// The headword of the family of every word of types (in word order) in its
// base list: lists[n - 1] is the file of list n, read in encoding, its words
// cut by chartable. "" for a word of no list. Throws FileError.
[[nodiscard]] std::vector<std::string> findheadwords(const std::vector<ProfileEntry>& types,
                                                     const std::vector<std::string>& lists,
                                                     const CharTable& chartable,
                                                     TextEncoding encoding);

// The line of context of a word standing at offset (length bytes) in line:
// the line without the blanks at its ends, cut to about width characters
// around the word (at blanks where it can), "..." marking a cut end.
[[nodiscard]] std::string contextline(std::string_view line, std::size_t offset,
                                      std::size_t length, std::size_t width = 80);

// What reading a list of known words found beside its words.
struct KnownRead {
  int64_t lines = 0;                  // lines that gave words
  int64_t multiwordlines = 0;         // of those, lines holding more than one word
  std::vector<int64_t> multiwordat;   // the first few such lines, 1-based
};

// The most multi-word lines KnownRead::multiwordat keeps.
inline constexpr std::size_t kKnownLinesNamed = 5;

// Reads a list of known words: a list in the base-list format (every
// headword and member counts) or one word a line. Empty lines and comment
// lines are skipped; every word of every other line, cut by chartable as
// the scan cuts words (upper case, Windows-1252), is taken, since the scan
// counts each of them on its own: a line such as "O'Brien" gives every
// word the texts would give, and is told in read (when not null) so that
// the front end can warn. Sorted, no duplicates. The file must be a regular
// file of at most kMaxSettingsFileBytes (as a stop list) holding at least
// one word; control's cancel flag is looked at as it reads (RunCancelled).
// Throws FileError.
[[nodiscard]] std::vector<std::string> readknownwords(const std::string& name,
                                                      const CharTable& chartable,
                                                      TextEncoding encoding,
                                                      const RunControl* control = nullptr,
                                                      KnownRead* read = nullptr);

// Why text is not a list of thresholds, or "" when it is one (then set
// into thresholds, else those are left alone): numbers above 0 and at most
// 100 with at most three decimals that are not 0 (the precision thresholds
// are applied at), comma-separated, no two the same.
[[nodiscard]] std::string thresholdproblem(std::string_view text,
                                           std::vector<double>& thresholds);

// Thresholds from text such as "90,95,98" or "97.5": thresholdproblem's
// rules. Returns false (thresholds unchanged) when text is not such a list.
[[nodiscard]] bool parsethresholds(std::string_view text, std::vector<double>& thresholds);

// A threshold as people write it: "95", "97.5", "99.995".
[[nodiscard]] std::string thresholdtext(double percent);
// A threshold as a number, to the thousandth of a per cent at which it is
// applied (99.995 stays 99.995, never 100).
[[nodiscard]] double thresholdvalue(double percent);

// The words beyond a level: how many, and their tokens.
struct BeyondCount {
  int32_t level = 0;   // the level (a negative one or one above the lists: the last list)
  int64_t types = 0;   // words of no list 1..level (stop-listed words left out)
  int64_t tokens = 0;  // their occurrences
};
[[nodiscard]] BeyondCount beyondcount(const ProfileData& profile, int32_t level);

// The coverage line of the terminal: "95%: list 3, 98%: not reached
// (97.12% at list 3)" (a threshold not reached gives the coverage of every
// list), and with known words a second part "; with known words 95%: list
// 2, ...".
[[nodiscard]] std::string coverageline(const Coverage& coverage);

}  // namespace tavix

#endif  // TAVIX_FIGURES_FIGURES_H_
