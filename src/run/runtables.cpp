#include "run/runtables.h"

#include <ctime>

#include "base/fileerror.h"
#include "base/filenames.h"
#include "base/fileops.h"
#include "base/paths.h"

namespace tavix {
namespace {

// name and the digest of its bytes; no digest when it cannot be read.
ExportMethods::File describe(const std::string& role, const std::string& name) {
  ExportMethods::File f;
  f.role = role;
  f.name = name;
  if (name.empty()) return f;
  try {
    f.sha256 = filesha256(name);
  } catch (const FileError&) {
    // Named without a digest.
  }
  return f;
}

// Now in local time, ISO 8601 with the offset of the time zone.
std::string isonow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char buf[40];
  if (std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S%z", &local) == 0) return {};
  std::string s(buf);
  if (s.size() >= 5) s.insert(s.size() - 2, ":");  // +0100 -> +01:00
  return s;
}

// The base list files of report, those that exist.
std::vector<std::string> listfiles(const RunReport& report) {
  std::vector<std::string> names;
  for (int32_t n = 1; n <= report.settings.numlists && n <= kMaxLists; ++n) {
    names.push_back(resolvename(report.settings.progdir, listfilename(n)));
  }
  return names;
}

std::string classesfile(const RunReport& report) {
  const std::string name = resolvename(report.settings.progdir, kCharTableName);
  return fileexists(name) ? name : std::string();
}

const char* onoff(bool on) { return on ? "on" : "off"; }

// The settings of a run as options, named as tavix-cli names them.
std::vector<std::pair<std::string, std::string>> settingoptions(const RunSettings& s) {
  const char* sort = s.sortbyalpha ? "alpha" : s.sortbyfreq ? "freq" : s.sortbyrange ? "range" : "none";
  return {
      {"lists", std::to_string(s.numlists)},
      {"list1", onoff(s.Basewrd1_on)},
      {"list2", onoff(s.Basewrd2_on)},
      {"list3", onoff(s.Basewrd3_on)},
      {"forms", onoff(s.Forms)},
      {"numbers", onoff(s.Writenumbers)},
      {"others", onoff(s.others)},
      {"sort", sort},
      {"batch", onoff(s.BatchFiles)},
      {"stop-list", onoff(s.UseStopList)},
      {"ignore-angle", onoff(s.Ignore_Angle)},
      {"encoding", encodingname(s.textencoding)},
      {"output-encoding", s.utf8results ? "utf-8" : "windows-1252"},
      {"update", onoff(s.Udate_Basewords)},
      {"zero", onoff(s.Zero_base)},
      {"mark", onoff(s.Mark_Texts)},
      {"overwrite", onoff(s.Overwrite)},
  };
}

}  // namespace

ProfileTables maketables(const std::vector<RunReport>& reports, const FigureOptions& options) {
  std::vector<RunProfile> run;
  for (const RunReport& r : reports) run.push_back(RunProfile{&r.profile, r.files});
  TextSource source;
  if (!reports.empty()) {
    const RunReport& first = reports.front();
    source.chartable = first.chartable;
    source.ignoreangle = first.settings.Ignore_Angle;
    source.encoding = first.settings.textencoding;
    if (first.settings.baselistson()) source.lists = listfiles(first);
  }
  return maketables(run, source, options);
}

ExportMethods runmethods(const std::vector<RunReport>& reports, const std::string& version,
                         const std::string& knownname,
                         std::vector<std::pair<std::string, std::string>> options) {
  ExportMethods m;
  m.version = version;
  m.date = isonow();
  m.known = describe("known words", knownname);
  m.classes.role = "classes";
  m.stoplist.role = "stop list";
  if (reports.empty()) {
    m.options = std::move(options);
    return m;
  }
  const RunReport& first = reports.front();
  m.encoding = encodingname(first.settings.textencoding);
  const std::vector<std::string> lists = listfiles(first);
  for (std::size_t n = 0; n < lists.size(); ++n) {
    ExportMethods::File f =
        describe("base list", fileexists(lists[n]) ? lists[n] : std::string());
    if (f.name.empty()) f.name = lists[n];
    if (n < first.listentries.size()) f.entries = first.listentries[n];
    if (n < first.listfamilies.size()) f.families = first.listfamilies[n];
    m.lists.push_back(std::move(f));
  }
  m.classes = describe("classes", classesfile(first));
  m.stoplist = describe("stop list", first.stoplist);
  m.options = settingoptions(first.settings);
  m.options.insert(m.options.end(), options.begin(), options.end());
  return m;
}

std::vector<std::string> protectedfiles(const std::vector<RunReport>& reports,
                                        const std::string& knownname) {
  std::vector<std::string> names;
  if (!knownname.empty()) names.push_back(knownname);
  for (const RunReport& r : reports) {
    names.insert(names.end(), r.files.begin(), r.files.end());
    if (!r.resultsname.empty()) names.push_back(r.resultsname);
    if (!r.stoplist.empty()) names.push_back(r.stoplist);
  }
  if (!reports.empty()) {
    // Every base list there is, used by this run or not.
    const std::string& progdir = reports.front().settings.progdir;
    for (int32_t n = 1; n <= kMaxLists; ++n) {
      const std::string list = resolvename(progdir, listfilename(n));
      if (fileexists(list)) names.push_back(list);
    }
    const std::string classes = classesfile(reports.front());
    if (!classes.empty()) names.push_back(classes);
  }
  return names;
}

std::vector<std::string> exportrun(const std::vector<RunReport>& reports,
                                   const ProfileTables& tables, const ExportMethods& methods,
                                   const std::string& name, const std::string& knownname) {
  return exporttables(tables, methods, name, protectedfiles(reports, knownname));
}

std::vector<std::string> exportrun(const std::vector<RunReport>& reports,
                                   const ProfileTables& tables, const ExportMethods& methods,
                                   const std::vector<std::string>& names,
                                   const std::string& knownname) {
  return exporttables(tables, methods, names, protectedfiles(reports, knownname));
}

}  // namespace tavix
