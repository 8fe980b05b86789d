#include "run/finishrun.h"

#include <string>
#include <vector>

#include "base/fileerror.h"
#include "base/filenames.h"
#include "base/paths.h"
#include "baselists/loader.h"
#include "baselists/update.h"
#include "figures/figures.h"
#include "marking/marktexts.h"
#include "results/profiledata.h"
#include "results/report.h"
#include "results/sort.h"
#include "store/wordindex.h"

namespace tavix {
namespace {

// The lines of the Files to process list.
std::vector<std::string> listedfiles(const Screen& screen) {
  std::vector<std::string> files;
  for (int i = 0; i < screen.filelinecount(); ++i) files.push_back(screen.fileline(i));
  return files;
}

// The results of the report just written: the results file, the input
// files of its count columns (in batch mode the current file alone), the
// settings, the classes and what the store holds.
RunReport makereport(const RunState& rs, const std::vector<ReadFile>& lists) {
  RunReport report;
  report.resultsname = rs.resultsname;
  const Screen& screen = rs.log.screen;
  if (rs.settings.BatchFiles) {
    report.files.push_back(screen.fileline(rs.filecount - 1));
  } else {
    for (int i = 0; i < rs.filecount && i < screen.filelinecount(); ++i) {
      report.files.push_back(screen.fileline(i));
    }
  }
  report.settings = rs.settings;
  report.chartable = rs.chartable;
  report.profile = rs.collectwords
                       ? collectprofile(rs.store, rs.counters, rs.settings, rs.filecount)
                       : collectprofilerows(rs.counters, rs.settings, rs.filecount);
  for (int32_t n = 1; n <= rs.settings.numlists && n <= kMaxLists; ++n) {
    const auto code = static_cast<std::size_t>(n);
    report.listentries.push_back(rs.counters.listheadwords[code] + rs.counters.listmembers[code]);
    report.listfamilies.push_back(rs.counters.listheadwords[code]);
  }
  if (rs.settings.UseStopList) {
    report.stoplist = rs.stoplist.name;
    report.stop = rs.stopread;
  }
  report.lists = lists;
  report.classes = rs.classesread;
  report.date = rs.rundate;
  for (int i = 0; i < rs.filecount; ++i) {
    if (rs.settings.BatchFiles && i != rs.filecount - 1) continue;
    const auto at = static_cast<std::size_t>(i);
    report.encodings.push_back(at < rs.textencodings.size() ? rs.textencodings[at] : "");
  }
  // Every word's family while the lists are still those the run read: an
  // update is committed after the report.
  if (!lists.empty()) {
    std::vector<std::string> names;
    for (const ReadFile& f : lists) names.push_back(f.name);
    report.headwords = findheadwords(report.profile.types, names, rs.chartable,
                                     rs.settings.textencoding);
  } else {
    report.headwords.assign(report.profile.types.size(), std::string());
  }
  return report;
}

}  // namespace

void finishrun(RunState& rs) {
  const RunSettings& settings = rs.settings;
  const RunControl& control = rs.control;
  checkcancel(control);
  // The scan is over: from here on the trees are read and changed in the
  // records alone.
  releaseindex(rs.store);
  // The lists as this run reads them, for its reports.
  std::vector<ReadFile> listsread;
  if (rs.collectresults && settings.baselistson()) {
    for (int32_t n = 1; n <= settings.numlists && n <= kMaxLists; ++n) {
      listsread.push_back(readfileprint(resolvename(settings.progdir, listfilename(n))));
    }
  }
  if (settings.baselistson()) {
    loadbaselists(rs.log, rs.store, rs.counters, rs.chartable, settings, rs.stoplist, &control);
  }
  checkcancel(control);
  FileCommit lists(settings.progdir);
  if (settings.Udate_Basewords) {
    updatebaselists(rs.log, rs.store, rs.chartable, settings, lists, &control);
  }
  checkcancel(control);
  if (settings.Mark_Texts) {
    marktexts(rs.log, rs.store, rs.chartable, settings, listedfiles(rs.screen()));
  }
  checkcancel(control);
  if (settings.sortbyrange || settings.sortbyfreq) {
    ++rs.store.nodecount;
    writenode(rs.store, rs.store.nodecount, rs.store.blanknode);
    sortnodes(rs.store, 1, rs.store.nodecount,
              settings.sortbyrange ? SortKey::kRange : SortKey::kFreq, rs.filecount,
              settings.BatchFiles, &control);
  }
  checkcancel(control);
  if (settings.UseStopList) processstopwords(rs.store, rs.counters, rs.stoplist);
  checkcancel(control);
  writereport(rs.log, rs.store, rs.counters, settings, rs.filecount, rs.starttime, rs.scratch);
  if (rs.collectresults) rs.reports.push_back(makereport(rs, listsread));
  releasepages(rs.store);
  if (lists.empty()) return;
  if (!rs.backups) rs.backups.emplace("update", settings.progdir);
  try {
    lists.commit(&*rs.backups);
  } catch (const FileError& error) {
    logline(rs.log, "ERROR", std::string("Couldn't update the base lists: ") + error.what(), 0);
    throw;
  } catch (const CommitUnfinished& error) {
    logline(rs.log, "ERROR", std::string("Couldn't finish updating the base lists: ") + error.what(),
            0);
    throw;
  }
  rs.listsupdated = true;
}

}  // namespace tavix
