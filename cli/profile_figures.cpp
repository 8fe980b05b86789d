#include "profile_figures.h"

#include <exception>

#include "base/fileerror.h"
#include "base/filenames.h"
#include "base/fileops.h"
#include "base/paths.h"
#include "commands.h"
#include "export/export.h"
#include "results/report.h"
#include "run/runtables.h"

namespace tavix {
namespace {

enum Id : std::size_t { kExport, kCoverage, kKnown, kBeyond, kForce, kCsvExcel };

// The counters of the results file's profile table, from the profile.
RunCounters tablecounters(const ProfileData& p) {
  RunCounters c;
  for (std::size_t n = 0; n < p.lists.size() && n < static_cast<std::size_t>(kMaxLists); ++n) {
    c.listtokens[n + 1] = p.lists[n].tokens;
    c.listtypes[n + 1] = p.lists[n].types;
    c.listfamilies[n + 1] = p.lists[n].families;
  }
  c.othertokens = p.others.tokens;
  c.othertypes = p.others.types;
  c.totaltokens = p.total.tokens;
  c.totaltypes = p.total.types;
  c.totalfamilies = p.total.families;
  return c;
}

// The marked texts the run wrote, as its log names them ("    as NAME"
// after "Marking file: ...").
std::vector<std::string> markedtexts(const Screen& screen) {
  std::vector<std::string> names;
  bool marking = false;
  for (int i = 0; i < screen.progresslinecount(); ++i) {
    const std::string line = screen.progressline(i);
    const std::size_t as = line.find("    as ");
    if (marking && as != std::string::npos) names.push_back(line.substr(as + 7));
    marking = line.find("Marking file: ") != std::string::npos;
  }
  return names;
}

// Every file the run and the export wrote, absolute.
std::vector<std::string> writtenfiles(const RunState& rs, const std::vector<std::string>& exports) {
  std::vector<std::string> names;
  for (const RunReport& r : rs.reports) {
    if (!r.resultsname.empty()) names.push_back(absolutename(r.resultsname));
  }
  for (const std::string& name : exports) names.push_back(absolutename(name));
  for (const std::string& name : markedtexts(rs.log.screen)) names.push_back(absolutename(name));
  if (rs.settings.Udate_Basewords && rs.settings.baselistson()) {
    for (int32_t n = 1; n <= rs.settings.numlists && n <= kMaxLists; ++n) {
      const std::string list = resolvename(rs.settings.progdir, listfilename(n));
      if (fileexists(list)) names.push_back(absolutename(list));
    }
  }
  return names;
}

void printsummary(const ProfileData& profile, const Coverage& coverage, int32_t level,
                  const std::vector<std::string>& written, std::ostream& out) {
  const RunCounters counters = tablecounters(profile);
  out << "\n" << kProfileHead << "\n\n";
  for (std::size_t n = 1; n <= profile.lists.size(); ++n) {
    out << listrow(counters, static_cast<int32_t>(n)) << "\n";
  }
  out << otherrow(counters) << "\n\n" << totalrow(counters) << "\n\n";
  if (!coverage.reach.empty()) out << "Coverage: " << coverageline(coverage) << "\n";
  if (!profile.lists.empty()) {
    const BeyondCount beyond = beyondcount(profile, level);
    out << "Beyond list " << beyond.level << ": " << beyond.types
        << (beyond.types == 1 ? " type, " : " types, ") << beyond.tokens
        << (beyond.tokens == 1 ? " token\n" : " tokens\n");
  }
  if (!written.empty()) {
    out << "Files written:\n";
    for (const std::string& name : written) out << "  " << name << "\n";
  }
}

// Says on err why the tables or their export failed; false. Rethrows what
// is no failure of theirs.
bool saywhy(const std::exception_ptr& failure, std::ostream& err) {
  try {
    std::rethrow_exception(failure);
  } catch (const ExportRefused& e) {
    err << kProgramName << ": " << e.what() << "\n";
  } catch (const FileError& e) {
    reporterror(err, e);
  } catch (const RunCancelled&) {
    err << kProgramName << ": export cancelled: the export files not yet written were left as "
                           "they were\n";
  }
  return false;
}

}  // namespace

std::vector<Option> figureoptions() {
  return {
      {"export", 0, "FILE", "also write the tables to FILE.json, FILE.csv or FILE.xlsx "
                            "(repeatable)"},
      {"coverage", 0, "LIST", "coverage thresholds in per cent (default 95,98)"},
      {"known", 0, "FILE", "words counted as known for coverage (one a line, or a base list)"},
      {"beyond", 0, "N", "export the words beyond list N (0 to the number of lists; default "
                         "the last list)"},
      {"force", 0, nullptr, "replace export files that exist without asking"},
      {"csv-excel", 0, nullptr, "begin CSV exports with a byte-order mark, for Excel"},
  };
}

std::string takefigureoption(std::size_t index, const std::string& value, const std::string& as,
                             FigureRequest& request) {
  switch (index) {
    case kExport:
      if (value.empty()) return "option '" + as + "' needs a file name";
      if (!exportformat(value)) {
        return "export file '" + value + "' must end with .json, .csv or .xlsx";
      }
      request.exportnames.push_back(value);
      break;
    case kCoverage:
      if (const std::string why = thresholdproblem(value, request.figures.thresholds);
          !why.empty()) {
        return "invalid coverage '" + value + "': " + why +
               " (per cents above 0 and at most 100 with at most three decimals, each once, "
               "separated by commas, e.g. 90,95,97.5)";
      }
      break;
    case kKnown:
      if (value.empty()) return "option '" + as + "' needs a file name";
      request.knownname = value;
      break;
    case kBeyond:
      if (!parselistnumber(value, request.figures.beyondlevel)) {
        return "invalid level '" + value + "' (a whole number from 0 to 64)";
      }
      break;
    case kForce:
      request.force = true;
      return {};
    case kCsvExcel:
      request.csvexcel = true;
      break;
    default:
      return {};
  }
  request.given.emplace_back(figureoptions()[index].name, value);
  return {};
}

std::string checkfigures(const FigureRequest& request, const std::vector<std::string>& files,
                         const std::string& results, bool batch, const std::string& stoplist,
                         int32_t numlists) {
  if (!request.knownname.empty() && filekind(request.knownname) == FileKind::kNone) {
    return "known-words file '" + request.knownname + "' does not exist";
  }
  if (request.figures.beyondlevel > numlists) {
    return "invalid level '" + std::to_string(request.figures.beyondlevel) + "' for '--beyond': " +
           "the run has " + std::to_string(numlists) + (numlists == 1 ? " list" : " lists");
  }
  if (request.exportnames.empty()) return {};
  std::vector<std::string> protect = files;
  for (const std::string& file : files) {
    if (batch) protect.push_back(batchresultsname(file));
  }
  if (!batch && !results.empty()) protect.push_back(saveresultsname(results));
  if (!stoplist.empty()) protect.push_back(stoplist);
  if (!request.knownname.empty()) protect.push_back(request.knownname);
  const std::string here = currentdirectory();
  for (int32_t n = 1; n <= kMaxLists; ++n) {
    protect.push_back(resolvename(here, listfilename(n)));
  }
  protect.push_back(resolvename(here, kCharTableName));
  std::string refusal = exportrefusal(request.exportnames, protect);
  if (!refusal.empty()) refusal[0] = static_cast<char>(refusal[0] - 'A' + 'a');
  return refusal;
}

bool prepareexports(RunState& rs, FigureRequest& request, bool quiet, std::ostream& err) {
  if (!request.knownname.empty() && !(quiet && request.exportnames.empty())) {
    try {
      request.known = readknownlist(request.knownname, rs.settings.progdir,
                                    rs.screen().textencoding(), &rs.control);
    } catch (const FileError& e) {
      err << kProgramName << ": known-words file '" << request.knownname
          << "' cannot be used: " << e.reason() << "\n";
      return false;
    }
    request.figures.known = request.known.words;
    if (const std::string warning = knownlistwarning(request.known); !warning.empty()) {
      err << kProgramName << ": warning: " << warning << "\n";
    }
  }
  const std::vector<std::string> there = existingexportfiles(request.exportnames);
  if (there.empty() || request.force) return true;
  std::string names;
  for (const std::string& name : there) names += "\n  " + name;
  const std::string question = there.size() == 1 ? "Export file exists:" + names + "\nReplace it?"
                                                  : "Export files exist:" + names +
                                                        "\nReplace them?";
  if (rs.screen().confirm(question)) return true;
  err << kProgramName << ": nothing was run or written: the export "
      << (there.size() == 1 ? "file exists" : "files exist")
      << " (--force replaces without asking)\n";
  return false;
}

bool reportfigures(const RunState& rs, const FigureRequest& request, bool quiet, std::ostream& out,
                   std::ostream& err) {
  if (rs.reports.empty() || (quiet && request.exportnames.empty())) return true;
  bool ok = true;
  std::vector<std::string> exported;
  try {
    const FigureOptions& options = request.figures;
    if (request.exportnames.empty()) {
      // The summary alone: the profile and its coverage, no other table.
      if (rs.reports.size() == 1) {
        const ProfileData& profile = rs.reports.front().profile;
        printsummary(profile, computecoverage(profile, options.thresholds, options.known),
                     options.beyondlevel, writtenfiles(rs, {}), out);
      } else {
        std::vector<const ProfileData*> profiles;
        for (const RunReport& r : rs.reports) profiles.push_back(&r.profile);
        const ProfileData profile = mergeprofiles(profiles);
        printsummary(profile, computecoverage(profile, options.thresholds, options.known),
                     options.beyondlevel, writtenfiles(rs, {}), out);
      }
      return true;
    }
    const ProfileTables tables = maketables(rs.reports, options);
    try {
      const ExportMethods methods =
          runmethods(rs.reports, TAVIX_VERSION, request.known, request.given);
      exported = exportrun(rs.reports, tables, methods, request.exportnames, request.knownname,
                           ExportOptions{request.csvexcel, &rs.control});
    } catch (...) {
      ok = saywhy(std::current_exception(), err);
    }
    if (!quiet) {
      printsummary(tables.profile, tables.coverage, tables.beyondlevel,
                   writtenfiles(rs, exported), out);
    }
  } catch (...) {
    ok = saywhy(std::current_exception(), err);
  }
  return ok;
}

}  // namespace tavix
