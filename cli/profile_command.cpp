// tavix-cli profile: the Process Files button, with the window's controls
// given as options.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "base/fileerror.h"
#include "base/fileops.h"
#include "cliscreen.h"
#include "commands.h"
#include "run/commands.h"
#include "run/rundriver.h"
#include "run/runstate.h"
#include "store/nodestore.h"

namespace tavix {
namespace {

// The values of --sort: which of the three sort boxes is ticked.
enum class SortOrder { kAlpha, kFreq, kRange, kNone };

struct SortName {
  const char* name;
  SortOrder order;
};

// The one table of --sort names, used by the parser, the help and the error.
constexpr SortName kSortNames[] = {
    {"alpha", SortOrder::kAlpha},
    {"freq", SortOrder::kFreq},
    {"range", SortOrder::kRange},
    {"none", SortOrder::kNone},
};

// "alpha|freq|range|none"
std::string sortchoices() {
  std::string s;
  for (const SortName& n : kSortNames) {
    if (!s.empty()) s += '|';
    s += n.name;
  }
  return s;
}

std::optional<SortOrder> findsort(const std::string& name) {
  for (const SortName& n : kSortNames) {
    if (name == n.name) return n.order;
  }
  return std::nullopt;
}

// Every option of the command, checked, before anything runs.
struct ProfileOptions {
  std::vector<std::string> files;
  std::string results;  // empty: no results file chosen
  int32_t lists = 3;
  bool list1 = true;
  bool list2 = true;
  bool list3 = true;
  bool forms = true;
  bool numbers = true;
  bool others = true;
  SortOrder sort = SortOrder::kAlpha;
  bool batch = false;
  std::string stoplist;  // empty: no stop list
  bool ignoreangle = false;
  bool update = false;
  bool zero = false;
  bool mark = false;
  bool overwrite = false;
  bool yes = false;
  bool no = false;
  bool quiet = false;
  bool help = false;
};

// A whole number 0..64 written in decimal digits only.
bool parselists(const std::string& text, int32_t& value) {
  if (text.empty()) return false;
  int32_t v = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
    if (v > kMaxLists) return false;
  }
  value = v;
  return true;
}

// Parses args into opts. Returns the usage error message, or empty.
std::string parseoptions(const std::vector<std::string>& args, ProfileOptions& opts) {
  bool endofoptions = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (endofoptions || arg.size() < 2 || arg[0] != '-') {
      opts.files.push_back(arg);
      continue;
    }
    if (arg == "--") {
      endofoptions = true;
      continue;
    }
    // Options with a value: "--name VALUE", "--name=VALUE", "-x VALUE", "-xVALUE".
    std::string name = arg;
    std::optional<std::string> value;
    if (arg.compare(0, 2, "--") == 0) {
      const std::size_t eq = arg.find('=');
      if (eq != std::string::npos) {
        name = arg.substr(0, eq);
        value = arg.substr(eq + 1);
      }
    } else if (arg.size() > 2) {
      name = arg.substr(0, 2);
      value = arg.substr(2);
    }
    const bool takesvalue = name == "-o" || name == "--results" || name == "-n" ||
                            name == "--lists" || name == "--sort" || name == "--stop-list";
    if (takesvalue && !value) {
      if (i + 1 >= args.size()) return "option '" + name + "' needs a value";
      value = args[++i];
    } else if (!takesvalue && value) {
      if (name.compare(0, 2, "--") == 0) return "option '" + name + "' takes no value";
      return "unknown option '" + arg + "'";
    }

    if (name == "-o" || name == "--results") {
      if (value->empty()) return "option '" + name + "' needs a file name";
      opts.results = *value;
    } else if (name == "-n" || name == "--lists") {
      if (!parselists(*value, opts.lists)) {
        return "invalid number of lists '" + *value + "' (a whole number from 0 to 64)";
      }
    } else if (name == "--sort") {
      const std::optional<SortOrder> order = findsort(*value);
      if (!order) return "invalid sort order '" + *value + "' (one of " + sortchoices() + ")";
      opts.sort = *order;
    } else if (name == "--stop-list") {
      if (!fileexists(*value)) return "stop-list file '" + *value + "' does not exist";
      opts.stoplist = *value;
    } else if (name == "--no-list1") {
      opts.list1 = false;
    } else if (name == "--no-list2") {
      opts.list2 = false;
    } else if (name == "--no-list3") {
      opts.list3 = false;
    } else if (name == "--no-forms") {
      opts.forms = false;
    } else if (name == "--no-numbers") {
      opts.numbers = false;
    } else if (name == "--no-others") {
      opts.others = false;
    } else if (name == "--batch") {
      opts.batch = true;
    } else if (name == "--ignore-angle") {
      opts.ignoreangle = true;
    } else if (name == "--update") {
      opts.update = true;
    } else if (name == "--zero") {
      opts.zero = true;
    } else if (name == "--mark") {
      opts.mark = true;
    } else if (name == "--overwrite") {
      opts.overwrite = true;
    } else if (name == "-y" || name == "--yes") {
      opts.yes = true;
    } else if (name == "--no") {
      opts.no = true;
    } else if (name == "-q" || name == "--quiet") {
      opts.quiet = true;
    } else if (name == "-h" || name == "--help") {
      opts.help = true;
    } else {
      return "unknown option '" + arg + "'";
    }
  }
  if (opts.zero && !opts.update) return "option '--zero' needs '--update'";
  if (opts.yes && opts.no) return "options '--yes' and '--no' cannot be used together";
  return {};
}

// Sets the window's controls as the options give them.
void setboxes(const ProfileOptions& opts, CliScreen& screen) {
  screen.files = opts.files;
  screen.setbox(Box::Basewrd1_on, opts.list1);
  screen.setbox(Box::Basewrd2_on, opts.list2);
  screen.setbox(Box::Basewrd3_on, opts.list3);
  screen.setbox(Box::Forms, opts.forms);
  screen.setbox(Box::Writenumbers, opts.numbers);
  screen.setbox(Box::others, opts.others);
  screen.setbox(Box::sortbyalpha, opts.sort == SortOrder::kAlpha);
  screen.setbox(Box::sortbyfreq, opts.sort == SortOrder::kFreq);
  screen.setbox(Box::sortbyrange, opts.sort == SortOrder::kRange);
  screen.setbox(Box::BatchFiles, opts.batch);
  screen.setbox(Box::Ignore_Angle, opts.ignoreangle);
  screen.setbox(Box::Udate_Basewords, opts.update);
  screen.setbox(Box::Zero_base, opts.zero);
  screen.setbox(Box::Mark_Texts, opts.mark);
  screen.setbox(Box::Overwrite, opts.overwrite);
  screen.quiet = opts.quiet;
  screen.answer = opts.yes ? Answer::kYes : (opts.no ? Answer::kNo : Answer::kAsk);
}

// Exit statuses.
constexpr int kDone = 0;
constexpr int kFailed = 1;
constexpr int kNodeFatal = 3;

}  // namespace

int profilecommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  ProfileOptions opts;
  const std::string problem = parseoptions(args, opts);
  if (!problem.empty()) return usageerror(err, problem);
  if (opts.help) {
    out << "Usage: " << kProgramName << " profile [OPTIONS] FILE...\n" << profilehelp();
    return kDone;
  }

  CliScreen screen(out, err);
  setboxes(opts, screen);
  RunState rs(screen);
  int status = kDone;
  try {
    programstart(rs);
    rs.settings.numlists = opts.lists;
    if (!opts.results.empty()) chooseresultsfile(rs, opts.results);
    if (!opts.stoplist.empty()) {
      screen.setbox(Box::UseStopList, true);
      if (!choosestoplist(rs, opts.stoplist)) screen.setbox(Box::UseStopList, false);
    }
    Process_filesClick(rs);
    if (rs.cannotrun) status = kFailed;
  } catch (const NodeFatalError& e) {
    screen.finish();
    err << kProgramName << ": " << e.what() << "\n";
    status = kNodeFatal;
  } catch (const FileError& e) {
    screen.finish();
    err << kProgramName << ": " << e.what() << "\n";
    status = kFailed;
  } catch (const std::exception& e) {
    screen.finish();
    err << kProgramName << ": " << e.what() << "\n";
    status = kFailed;
  }
  screen.finish();
  return status;  // main checks that standard output took every line
}

std::string profilehelp() {
  struct Line {
    const char* option;
    std::string text;
  };
  const Line lines[] = {
      {"-o, --results NAME", "results file (\"_tavix.\" inserted; asks before replacing)"},
      {"-n, --lists N", "number of base lists BASEWRD1.txt ... (0 to 64; default 3)"},
      {"--no-list1", "leave base list 1 out (also --no-list2, --no-list3)"},
      {"--no-forms", "no type lists of the base lists"},
      {"--no-numbers", "list entries without their range and counts"},
      {"--no-others", "no list of the words in no base list"},
      {"--sort ORDER", "order of the lists: " + sortchoices() + " (default alpha)"},
      {"--batch", "every FILE a run of its own, results in FILE_tavix.txt"},
      {"--stop-list FILE", "leave the words of FILE out of the profile"},
      {"--ignore-angle", "skip text between '<' and '>'"},
      {"--update", "add the counts of the run to the base lists"},
      {"--zero", "with --update: write the counts of the run alone"},
      {"--mark", "write a marked copy FILE.mrk of every text"},
      {"--overwrite", "replace marked copies without asking"},
      {"-y, --yes", "answer OK to every question"},
      {"--no", "answer Cancel to every question"},
      {"-q, --quiet", "do not echo the progress log"},
      {"-h, --help", "show this help"},
  };
  std::size_t width = 0;
  for (const Line& l : lines) width = std::max(width, std::string(l.option).size());
  std::string s =
      "\nprofile: profiles the vocabulary of every FILE against the base lists of the\n"
      "current directory and writes the results file (the Process Files button).\n"
      "Options:\n";
  for (const Line& l : lines) {
    std::string option = l.option;
    option.resize(width, ' ');
    s += "  " + option + "  " + l.text + "\n";
  }
  return s;
}

}  // namespace tavix
