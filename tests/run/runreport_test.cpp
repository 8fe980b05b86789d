#include "run/runreport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "results/report.h"
#include "run/choices.h"
#include "run/rundriver.h"
#include "support/fakescreen.h"
#include "support/resultsfile.h"
#include "support/resultsmask.h"
#include "support/tempdir.h"

namespace tavix {
namespace {

// Three small lists and two texts with a comment, a line starting with blanks,
// a tag, a stop word and a word in the stop list's family.
void writefixture(const TempDir& dir) {
  dir.write("BASEWRD1.txt", crlf({"THE", "A", "CAT", "\tCATS", "DOG", "\tDOGS", "SIT", "\tSAT"}));
  dir.write("BASEWRD2.txt", crlf({"HOUSE", "\tHOUSES", "RUN", "\tRAN", "JACK"}));
  dir.write("BASEWRD3.txt", crlf({"ANALYSIS", "DATA", "\tDATUM"}));
  dir.write("a.txt", crlf({"The cat sat on the mat.", "# a comment the", "",
                           "A dog ran to the house; the dogs ran. Jack!"}));
  dir.write("b.txt", crlf({"The analysis of data: cats and dogs sit.",
                           "  Re-enter the house, don't run!", "<p>The cat</p> <b>mat</b>"}));
  dir.write("stop.txt", crlf({"MAT", "JACK"}));
}

struct Case {
  const char* name;
  std::vector<Box> on;   // boxes ticked besides the start states
  std::vector<Box> off;  // start states unticked
  bool stoplist;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

const Case kCases[] = {
    {"defaults", {}, {}, false},
    {"frequency_order_and_stop_list",
     {Box::sortbyfreq, Box::UseStopList},
     {Box::sortbyalpha},
     true},
    {"range_order_without_numbers",
     {Box::sortbyrange},
     {Box::sortbyalpha, Box::Writenumbers},
     false},
    {"batch_angle_brackets_no_list_two",
     {Box::BatchFiles, Box::Ignore_Angle},
     {Box::Basewrd2_on},
     false},
};

// One run of the fixture under c in a fresh folder.
struct FixtureRun {
  TempDir dir;
  FakeScreen screen;
  RunState rs{screen};

  // The bytes of the file name, the folder spelled "{DIR}".
  std::string read(const std::string& name) const {
    std::string text = dir.read(name);
    for (std::size_t at; (at = text.find(dir.path())) != std::string::npos;) {
      text.replace(at, dir.path().size(), "{DIR}");
    }
    return text;
  }

  FixtureRun(const Case& c, bool collect, bool words = true) {
    writefixture(dir);
    programstart(rs);
    for (Box b : c.on) screen.setbox(b, true);
    for (Box b : c.off) screen.setbox(b, false);
    if (c.stoplist) {
      EXPECT_TRUE(choosestoplist(rs, "stop.txt"));
    }
    screen.files = {"a.txt", "b.txt"};
    rs.resultsname = "out_tavix.txt";
    rs.collectresults = collect;
    rs.collectwords = words;
    Process_filesClick(rs);
  }
};

std::string number(int64_t v) { return std::to_string(v); }

std::string trimmedtext(const std::string& s) {
  const std::size_t a = s.find_first_not_of(' ');
  return a == std::string::npos ? "" : s.substr(a, s.find_last_not_of(' ') - a + 1);
}

// The profile table as the collected figures give it, in the cells of
// profiletable().
TableRows tableof(const ProfileData& p) {
  TableRows rows;
  auto row = [&p](const std::string& label, const ProfileRow& r, const std::string& families) {
    return std::vector<std::string>{label,
                                    number(r.tokens),
                                    percenttext(r.tokens, p.total.tokens, 0),
                                    number(r.types),
                                    percenttext(r.types, p.total.types, 0),
                                    families};
  };
  for (std::size_t n = 1; n <= p.lists.size(); ++n) {
    const ProfileRow& r = p.lists[n - 1];
    rows.push_back(row(trimmedtext(listlabel(static_cast<int32_t>(n))), r, number(r.families)));
  }
  rows.push_back(row("not in the lists", p.others, "?????"));
  rows.push_back(
      {"Total", number(p.total.tokens), "", number(p.total.types), "", number(p.total.families)});
  return rows;
}

// The entries of list code list (families: of list list) as the sections
// of the results file spell them, in the order of the file's rows.
TableRows entryrows(const ProfileData& p, int32_t list, bool families, bool numbers) {
  TableRows rows;
  for (const ProfileEntry& e : families ? p.families : p.types) {
    if (e.list != list) continue;
    std::vector<std::string> row = {e.word};
    if (numbers) {
      row.push_back(number(e.range));
      row.push_back(number(e.freq));
      if (families) row.push_back(number(e.famfreq));
      for (int32_t f : e.filefreq) row.push_back(number(f));
    }
    rows.push_back(row);
  }
  return rows;
}

class RunReportTest : public ::testing::TestWithParam<Case> {};

TEST_P(RunReportTest, CollectedResultsAreThoseOfTheResultsFile) {
  const Case& c = GetParam();
  FixtureRun run(c, true);
  const RunSettings& settings = run.rs.settings;
  const bool batch = settings.BatchFiles;
  ASSERT_EQ(run.rs.reports.size(), batch ? 2u : 1u);
  for (std::size_t i = 0; i < run.rs.reports.size(); ++i) {
    const RunReport& report = run.rs.reports[i];
    SCOPED_TRACE(report.resultsname);
    EXPECT_EQ(report.files, batch ? std::vector<std::string>{i == 0 ? "a.txt" : "b.txt"}
                                  : std::vector<std::string>({"a.txt", "b.txt"}));
    const std::string results = run.dir.read(report.resultsname);
    ASSERT_FALSE(results.empty());
    const ProfileData& p = report.profile;
    EXPECT_EQ(tableof(p), profiletable(results));
    EXPECT_EQ(p.columns, batch ? 1 : 2);

    // Every section of the file holds exactly the collected entries of its
    // list; the collection also has the lists whose sections are left out.
    const std::map<std::string, TableRows> sections = listsections(results);
    std::size_t shown = 0;
    for (const auto& [heading, rows] : sections) {
      SCOPED_TRACE(heading);
      const bool family = heading.rfind("BASE ", 0) == 0;
      int32_t list = kOtherCode;
      for (int32_t n = 1; n <= 3; ++n) {
        if (heading == typeheading(n) || heading == trimmedtext(famheading(n))) list = n;
      }
      TableRows fromdata = entryrows(p, list, family, settings.Writenumbers);
      TableRows fromfile = rows;
      std::sort(fromdata.begin(), fromdata.end());
      std::sort(fromfile.begin(), fromfile.end());
      EXPECT_EQ(fromdata, fromfile);
      shown += rows.size();
    }
    EXPECT_GT(shown, 0u);
    for (const ProfileEntry& e : p.types) {
      EXPECT_EQ(e.filefreq.size(), static_cast<std::size_t>(p.columns));
      if (c.stoplist && (e.word == "MAT" || e.word == "JACK")) {
        EXPECT_EQ(e.list, kStopCode) << e.word;
      }
    }
    EXPECT_TRUE(std::is_sorted(p.types.begin(), p.types.end(),
                               [](const ProfileEntry& a, const ProfileEntry& b) {
                                 return comparewords(a.word, b.word) < 0;
                               }));

    // The coloured text counts each list's words as the count column of the
    // file does: the scan and the colouring cut the same words.
    for (std::size_t f = 0; f < report.files.size(); ++f) {
      const ColouredText text = colourfile(report, f);
      std::array<int64_t, kCodeSlots> columns{};
      for (const ProfileEntry& e : p.types) {
        columns[static_cast<std::size_t>(e.list)] += e.filefreq[batch ? 0 : f];
      }
      EXPECT_EQ(text.tokens, columns) << report.files[f];
      EXPECT_EQ(text.firstspan.size(), text.lines.size() + 1);
    }
  }
}

TEST_P(RunReportTest, CollectingChangesNoByteOfTheResultsFiles) {
  const Case& c = GetParam();
  std::map<std::string, std::string> plain;
  {
    FixtureRun run(c, false);
    EXPECT_TRUE(run.rs.reports.empty());
    for (const char* name : {"out_tavix.txt", "a_tavix.txt", "b_tavix.txt"}) {
      plain[name] = run.read(name);
    }
  }
  FixtureRun run(c, true);
  ASSERT_FALSE(run.rs.reports.empty());
  for (const auto& [name, text] : plain) {
    SCOPED_TRACE(name);
    // The clock lines and the heap figure differ from run to run; the node
    // transfer counters are compared with the rest.
    EXPECT_EQ(maskedlines(run.read(name)), maskedlines(text));
  }
  // Nor does the collection count a node transfer after the statistics:
  // the store's counters are still those printed (a batch run resets them
  // for a next file that does not come).
  if (!run.rs.settings.BatchFiles) {
    const std::string results = run.dir.read("out_tavix.txt");
    const NodeStore& store = run.rs.store;
    for (const std::string& line :
         {statisticsline("Number of cache nodes read: ", store.cachereads),
          statisticsline("Number of cache nodes written: ", store.cachewrites),
          statisticsline("Number of disk nodes read: ", store.diskreads),
          statisticsline("Number of disk nodes written: ", store.diskwrites)}) {
      EXPECT_NE(results.find(line + "\r\n"), std::string::npos) << line;
    }
  }
}

// Without the words a report keeps the profile rows alone: the same rows,
// none of the words the full collection holds.
TEST_P(RunReportTest, TheRowsAloneAreThoseOfTheFullCollection) {
  const Case& c = GetParam();
  FixtureRun full(c, true);
  FixtureRun rows(c, true, false);
  ASSERT_EQ(rows.rs.reports.size(), full.rs.reports.size());
  for (std::size_t i = 0; i < full.rs.reports.size(); ++i) {
    const ProfileData& a = full.rs.reports[i].profile;
    const ProfileData& b = rows.rs.reports[i].profile;
    EXPECT_EQ(tableof(b), tableof(a));
    EXPECT_EQ(b.columns, a.columns);
    EXPECT_FALSE(a.types.empty());
    EXPECT_TRUE(b.types.empty());
    EXPECT_TRUE(b.families.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Settings, RunReportTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& row) {
                           return std::string(row.param.name);
                         });

TEST(RunReport, ARunThatCannotStartLeavesNoReport) {
  TempDir dir;
  FakeScreen screen;
  RunState rs(screen);
  programstart(rs);
  rs.collectresults = true;
  rs.reports.resize(1);  // from an earlier run
  Process_filesClick(rs);
  EXPECT_TRUE(rs.reports.empty());
}

}  // namespace
}  // namespace tavix
