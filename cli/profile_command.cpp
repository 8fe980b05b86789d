// tavix-cli profile: the Process Files button, with the window's controls
// given as options.
#include <signal.h>

#include <atomic>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "base/filecommit.h"
#include "base/fileerror.h"
#include "base/fileops.h"
#include "base/textutil.h"
#include "cliscreen.h"
#include "commands.h"
#include "options.h"
#include "profile_figures.h"
#include "runhints.h"
#include "run/choices.h"
#include "run/rundriver.h"
#include "run/runstate.h"
#include "store/nodestore.h"

namespace tavix {

#ifdef TAVIX_WEB
// The page's engine (web/engine/engine.cpp) shows how far a text is read.
void webfileprogress(int64_t done, int64_t size);
#endif

namespace {

// The values of --sort: which of the three sort boxes is ticked.
enum class SortOrder { kAlpha, kFreq, kRange, kNone };

struct SortName {
  const char* name;
  SortOrder order;
};

// The one table of --sort names, used by the parser, the help and the error.
constexpr int64_t kMostMemory = int64_t{1} << 40;  // --memory 1024G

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
  bool stoplistgiven = false;
  bool ignoreangle = false;
  TextEncoding encoding = TextEncoding::kAuto;
  bool utf8results = false;
  int64_t memory = -1;  // --memory; -1 for the default
  bool update = false;
  bool zero = false;
  bool mark = false;
  bool overwrite = false;
  bool yes = false;
  bool no = false;
  bool quiet = false;
  bool wait = false;
  std::vector<std::string> directories;  // -C DIR, in the order given
  bool help = false;
  FigureRequest figures;  // --export, --coverage, --known, --beyond
};

// The options, by their place in the table.
enum Id : std::size_t {
  kResults,
  kLists,
  kNoList1,
  kNoList2,
  kNoList3,
  kNoForms,
  kNoNumbers,
  kNoOthers,
  kSort,
  kBatch,
  kStopList,
  kIgnoreAngle,
  kEncoding,
  kOutputEncoding,
  kUpdate,
  kZero,
  kMark,
  kOverwrite,
  kMemory,
  kFigures,  // the options of figureoptions(), in their order
  kYes = kFigures + 6,
  kNo,
  kQuiet,
  kWait,
  kDirectory,
  kHelp,
};

// The table of the options, in the order of the help.
std::vector<Option> profileoptions() {
  return {
      {"results", 'o', "NAME", "results file (\"_tavix.\" inserted; asks before replacing)"},
      {"lists", 'n', "N", "number of base lists BASEWRD1.txt ... (0 to 64; default 3)"},
      {"no-list1", 0, nullptr, "leave base list 1 out (also --no-list2, --no-list3)"},
      {"no-list2", 0, nullptr, ""},
      {"no-list3", 0, nullptr, ""},
      {"no-forms", 0, nullptr, "no type lists of the base lists"},
      {"no-numbers", 0, nullptr, "list entries without their range and counts"},
      {"no-others", 0, nullptr, "no list of the words in no base list"},
      {"sort", 0, "ORDER", "order of the lists: " + sortchoices() + " (default alpha)"},
      {"batch", 0, nullptr, "every FILE a run of its own, results in FILE_tavix.txt"},
      {"stop-list", 0, "FILE", "leave the words of FILE out of the profile"},
      {"ignore-angle", 0, nullptr, "skip text between '<' and '>'"},
      encodingoption(),
      {"output-encoding", 0, "ENC", "write the results file as windows-1252|utf-8 (default "
                                    "windows-1252)"},
      {"update", 0, nullptr, "add the counts of the run to the base lists"},
      {"zero", 0, nullptr, "with --update: write the counts of the run alone"},
      {"mark", 0, nullptr, "write a marked copy FILE.mrk of every text"},
      {"overwrite", 0, nullptr, "replace marked copies without asking"},
      {"memory", 0, "SIZE", "keep words past the first 179,999 in SIZE of memory (such as 64M, "
                            "2G; 0 to 1024G; default a quarter of the memory, at most 2G), "
                            "the rest in tree.dvp"},
      figureoptions()[0],
      figureoptions()[1],
      figureoptions()[2],
      figureoptions()[3],
      figureoptions()[4],
      figureoptions()[5],
      {"yes", 'y', nullptr, "answer OK to every question"},
      {"no", 0, nullptr, "answer Cancel to every question"},
      {"quiet", 'q', nullptr, "do not echo the progress log"},
      {"wait", 0, nullptr, waithelp()},
      directoryoption(),
      helpoption(),
  };
}

// Takes one option into opts. Returns the usage error message, or empty.
std::string takeoption(std::size_t id, const std::string& value, const std::string& as,
                       ProfileOptions& opts) {
  if (id >= kFigures && id < kYes) return takefigureoption(id - kFigures, value, as, opts.figures);
  switch (id) {
    case kResults:
      if (value.empty()) return "option '" + as + "' needs a file name";
      opts.results = value;
      break;
    case kLists:
      if (!parselistnumber(value, opts.lists)) {
        return "invalid number of lists '" + value + "' (a whole number from 0 to 64)";
      }
      break;
    case kSort: {
      const std::optional<SortOrder> order = findsort(value);
      if (!order) return "invalid sort order '" + value + "' (one of " + sortchoices() + ")";
      opts.sort = *order;
      break;
    }
    case kStopList:
      // Checked once the folders of -C are entered.
      opts.stoplist = value;
      opts.stoplistgiven = true;
      break;
    case kDirectory:
      opts.directories.push_back(value);
      break;
    case kEncoding:
      return takeencoding(value, as, opts.encoding);
    case kMemory:
      if (!parsebytesize(value, opts.memory) || opts.memory > kMostMemory) {
        opts.memory = -1;
        return "invalid memory size '" + value + "' for option '" + as +
               "' (a size such as 64M or 2G, at most 1024G)";
      }
      break;
    case kOutputEncoding: {
      TextEncoding output = TextEncoding::kAuto;
      if (!findencoding(value, output) || output == TextEncoding::kAuto) {
        return "invalid encoding '" + value + "' for option '" + as +
               "' (one of windows-1252, utf-8)";
      }
      opts.utf8results = output == TextEncoding::kUtf8;
      break;
    }
    case kNoList1:
      opts.list1 = false;
      break;
    case kNoList2:
      opts.list2 = false;
      break;
    case kNoList3:
      opts.list3 = false;
      break;
    case kNoForms:
      opts.forms = false;
      break;
    case kNoNumbers:
      opts.numbers = false;
      break;
    case kNoOthers:
      opts.others = false;
      break;
    case kBatch:
      opts.batch = true;
      break;
    case kIgnoreAngle:
      opts.ignoreangle = true;
      break;
    case kUpdate:
      opts.update = true;
      break;
    case kZero:
      opts.zero = true;
      break;
    case kMark:
      opts.mark = true;
      break;
    case kOverwrite:
      opts.overwrite = true;
      break;
    case kYes:
      opts.yes = true;
      break;
    case kNo:
      opts.no = true;
      break;
    case kQuiet:
      opts.quiet = true;
      break;
    case kWait:
      opts.wait = true;
      break;
    case kHelp:
      opts.help = true;
      break;
  }
  return {};
}

// Parses args into opts, then enters the folders of -C and checks the names
// that must exist there. Returns the usage error message, or empty.
std::string parseprofile(const std::vector<std::string>& args, ProfileOptions& opts) {
  const std::string problem = parseoptions(
      profileoptions(), args,
      [&opts](std::size_t id, const std::string& value, const std::string& as) {
        return takeoption(id, value, as, opts);
      },
      [&opts](const std::string& file) {
        opts.files.push_back(file);
        return std::string();
      });
  if (!problem.empty()) return problem;
  if (opts.zero && !opts.update) return "option '--zero' needs '--update'";
  if (opts.yes && opts.no) return "options '--yes' and '--no' cannot be used together";
  if (std::string entered = enterdirectories(opts.directories); !entered.empty()) return entered;
  if (opts.stoplistgiven && !fileexists(opts.stoplist)) {
    return "stop-list file '" + opts.stoplist + "' does not exist";
  }
  return checkfigures(opts.figures, opts.files, opts.results, opts.batch, opts.stoplist,
                      opts.lists);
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
  screen.encoding = opts.encoding;
  screen.utf8output = opts.utf8results;
  screen.memory = opts.memory;
  screen.quiet = opts.quiet;
  screen.wait = opts.wait;
  screen.answer = opts.yes ? Answer::kYes : (opts.no ? Answer::kNo : Answer::kAsk);
}

// Ctrl-C (SIGINT), SIGTERM and SIGHUP during a run ask it to stop at its
// next check point, so that it ends cleanly (scratch files deleted, no list
// half-written); the program then ends by the same signal, as the shell that
// sent it expects. A signal the program was started with ignored stays
// ignored.
constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};

std::atomic<std::atomic<bool>*> stopflag{nullptr};  // the run's cancel flag while it runs
volatile std::sig_atomic_t stopsignal = 0;          // the signal that asked to stop; 0 for none
static_assert(std::atomic<std::atomic<bool>*>::is_always_lock_free);

extern "C" void askrunstop(int sig) {
  stopsignal = sig;
  if (std::atomic<bool>* flag = stopflag.load()) flag->store(true, std::memory_order_relaxed);
}

// Catches the stop signals for the length of a run.
class StopSignals final {
 public:
  explicit StopSignals(std::atomic<bool>& cancel) {
    stopflag = &cancel;
    struct sigaction action {};
    action.sa_handler = askrunstop;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a question waiting for an answer on the terminal is
    // answered Cancel at once.
    action.sa_flags = 0;
    for (std::size_t i = 0; i < std::size(kStopSignals); ++i) {
      sigaction(kStopSignals[i], nullptr, &old_[i]);
      if (old_[i].sa_handler != SIG_IGN) sigaction(kStopSignals[i], &action, nullptr);
    }
  }
  ~StopSignals() {
    for (std::size_t i = 0; i < std::size(kStopSignals); ++i) {
      sigaction(kStopSignals[i], &old_[i], nullptr);
    }
    stopflag = nullptr;
  }
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

 private:
  struct sigaction old_[std::size(kStopSignals)] {};
};

// Exit statuses.
constexpr int kDone = 0;
constexpr int kFailed = 1;
constexpr int kNodeFatal = 3;
constexpr int kSkippedInput = 4;  // results written, but an input was left out

}  // namespace

int profilecommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  ProfileOptions opts;
  const std::string problem = parseprofile(args, opts);
  if (!problem.empty()) return usageerror(err, problem);
  if (opts.help) {
    out << "Usage: " << kProgramName << " profile [OPTIONS] FILE...\n" << profilehelp();
    return kDone;
  }

  CliScreen screen(out, err);
  setboxes(opts, screen);
  RunState rs(screen);
#ifdef TAVIX_WEB
  rs.control.fileprogress = webfileprogress;
#endif
  int status = kDone;
  stopsignal = 0;
  try {
    const StopSignals signals(rs.control.cancel);
    programstart(rs);
    rs.settings.numlists = opts.lists;
    if (!opts.results.empty()) chooseresultsfile(rs, opts.results);
    if (!opts.stoplist.empty()) {
      screen.setbox(Box::UseStopList, true);
      if (!choosestoplist(rs, opts.stoplist)) {
        // The message says why; a profile without the stop list asked for
        // would count what the user meant to leave out.
        screen.setbox(Box::UseStopList, false);
        status = kFailed;
      }
    }
    if (status == kDone && !prepareexports(rs, opts.figures, opts.quiet, err)) status = kFailed;
    if (status == kDone) {
      rs.collectresults = !opts.quiet || !opts.figures.exportnames.empty();
      // The summary alone shows the profile rows and their coverage: it
      // needs the words only for the known words or to merge a batch.
      rs.collectwords = !opts.figures.exportnames.empty() || !opts.figures.knownname.empty() ||
                        opts.batch;
      Process_filesClick(rs);
      if (rs.cannotrun) status = kFailed;
      else if (screen.skippedinputs() > 0) status = kSkippedInput;
      screen.finish();
      if (!reportfigures(rs, opts.figures, opts.quiet, out, err)) {
        if (rs.listsupdated) {
          // Not "no list changed": a script that ran the update again would
          // count its texts twice.
          err << kProgramName
              << ": the base lists were updated, but the export was not written: do not run "
                 "the update again; export from the results another way or run without "
                 "--update\n";
          status = kExitListsUpdated;
        } else {
          status = kFailed;
        }
      }
    }
  } catch (const RunCancelled&) {
    // The log says so.
    status = kFailed;
  } catch (const NodeFatalError& e) {
    screen.finish();
    reporterror(err, e);
    status = kNodeFatal;
  } catch (const CommitUnfinished& e) {
    screen.finish();
    reporterror(err, e);
    status = kExitUnfinished;
  } catch (const std::exception& e) {
    screen.finish();
    reporterror(err, e);
    status = kFailed;
  }
  screen.finish();
  printrunhints(screen, rs.cannotrun, opts.results.empty() && !opts.batch, err);
  if (const int sig = stopsignal; sig != 0) {
    out.flush();
    std::signal(sig, SIG_DFL);
    std::raise(sig);
  }
  return status;  // main checks that standard output took every line
}

std::string profilehelp() {
  return "\nprofile: profiles the vocabulary of every FILE against the base lists of the\n"
         "current directory and writes the results file (the Process Files button).\n" +
         optionhelp(profileoptions());
}

}  // namespace tavix
