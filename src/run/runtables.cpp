/*
 * Turns the RunReports a run kept into what its exports need: the profile tables, the methods
 * block describing the run's inputs and settings, and the files an export must not overwrite.
 * maketables and runmethods take the settings, classes and encoding from the first report, while
 * the runmethods list marks and text encodings gather every report. The methods block names files
 * against the work folder or the home folder. protectedfiles looks at the disk when it is called,
 * and both exportrun overloads call it just before exporttables.
 */
#include "run/runtables.h"

#include <cstdlib>

#include "base/fileerror.h"
#include "base/filenames.h"
#include "base/fileops.h"
#include "base/paths.h"
#include "scan/chartable.h"

namespace tavix {
namespace {

// name as the user gave it: a file of the work folder by its own name, one
// under the home folder from "~/".
std::string shownname(const std::string& name, const std::string& progdir) {
  // Only a name strictly longer than progdir and starting with it is shortened: with progdir "/w/"
  // the name "/w/a.txt" becomes "a.txt", while "/w/" itself stays whole.
  if (!progdir.empty() && name.size() > progdir.size() &&
      name.compare(0, progdir.size(), progdir) == 0) {
    return name.substr(progdir.size());
  }
  // An unset or empty HOME skips the home-folder form, and the name is returned as given.
  const char* home = std::getenv("HOME");
  if (home != nullptr && *home != '\0') {
    std::string prefix(home);
    // The prefix is made to end in a slash, so that with HOME=/h the name /h/x becomes ~/x but /hx
    // is left alone.
    if (prefix.back() != '/') prefix += '/';
    if (name.compare(0, prefix.size(), prefix) == 0) return "~/" + name.substr(prefix.size());
  }
  return name;
}

// The methods' entry of a file the run read.
ExportMethods::File describe(const std::string& role, const ReadFile& read,
                             const std::string& progdir) {
  ExportMethods::File f;
  f.role = role;
  // An empty name (no such file) stays empty instead of going through shownname.
  f.name = read.name.empty() ? std::string() : shownname(read.name, progdir);
  f.sha256 = read.sha256;
  f.changed = changedsince(read);
  return f;
}

std::string classesfile(const RunReport& report) {
  // An empty result means there is no classes file in the work folder now, and protectedfiles then
  // adds none.
  const std::string name = resolvename(report.settings.progdir, kCharTableName);
  return fileexists(name) ? name : std::string();
}

const char* onoff(bool on) { return on ? "on" : "off"; }

// The settings of a run as options, named as tavix-cli names them.
std::vector<std::pair<std::string, std::string>> settingoptions(const RunSettings& s) {
  // The sort flags are tested in order, so alpha wins when several are set, and none is given when
  // all are clear.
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
  // Each RunProfile points into the elements of reports, so reports must stay alive and unchanged
  // until the inner maketables returns.
  for (const RunReport& r : reports) run.push_back(RunProfile{&r.profile, r.files, &r.headwords});
  TextSource source;
  // The classes, angle rule and encoding for reading the texts come from the first report alone;
  // with no reports the source keeps its defaults.
  if (!reports.empty()) {
    const RunReport& first = reports.front();
    source.chartable = first.chartable;
    source.ignoreangle = first.settings.Ignore_Angle;
    source.encoding = first.settings.textencoding;
  }
  return maketables(run, source, options);
}

KnownList readknownlist(const std::string& name, const std::string& progdir,
                        TextEncoding encoding, const RunControl* control) {
  KnownList known;
  // The classes are loaded as a run in progdir loads them, so the known words are cut as that
  // run's texts are.
  const CharTable chartable = loadchartable(progdir, encoding, control);
  known.words = readknownwords(name, chartable, encoding, control, &known.read);
  known.file = readfileprint(name);
  return known;
}

std::string knownlistwarning(const KnownList& known) {
  if (known.read.multiwordlines == 0) return {};
  std::string lines;
  for (const int64_t line : known.read.multiwordat) {
    if (!lines.empty()) lines += ", ";
    lines += std::to_string(line);
  }
  // multiwordat may keep fewer line numbers than multiwordlines counts, and then ", ..." marks the
  // rest: 7 such lines with 5 kept give "2, 4, 9, 11, 15, ...".
  if (known.read.multiwordlines > static_cast<int64_t>(known.read.multiwordat.size())) {
    lines += ", ...";
  }
  return "known-words file '" + known.file.name + "': " +
         std::to_string(known.read.multiwordlines) +
         (known.read.multiwordlines == 1 ? " line holds" : " lines hold") +
         " more than one word (line " + lines +
         "); each word of such a line counts as known, as the texts are cut into words";
}

ExportMethods runmethods(const std::vector<RunReport>& reports, const std::string& version,
                         const KnownList& known,
                         std::vector<std::pair<std::string, std::string>> options) {
  ExportMethods m;
  m.version = version;
  const std::string progdir = reports.empty() ? std::string() : reports.front().settings.progdir;
  m.known = describe("known words", known.file, progdir);
  m.classes.role = "classes";
  m.stoplist.role = "stop list";
  // With no reports, the block holds only the version, the known-words entry, classes and
  // stop-list entries with nothing but their roles, and the caller's options.
  if (reports.empty()) {
    m.options = std::move(options);
    return m;
  }
  const RunReport& first = reports.front();
  m.date = first.date;
  m.encoding = encodingname(first.settings.textencoding);
  for (const RunReport& r : reports) {
    m.textencodings.insert(m.textencodings.end(), r.encodings.begin(), r.encodings.end());
  }
  for (std::size_t n = 0; n < first.lists.size(); ++n) {
    ExportMethods::File f = describe("base list", first.lists[n], progdir);
    if (n < first.listentries.size()) f.entries = first.listentries[n];
    if (n < first.listfamilies.size()) f.families = first.listfamilies[n];
    // A batch with an update changes the lists between its files: its
    // first file's lists are those it began with.
    for (const RunReport& r : reports) {
      // A report whose digest of list n differs from the first report's digest marks the list
      // changed, even when the file now on disk matches the first.
      if (n < r.lists.size() && r.lists[n].sha256 != first.lists[n].sha256) f.changed = true;
    }
    m.lists.push_back(std::move(f));
  }
  m.classes = describe("classes", first.classes, progdir);
  m.stoplist = describe("stop list", first.stop, progdir);
  m.options = settingoptions(first.settings);
  // The caller's options are appended after the settings and replace no setting of the same name.
  m.options.insert(m.options.end(), options.begin(), options.end());
  return m;
}

ExportMethods runmethods(const std::vector<RunReport>& reports, const std::string& version,
                         const std::string& knownname,
                         std::vector<std::pair<std::string, std::string>> options) {
  KnownList known;
  // With an empty knownname, known.file keeps an empty name and describe gives no file; otherwise
  // only the digest is taken and no words are read.
  if (!knownname.empty()) known.file = readfileprint(knownname);
  return runmethods(reports, version, known, std::move(options));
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
    // Lists 1 to kMaxLists are checked on disk now, so a list the run did not use is protected
    // too.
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
                                   const std::string& name, const std::string& knownname,
                                   const ExportOptions& options) {
  // protectedfiles is built at the moment of the export, so the lists and classes file are those
  // present then.
  return exporttables(tables, methods, name, protectedfiles(reports, knownname), options);
}

std::vector<std::string> exportrun(const std::vector<RunReport>& reports,
                                   const ProfileTables& tables, const ExportMethods& methods,
                                   const std::vector<std::string>& names,
                                   const std::string& knownname, const ExportOptions& options) {
  return exporttables(tables, methods, names, protectedfiles(reports, knownname), options);
}

}  // namespace tavix
