/*
 * Writes the end of a run's results file: the profile table, the base-list summary lines, the
 * range tables, the type and family list sections, and the run statistics. writereport fixes the
 * order. computeprofile must run before the rows are formatted, because it sets the totals they
 * divide by. The list sections go to the scratch file first, since writing them fills the range
 * tallies the tables print. copyscratch then appends them after the tables.
 */
#include "results/report.h"

#include <malloc.h>

#include <charconv>
#include <string>

#include "base/clock.h"
#include "base/filenames.h"
#include "base/fileops.h"
#include "base/textutil.h"
#include "results/listwriters.h"

namespace tavix {

namespace {

constexpr std::size_t kStatLabelWidth = 38;
constexpr std::size_t kStatValueWidth = 12;
constexpr int64_t kMegabyte = 1048576;
constexpr int32_t kNodeBytes = static_cast<int32_t>(sizeof(TWordNode));

const char* const kNumberWords[] = {"One", "Two",   "Three", "Four", "Five",
                                    "Six", "Seven", "Eight", "Nine", "Ten"};

// The lists that have rows, summary lines and sections: 1..numlists, never
// past the 64 slots of the list counters.
int32_t listcount(int32_t numlists) {
  if (numlists < 0) return 0;
  return numlists < kMaxLists ? numlists : kMaxLists;
}

int64_t counter(const ListCounters& c, int32_t code) { return c[static_cast<std::size_t>(code)]; }

// Appends numerator / denominator with two decimals, the exact value
// rounded half away from zero, right-aligned in width; 0 when denominator is 0.
void appendfixed2(std::string& out, int64_t numerator, int64_t denominator, std::size_t width) {
  bool negative = false;
  uint64_t hundredths = 0;
  if (denominator != 0 && numerator != 0) {
    negative = (numerator < 0) != (denominator < 0);
    // Magnitudes are taken unsigned and the sign is decided apart. hundredths is 100 × |numerator|
    // divided by |denominator|, rounded up when twice the remainder reaches the divisor. So 1/3
    // gives 100/3 = 33 rem 1 (2 < 3), which prints 0.33, and 2/3 gives 66 rem 2 (4 ≥ 3), which
    // prints 0.67.
    const uint64_t num = static_cast<uint64_t>(numerator < 0 ? -numerator : numerator) * 100u;
    const uint64_t den = static_cast<uint64_t>(denominator < 0 ? -denominator : denominator);
    hundredths = num / den;
    if ((num % den) * 2u >= den) ++hundredths;
  }
  // A negative value that rounds to zero prints as 0.00, not -0.00: -1/1000 gives 100/1000 = 0
  // with remainder 100, below half.
  if (hundredths == 0) negative = false;
  char buf[32];
  char* end = buf;
  if (negative) *end++ = '-';
  // Whole part, point and two digits of hundredths, so 1234 gives 12.34. A text wider than width
  // is appended whole, without blanks.
  end = std::to_chars(end, buf + sizeof buf, hundredths / 100u).ptr;
  *end++ = '.';
  *end++ = static_cast<char>('0' + hundredths % 100u / 10u);
  *end++ = static_cast<char>('0' + hundredths % 10u);
  const auto len = static_cast<std::size_t>(end - buf);
  if (len < width) out.append(width - len, ' ');
  out.append(buf, len);
}

// A table of ranges: heading, empty line, a row per range 1..filecount (at
// most 64) with a count, empty line.
void writerangetable(TextWriter& results, std::string_view heading, const RangeCounters& tally,
                     int32_t filecount) {
  results.writeline(heading);
  results.endline();
  // Ranges run from 1 to filecount, capped at kFileSlots; a range whose count is 0 gets no row.
  const int32_t last = filecount < kFileSlots ? filecount : kFileSlots;
  for (int32_t r = 1; r <= last; ++r) {
    const int64_t count = tally[static_cast<std::size_t>(r)];
    if (count != 0) results.writeline(rangerow(count, r));
  }
  results.endline();
}

// Copies every line of the scratch file to the results file; the scratch
// file stays open for reading.
void copyscratch(ScratchFile& scratch, TextWriter& results) {
  // Read back through the descriptor written, never by name again: the name
  // may lead elsewhere by now.
  scratch.writer.flush();
  // The writer is flushed first so the reader sees every line written. The descriptor is
  // duplicated before the writer closes, so the copy still reaches the same file.
  scratch.reader.attach(duplicate(scratch.writer.descriptor(), kScratchName), kScratchName);
  scratch.writer.close();
  scratch.reader.rewind();
  LinePiece piece;
  while (scratch.reader.readpiece(piece)) {
    // A line may arrive in several pieces; the line end is written only after the piece that
    // finishes it.
    results.write(piece.text);
    if (piece.ends) results.endline();
  }
}

}  // namespace

const char kProfileHead[] =
    "WORD LIST                TOKENS/%             TYPES/%             FAMILIES";

void appendpercent(std::string& out, int64_t value, int64_t total, std::size_t width) {
  // The value is scaled by 100 here and appendfixed2 scales by 100 again, giving hundredths of a
  // percent: 1 of 3 prints 33.33.
  appendfixed2(out, value * 100, total, width);
}

std::string percenttext(int64_t value, int64_t total, std::size_t width) {
  std::string out;
  appendpercent(out, value, total, width);
  return out;
}

// The bytes the allocator has handed out: uordblks for blocks in its heap plus hblkhd for blocks
// it mapped separately.
std::size_t heapbytesinuse() {
#ifdef TAVIX_WEB  // the browser's allocator has only the older call, whose counts are ints
  const struct mallinfo info = mallinfo();
  return static_cast<std::size_t>(info.uordblks) + static_cast<std::size_t>(info.hblkhd);
#else
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
#endif
}

std::string listlabel(int32_t n) {
  static const char* const kLabels[] = {"one", "two",   "three", "four", "five",
                                        "six", "seven", "eight", "nine"};
  // One to nine go through padright with 23. Ten and every other number get 18 blanks appended
  // instead, so 12 gives 20 characters.
  if (n >= 1 && n <= 9) return padright(kLabels[n - 1], 23);
  std::string label = n == 10 ? std::string("ten") : std::to_string(n);
  label.append(18, ' ');
  return label;
}

// The row holds the label, then tokens at width 8, a slash and their share of totaltokens, and
// eight blanks. Types follow the same way against totaltypes, then eight blanks and the families.
// computeprofile must already have set the totals.
std::string listrow(const RunCounters& counters, int32_t n) {
  std::string row = listlabel(n);
  appendright(row, counter(counters.listtokens, n), 8);
  row += '/';
  appendpercent(row, counter(counters.listtokens, n), counters.totaltokens);
  row.append(8, ' ');
  appendright(row, counter(counters.listtypes, n), 8);
  row += '/';
  appendpercent(row, counter(counters.listtypes, n), counters.totaltypes);
  row.append(8, ' ');
  appendright(row, counter(counters.listfamilies, n), 8);
  return row;
}

std::string otherrow(const RunCounters& counters) {
  std::string row = "not in the lists       ";
  appendright(row, counters.othertokens, 8);
  row += '/';
  appendpercent(row, counters.othertokens, counters.totaltokens);
  row.append(8, ' ');
  appendright(row, counters.othertypes, 8);
  row += '/';
  appendpercent(row, counters.othertypes, counters.totaltypes);
  // The words in no list have no family count, so their families column holds question marks.
  row.append(10, ' ');
  row += "?????";
  return row;
}

std::string totalrow(const RunCounters& counters) {
  std::string row = "Total                  ";
  appendright(row, counters.totaltokens, 8);
  row.append(13, ' ');
  appendright(row, counters.totaltypes, 8);
  row.append(13, ' ');
  appendright(row, counters.totalfamilies, 8);
  return row;
}

std::string summaryline(const RunCounters& counters, int32_t n) {
  std::string line = "Number of " + listfilename(n) + " types: ";
  // A list's types count its members and headwords together; its families count headwords alone.
  appendint(line, counter(counters.listmembers, n) + counter(counters.listheadwords, n));
  line += "  Number of " + listfilename(n) + " families: ";
  appendint(line, counter(counters.listheadwords, n));
  return line;
}

std::string typeheading(int32_t n) {
  std::string heading = "Types Found In Base List ";
  if (n >= 1 && n <= 10) {
    heading += kNumberWords[n - 1];
  } else {
    appendint(heading, n);
  }
  return heading;
}

std::string famheading(int32_t n) {
  std::string heading = "BASE ";
  if (n >= 1 && n <= 10) {
    heading += uppercased(kNumberWords[n - 1]);
    heading += " FAMILIES";
    return padright(heading, 30);
  }
  appendint(heading, n);
  heading += "FAMILIES";
  heading.append(15, ' ');
  return heading;
}

std::string rangerow(int64_t count, int32_t r) {
  std::string row;
  appendright(row, count, 6);
  row += "\tWords appear in ";
  appendright(row, r, 2);
  row += " input files";
  return row;
}

std::string statisticsline(std::string_view label, int64_t value) {
  std::string line = padright(label, kStatLabelWidth);
  appendright(line, value, kStatValueWidth);
  return line;
}

std::string megabyteline(std::string_view label, int64_t bytes) {
  std::string line = padright(label, kStatLabelWidth);
  // Bytes over 1048576 with two decimals, so 3145728 bytes give 3.00 MB in the 12-column value
  // field.
  appendfixed2(line, bytes, kMegabyte, kStatValueWidth);
  line += " MB";
  return line;
}

void writelistsections(NodeStore& store, RunCounters& counters, const RunSettings& settings,
                       int32_t filecount, TextWriter& out) {
  // Every section walks the same forest: the first walk's order serves the
  // others.
  ForestOrder wordorder;
  // The word and family forests differ, so each keeps its own order, filled by the first section
  // of its kind and reused by the rest.
  ForestOrder familyorder;
  auto types = [&](int32_t code) {
    writetypesection(store, counters, settings, filecount, out, code, &wordorder);
  };
  auto families = [&](int32_t code) {
    writefamsection(store, counters, settings, filecount, out, code, &familyorder);
  };
  const int32_t n_lists = listcount(settings.numlists);
  const bool first3[] = {settings.Basewrd1_on, settings.Basewrd2_on, settings.Basewrd3_on};
  // Type sections of lists 1..3 need both the list's own switch and Forms, and those of lists
  // 4..n_lists need only Forms. Family sections of lists 4..n_lists need no switch at all.
  if (settings.baselistson()) {
    for (int32_t n = 1; n <= 3; ++n) {
      if (first3[n - 1] && settings.Forms) {
        out.writeline(typeheading(n));
        types(n);
      }
    }
    if (settings.Forms) {
      for (int32_t n = 4; n <= n_lists; ++n) {
        out.writeline(typeheading(n));
        types(n);
      }
    }
    out.endline();
    out.writeline("LIST OF FAMILY GROUPS");
    out.endline();
    for (int32_t n = 1; n <= 3; ++n) {
      if (first3[n - 1]) {
        // Written without a line end, because writefamsection continues this line with its column
        // headings.
        out.write(famheading(n));
        families(100 * n);
      }
    }
    for (int32_t n = 4; n <= n_lists; ++n) {
      out.write(famheading(n));
      families(100 * n);
    }
  }
  if (settings.others) {
    out.endline();
    out.writeline("Types Not Found In Any List");
    types(kOtherCode);
    out.endline();
  }
}

void computeprofile(RunCounters& counters, int32_t numlists) {
  const int32_t n_lists = listcount(numlists);
  int64_t families = 0;
  // Types start from the words in no list and add each list's types. Families and listed tokens
  // are summed over lists 1..n_lists.
  int64_t types = counters.othertypes;
  int64_t listedtokens = 0;
  for (int32_t n = 1; n <= n_lists; ++n) {
    families += counter(counters.listfamilies, n);
    types += counter(counters.listtypes, n);
    listedtokens += counter(counters.listtokens, n);
  }
  counters.totalfamilies = families;
  counters.totaltypes = types;
  // Stop-list tokens leave the total before the others are derived, so the others are what remains
  // after the listed tokens. For example, 1000 tokens with 100 stopped and 700 listed give a total
  // of 900 and 200 others.
  counters.totaltokens -= counter(counters.listtokens, kStopCode);
  counters.othertokens = counters.totaltokens - listedtokens;
}

void writereport(ProgressLog& log, NodeStore& store, RunCounters& counters,
                 const RunSettings& settings, int32_t filecount, int32_t starttime,
                 ScratchFile& scratch) {
  TextWriter& results = log.results;

  // The profile table.
  results.endline();
  results.endline();
  results.writeline(kProfileHead);
  results.endline();
  // Must come before the rows, since it sets the totals that the percentages divide by.
  computeprofile(counters, settings.numlists);
  const int32_t n_lists = listcount(settings.numlists);
  for (int32_t n = 1; n <= n_lists; ++n) results.writeline(listrow(counters, n));
  results.writeline(otherrow(counters));
  results.endline();
  results.writeline(totalrow(counters));
  results.endline();
  results.endline();
  results.endline();

  // The summary lines of the base lists.
  logline(log, "", "", 0);
  for (int32_t n = 1; n <= n_lists; ++n) logline(log, "", summaryline(counters, n), 0);
  results.endline();

  // The list sections go to the scratch file while the range tallies fill;
  // the tables come first in the results file, the sections after them.
  writelistsections(store, counters, settings, filecount, scratch.writer);
  // The types table appears only when some type section could have been written.
  if (settings.others || settings.Forms) {
    writerangetable(results, "Table of Ranges: Types", counters.rangetypes, filecount);
  }
  writerangetable(results, "Table of Ranges: Families", counters.rangefamilies, filecount);
  results.endline();
  copyscratch(scratch, results);

  // Elapsed time and statistics.
  int32_t elapsed = timestamp() - starttime;
  // At least one second, so the per-second figures below never divide by zero.
  if (elapsed < 1) elapsed = 1;
  results.endline();
  std::string timeline = "time taken was : ";
  elapsedtext(elapsed, timeline);
  logline(log, "", timeline, 0);
  results.endline();
  const int64_t seconds = elapsed;
  // The nodes-per-second figure counts disk transfers only, not cache reads or writes.
  const int64_t disktransfers = store.diskreads + store.diskwrites;
  results.writeline(statisticsline("Number of cache nodes read: ", store.cachereads));
  results.writeline(statisticsline("Number of cache nodes written: ", store.cachewrites));
  results.writeline(statisticsline("Number of disk nodes read: ", store.diskreads));
  results.writeline(statisticsline("Number of disk nodes written: ", store.diskwrites));
  results.writeline(statisticsline("Number of nodes per second, ", disktransfers / seconds));
  results.writeline(statisticsline("Total Number of words, ", counters.totaltokens));
  results.writeline(statisticsline("Number of words per second, ", counters.totaltokens / seconds));
  results.writeline(statisticsline("Number of unique words in tree, ", counters.uniquewords));
  results.writeline(
      statisticsline("Number of unique words per second, ", counters.uniquewords / seconds));
  results.writeline(megabyteline("Memory used, ", static_cast<int64_t>(heapbytesinuse())));
  results.writeline(statisticsline("Size of node, ", kNodeBytes) + " bytes");
  results.writeline(megabyteline("Memory used by nodes, ",
                                 counters.uniquewords * kNodeBytes));

  // Closing lines.
  logline(log, "", "", 1);
  logline(log, "", "...Finished", 0);
  results.close();
  log.resultsopen = false;
}

}  // namespace tavix
