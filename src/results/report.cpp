#include "results/report.h"

#include <malloc.h>

#include <charconv>
#include <string>

#include "app/progresslog.h"
#include "app/textutil.h"
#include "baselists/loader.h"
#include "baselists/update.h"
#include "marking/marktexts.h"
#include "results/listwriters.h"
#include "results/sort.h"
#include "scan/stoplist.h"
#include "store/nodestore.h"

namespace tavix {

namespace {

constexpr std::size_t kStatLabelWidth = 38;
constexpr std::size_t kStatValueWidth = 12;
constexpr int64_t kMegabyte = 1048576;
constexpr int32_t kNodeBytes = static_cast<int32_t>(sizeof(TWordNode));
constexpr const char kScratchName[] = "temp$$$.dvp";

const char* const kNumberWords[] = {"One", "Two",   "Three", "Four", "Five",
                                    "Six", "Seven", "Eight", "Nine", "Ten"};

// The lists that have rows, summary lines and sections: 1..numlists, never
// past the 64 slots of the list counters.
int32_t listcount(const RunState& rs) {
  if (rs.numlists < 0) return 0;
  return rs.numlists < kMaxLists ? rs.numlists : kMaxLists;
}

int32_t counter(const ListCounters& c, int32_t code) { return c[static_cast<std::size_t>(code)]; }

// Appends numerator / denominator with two decimals, the exact value
// rounded half away from zero, right-aligned in width; 0 when denominator is 0.
void appendfixed2(std::string& out, int64_t numerator, int64_t denominator, std::size_t width) {
  bool negative = false;
  uint64_t hundredths = 0;
  if (denominator != 0 && numerator != 0) {
    negative = (numerator < 0) != (denominator < 0);
    const uint64_t num = static_cast<uint64_t>(numerator < 0 ? -numerator : numerator) * 100u;
    const uint64_t den = static_cast<uint64_t>(denominator < 0 ? -denominator : denominator);
    hundredths = num / den;
    if ((num % den) * 2u >= den) ++hundredths;
  }
  if (hundredths == 0) negative = false;
  char buf[32];
  char* end = buf;
  if (negative) *end++ = '-';
  end = std::to_chars(end, buf + sizeof buf, hundredths / 100u).ptr;
  *end++ = '.';
  *end++ = static_cast<char>('0' + hundredths % 100u / 10u);
  *end++ = static_cast<char>('0' + hundredths % 10u);
  const auto len = static_cast<std::size_t>(end - buf);
  if (len < width) out.append(width - len, ' ');
  out.append(buf, len);
}

// Writes a line to the scratch file.
void scratchline(RunState& rs, std::string_view text) { rs.tempwriter.writeline(text); }

// A table of ranges: heading, empty line, a row per range 1..filecount (at
// most 64) with a count, empty line.
void writerangetable(RunState& rs, std::string_view heading, const RangeCounters& tally) {
  rs.results.writeline(heading);
  rs.results.endline();
  const int32_t last = rs.filecount < kFileSlots ? rs.filecount : kFileSlots;
  for (int32_t r = 1; r <= last; ++r) {
    const int32_t count = tally[static_cast<std::size_t>(r)];
    if (count != 0) rs.results.writeline(rangerow(count, r));
  }
  rs.results.endline();
}

// Copies every line of the scratch file to the results file; the scratch
// file stays open for reading.
void copyscratch(RunState& rs) {
  rs.tempwriter.close();
  rs.tempreader.open(kScratchName);
  std::string line;
  while (rs.tempreader.readline(line)) rs.results.writeline(line);
}

}  // namespace

const char kProfileHead[] =
    "WORD LIST                TOKENS/%             TYPES/%             FAMILIES";

void appendpercent(std::string& out, int32_t value, int32_t total, std::size_t width) {
  appendfixed2(out, static_cast<int64_t>(value) * 100, total, width);
}

std::string percenttext(int32_t value, int32_t total, std::size_t width) {
  std::string out;
  appendpercent(out, value, total, width);
  return out;
}

void writepercent(RunState& rs, int32_t value, int32_t total) {
  rs.results.write(percenttext(value, total));
}

std::size_t heapbytesinuse() {
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
}

std::string listlabel(int32_t n) {
  static const char* const kLabels[] = {"one", "two",   "three", "four", "five",
                                        "six", "seven", "eight", "nine"};
  if (n >= 1 && n <= 9) return padright(kLabels[n - 1], 23);
  std::string label = n == 10 ? std::string("ten") : std::to_string(n);
  label.append(18, ' ');
  return label;
}

std::string listrow(const RunState& rs, int32_t n) {
  std::string row = listlabel(n);
  appendright(row, counter(rs.listtokens, n), 8);
  row += '/';
  appendpercent(row, counter(rs.listtokens, n), rs.totaltokens);
  row.append(8, ' ');
  appendright(row, counter(rs.listtypes, n), 8);
  row += '/';
  appendpercent(row, counter(rs.listtypes, n), rs.totaltypes);
  row.append(8, ' ');
  appendright(row, counter(rs.listfamilies, n), 8);
  return row;
}

std::string otherrow(const RunState& rs) {
  std::string row = "not in the lists       ";
  appendright(row, rs.othertokens, 8);
  row += '/';
  appendpercent(row, rs.othertokens, rs.totaltokens);
  row.append(8, ' ');
  appendright(row, rs.othertypes, 8);
  row += '/';
  appendpercent(row, rs.othertypes, rs.totaltypes);
  row.append(10, ' ');
  row += "?????";
  return row;
}

std::string totalrow(const RunState& rs) {
  std::string row = "Total                  ";
  appendright(row, rs.totaltokens, 8);
  row.append(13, ' ');
  appendright(row, rs.totaltypes, 8);
  row.append(13, ' ');
  appendright(row, rs.totalfamilies, 8);
  return row;
}

std::string summaryline(const RunState& rs, int32_t n) {
  std::string line = "Number of BASEWRD";
  appendint(line, n);
  line += ".txt types: ";
  appendint(line, static_cast<int64_t>(counter(rs.listmembers, n)) + counter(rs.listheadwords, n));
  line += "  Number of BASEWRD";
  appendint(line, n);
  line += ".txt families: ";
  appendint(line, counter(rs.listheadwords, n));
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

std::string rangerow(int32_t count, int32_t r) {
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
  appendfixed2(line, bytes, kMegabyte, kStatValueWidth);
  line += " MB";
  return line;
}

void writelistsections(RunState& rs) {
  const bool forms = rs.screen->checked(Box::Forms);
  const int32_t n_lists = listcount(rs);
  const bool first3[] = {rs.Basewrd1_on, rs.Basewrd2_on, rs.Basewrd3_on};
  if (rs.baselistson) {
    for (int32_t n = 1; n <= 3; ++n) {
      if (first3[n - 1] && forms) {
        scratchline(rs, typeheading(n));
        writetypesection(rs, n);
      }
    }
    if (forms) {
      for (int32_t n = 4; n <= n_lists; ++n) {
        scratchline(rs, typeheading(n));
        writetypesection(rs, n);
      }
    }
    rs.tempwriter.endline();
    scratchline(rs, "LIST OF FAMILY GROUPS");
    rs.tempwriter.endline();
    for (int32_t n = 1; n <= 3; ++n) {
      if (first3[n - 1]) {
        rs.tempwriter.write(famheading(n));
        writefamsection(rs, 100 * n);
      }
    }
    for (int32_t n = 4; n <= n_lists; ++n) {
      rs.tempwriter.write(famheading(n));
      writefamsection(rs, 100 * n);
    }
  }
  if (rs.others) {
    rs.tempwriter.endline();
    scratchline(rs, "Types Not Found In Any List");
    writetypesection(rs, kOtherCode);
    rs.tempwriter.endline();
  }
}

void processstopwords(RunState& rs) {
  TWordNode node;
  for (int32_t n = 1; n <= rs.nodecount; ++n) {
    readnode(rs, n, node, "process stop words");
    if (node.list != kOtherCode || !instoplist(rs, node.wordview())) continue;
    node.list = kStopCode;
    writenode(rs, n, node);
    --rs.othertypes;
    for (int k = 1; k <= kFileSlots; ++k) rs.totaltokens -= node.slot(k);
  }
}

void computeprofile(RunState& rs) {
  const int32_t n_lists = listcount(rs);
  int64_t families = 0;
  int64_t types = rs.othertypes;
  int64_t listedtokens = 0;
  for (int32_t n = 1; n <= n_lists; ++n) {
    families += counter(rs.listfamilies, n);
    types += counter(rs.listtypes, n);
    listedtokens += counter(rs.listtokens, n);
  }
  rs.totalfamilies = static_cast<int32_t>(families);
  rs.totaltypes = static_cast<int32_t>(types);
  rs.totaltokens -= counter(rs.listtokens, kStopCode);
  rs.othertokens = static_cast<int32_t>(rs.totaltokens - listedtokens);
}

void writereport(RunState& rs) {
  Screen& screen = *rs.screen;
  const bool usestop = screen.checked(Box::UseStopList);
  const bool batch = screen.checked(Box::BatchFiles);

  // Everything that looks words up in the trees comes before the sort.
  if (rs.baselistson) loadbaselists(rs, usestop);
  if (rs.Udate_Basewords) updatebaselists(rs);
  if (rs.Mark_Texts) marktexts(rs);
  const bool byrange = screen.checked(Box::sortbyrange);
  if (byrange || screen.checked(Box::sortbyfreq)) {
    ++rs.nodecount;
    writenode(rs, rs.nodecount, rs.blanknode);
    sortnodes(rs, 1, rs.nodecount, byrange ? SortKey::kRange : SortKey::kFreq, batch);
  }

  // The profile table.
  rs.results.endline();
  rs.results.endline();
  rs.results.writeline(kProfileHead);
  rs.results.endline();
  if (usestop) processstopwords(rs);
  computeprofile(rs);
  const int32_t n_lists = listcount(rs);
  for (int32_t n = 1; n <= n_lists; ++n) rs.results.writeline(listrow(rs, n));
  rs.results.writeline(otherrow(rs));
  rs.results.endline();
  rs.results.writeline(totalrow(rs));
  rs.results.endline();
  rs.results.endline();
  rs.results.endline();

  // The summary lines of the base lists.
  logline(rs, "", "", 0);
  for (int32_t n = 1; n <= n_lists; ++n) logline(rs, "", summaryline(rs, n), 0);
  rs.results.endline();

  // The list sections go to the scratch file while the range tallies fill;
  // the tables come first in the results file, the sections after them.
  writelistsections(rs);
  if (rs.others || screen.checked(Box::Forms)) {
    writerangetable(rs, "Table of Ranges: Types", rs.rangetypes);
  }
  writerangetable(rs, "Table of Ranges: Families", rs.rangefamilies);
  rs.results.endline();
  copyscratch(rs);

  // Elapsed time and statistics.
  int32_t elapsed = timestamp() - rs.starttime;
  if (elapsed < 1) elapsed = 1;
  rs.results.endline();
  std::string timeline = "time taken was : ";
  elapsedtext(elapsed, timeline);
  logline(rs, "", timeline, 0);
  rs.results.endline();
  const int64_t seconds = elapsed;
  const int64_t disktransfers = static_cast<int64_t>(rs.diskreads) + rs.diskwrites;
  rs.results.writeline(statisticsline("Number of cache nodes read: ", rs.cachereads));
  rs.results.writeline(statisticsline("Number of cache nodes written: ", rs.cachewrites));
  rs.results.writeline(statisticsline("Number of disk nodes read: ", rs.diskreads));
  rs.results.writeline(statisticsline("Number of disk nodes written: ", rs.diskwrites));
  rs.results.writeline(statisticsline("Number of nodes per second, ", disktransfers / seconds));
  rs.results.writeline(statisticsline("Total Number of words, ", rs.totaltokens));
  rs.results.writeline(statisticsline("Number of words per second, ", rs.totaltokens / seconds));
  rs.results.writeline(statisticsline("Number of unique words in tree, ", rs.uniquewords));
  rs.results.writeline(
      statisticsline("Number of unique words per second, ", rs.uniquewords / seconds));
  rs.results.writeline(megabyteline("Memory used, ", static_cast<int64_t>(heapbytesinuse())));
  rs.results.writeline(statisticsline("Size of node, ", kNodeBytes) + " bytes");
  rs.results.writeline(
      megabyteline("Memory used by nodes, ", static_cast<int64_t>(rs.uniquewords) * kNodeBytes));

  // Closing lines.
  logline(rs, "", "", 1);
  logline(rs, "", "...Finished", 0);
  rs.results.close();
  rs.resultsopen = false;
  releasepages(rs);
}

}  // namespace tavix
