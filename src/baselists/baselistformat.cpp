/*
 * Parses base-list lines, where a headword line is followed by member lines that start with a tab,
 * blank or '*', and blank and comment lines may appear anywhere. The caller keeps a line index
 * across calls. readheadword returns the next valid headword, logging stray member lines.
 * readmember returns members until a non-member line, which it leaves for the next readheadword.
 * Each line is upper-cased in a per-thread scratch buffer before parseentry splits out the word
 * and count.
 */
#include "baselists/baselistformat.h"

#include "base/limits.h"
#include "base/textutil.h"
#include "store/nodestore.h"

namespace tavix {
namespace {

bool isdigit09(char c) { return c >= '0' && c <= '9'; }

// The value of the leading digits of text, read while it fits in 32 bits.
int32_t leadingvalue(std::string_view text) {
  int64_t v = 0;
  for (const char c : text) {
    if (!isdigit09(c)) break;
    const int64_t next = v * 10 + (c - '0');
    // Stops before passing INT32_MAX, so the message shows the part that fits: "99999999999" gives
    // 999999999.
    if (next > INT32_MAX) break;
    v = next;
  }
  return static_cast<int32_t>(v);
}

// text as a plain decimal number (digits only) that fits in 32 bits.
bool parsedecimal(std::string_view text, int32_t& value) {
  if (text.empty()) return false;
  int64_t v = 0;
  for (const char c : text) {
    if (!isdigit09(c)) return false;
    v = v * 10 + (c - '0');
    // Checked after each digit, so the int64_t v never overflows.
    if (v > INT32_MAX) return false;
  }
  value = static_cast<int32_t>(v);
  return true;
}

// Logs line under "SKIPPING " (one blank line after it), then what + the
// 1-based line number under "ERROR ".
void logskipped(ProgressLog& log, std::string_view line, std::string_view what,
                std::size_t number) {
  logline(log, "SKIPPING ", line, 1);
  std::string text(what);
  appendint(text, static_cast<int64_t>(number));
  logline(log, "ERROR ", text, 0);
}

// A scratch buffer for upper-cased lines, so reading a list does not
// allocate for every line.
std::string& upperbuffer(std::string_view line) {
  // The reference is overwritten by the next call on the same thread, so callers must finish with
  // it before upper-casing another line.
  static thread_local std::string buf;
  buf.assign(line);
  uppercase(buf);
  return buf;
}

}  // namespace

bool isemptyline(std::string_view line) { return line.empty(); }

bool iscommentline(std::string_view line) {
  // A '#' in the first or second column marks a comment, so "\t# note" is a comment and not a
  // member.
  return (!line.empty() && line[0] == '#') || (line.size() >= 2 && line[1] == '#');
}

bool ismemberline(std::string_view line) {
  return !line.empty() && (line[0] == '\t' || line[0] == ' ' || line[0] == '*');
}

bool parseentry(ProgressLog& log, const CharTable& chartable, std::string_view line,
                std::string& word, int32_t& count, bool& ismember) {
  ismember = ismemberline(line);
  const std::size_t n = line.size();
  auto cls = [&chartable](char c) { return chartable[static_cast<unsigned char>(c)]; };

  std::size_t start = 0;
  // The word starts at the first character of class 2 or more whose byte is at least kFirstRoot.
  // If there is none, word is cleared and false is returned.
  while (start < n &&
         (cls(line[start]) < 2 || static_cast<unsigned char>(line[start]) < kFirstRoot)) {
    ++start;
  }
  if (start == n) {
    word.clear();
    return false;
  }
  std::size_t end = start;
  while (end < n && cls(line[end]) != 0) ++end;
  const std::size_t len = end - start < static_cast<std::size_t>(kMaxWordLength)
                              ? end - start
                              : static_cast<std::size_t>(kMaxWordLength);
  word.assign(line.substr(start, len));

  std::size_t last = n;
  while (last > 0 && !isdigit09(line[last - 1])) --last;
  if (last == 0) {  // no digit at all
    count = 0;
    return true;
  }
  std::size_t first = end;
  while (first < last && !isdigit09(line[first])) ++first;
  const std::string_view text =
      first < last ? line.substr(first, last - first) : std::string_view();
  if (parsedecimal(text, count)) return true;

  count = 0;
  std::string message = "Entry: ";
  message += word;
  message += "has bad count value: ";
  appendint(message, leadingvalue(text));
  message += " resetting to zero";
  logline(log, "ERROR ", message, 1);
  return true;
}

namespace {

// One template serves both overloads; it needs only size() and indexing that yields a string.
template <typename Lines>
bool readheadwordof(ProgressLog& log, const CharTable& chartable, const Lines& lines,
                    std::size_t& idx, std::string& word, int32_t& count) {
  while (idx < lines.size()) {
    const std::string& line = lines[idx];
    // idx advances first, so it is the 1-based number of the line being logged and, on success,
    // points past the headword.
    ++idx;
    if (isemptyline(line) || iscommentline(line)) continue;
    if (ismemberline(line)) {
      logskipped(log, line,
                 "Member word in basewrd file has no associated headword! Skipping line: ", idx);
      continue;
    }
    const std::string& upper = upperbuffer(line);
    bool ismember = false;
    if (parseentry(log, chartable, upper, word, count, ismember)) return true;
    logskipped(log, upper, "Invalid Headword in basewrd file! Skipping line: ", idx);
  }
  return false;
}

template <typename Lines>
bool readmemberof(ProgressLog& log, const CharTable& chartable, const Lines& lines,
                  std::size_t& idx, std::string& word, int32_t& count) {
  while (idx < lines.size()) {
    const std::string& line = lines[idx];
    ++idx;
    if (isemptyline(line) || iscommentline(line)) continue;
    if (!ismemberline(line)) {
      // Steps back so the next readheadword reads the headword line that ends this family.
      --idx;
      return false;
    }
    const std::string& upper = upperbuffer(line);
    bool ismember = false;
    if (parseentry(log, chartable, upper, word, count, ismember)) return true;
    logskipped(log, upper, "Invalid type in basewrd file! Skipping line: ", idx);
  }
  return false;
}

}  // namespace

bool readheadword(ProgressLog& log, const CharTable& chartable,
                  const std::vector<std::string>& lines, std::size_t& idx, std::string& word,
                  int32_t& count) {
  return readheadwordof(log, chartable, lines, idx, word, count);
}

bool readheadword(ProgressLog& log, const CharTable& chartable, const ListWindow& lines,
                  std::size_t& idx, std::string& word, int32_t& count) {
  return readheadwordof(log, chartable, lines, idx, word, count);
}

bool readmember(ProgressLog& log, const CharTable& chartable, const std::vector<std::string>& lines,
                std::size_t& idx, std::string& word, int32_t& count) {
  return readmemberof(log, chartable, lines, idx, word, count);
}

bool readmember(ProgressLog& log, const CharTable& chartable, const ListWindow& lines,
                std::size_t& idx, std::string& word, int32_t& count) {
  return readmemberof(log, chartable, lines, idx, word, count);
}

// Stops at the next headword line without consuming it, passing blank and comment lines too.
void skipfamily(const std::vector<std::string>& lines, std::size_t& idx) {
  while (idx < lines.size()) {
    const std::string& line = lines[idx];
    if (!isemptyline(line) && !iscommentline(line) && !ismemberline(line)) return;
    ++idx;
  }
}

}  // namespace tavix
