// tavix-cli restore: the backups of the lists. Without NAME it lists them;
// with NAME it puts that backup's files back.
#include <string>
#include <vector>

#include "base/backups.h"
#include "base/filecommit.h"
#include "base/filenames.h"
#include "base/paths.h"
#include "cliscreen.h"
#include "commands.h"
#include "options.h"
#include "run/runstate.h"

namespace tavix {
namespace {

enum Id : std::size_t { kWait, kDirectory, kHelp };

std::vector<Option> restoreoptions() {
  return {
      {"wait", 0, nullptr, waithelp()},
      directoryoption(),
      helpoption(),
  };
}

// The listing: per backup its name, what made it and where, then its files.
void printbackups(std::ostream& out, const std::vector<Backup>& backups) {
  if (backups.empty()) {
    out << "No backups in " << backupsfolder(statehome()) << "\n";
    return;
  }
  for (const Backup& b : backups) {
    out << b.name << "  " << b.command << " in " << b.workfolder << "\n";
    for (const BackupFile& f : b.files) {
      out << "    " << f.original << (f.copy.empty() ? " (did not exist)" : "") << "\n";
    }
  }
}

}  // namespace

int restorecommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  bool help = false;
  bool wait = false;
  std::vector<std::string> directories;
  std::vector<std::string> names;
  std::string problem = parseoptions(
      restoreoptions(), args,
      [&](std::size_t id, const std::string& value, const std::string&) {
        if (id == kDirectory) {
          directories.push_back(value);
        } else {
          (id == kWait ? wait : help) = true;
        }
        return std::string();
      },
      [&names](const std::string& name) {
        if (!names.empty()) return "unexpected argument '" + name + "'";
        names.push_back(name);
        return std::string();
      });
  if (problem.empty()) problem = enterdirectories(directories);
  if (!problem.empty()) return usageerror(err, problem);
  if (help) {
    out << "Usage: " << kProgramName << " restore [OPTIONS] [NAME]\n" << restorehelp();
    return 0;
  }

  CliScreen screen(out, err);
  screen.wait = wait;
  RunState rs(screen);
  int status = 0;
  try {
    // Like every command, a restore first finishes the work of one cut short
    // in its folder, whether or not it goes on to touch a list there. What
    // it completed goes to standard error only: standard output is the
    // listing, which scripts read.
    CliScreen settling(out, err);
    settling.quiet = true;
    settling.wait = wait;
    ProgressLog settlinglog(settling);
    settlefolder(settlinglog, currentdirectory());
    settling.finish();
    const std::vector<Backup> backups = listbackups();
    if (names.empty()) {
      printbackups(out, backups);
    } else {
      const Backup* chosen = nullptr;
      for (const Backup& b : backups) {
        if (b.name == names.front()) chosen = &b;
      }
      if (chosen) {
        restorebackup(rs.log, *chosen);
      } else {
        err << kProgramName << ": no backup named '" << names.front() << "' (" << kProgramName
            << " restore lists them)\n";
        status = 1;
      }
    }
  } catch (const CommitUnfinished& e) {
    screen.finish();
    reporterror(err, e);
    status = kExitUnfinished;
  } catch (const std::exception& e) {
    screen.finish();
    reporterror(err, e);
    status = 1;
  }
  screen.finish();
  return status;
}

std::string restorehelp() {
  return "\nrestore: without NAME lists the backups of the base lists, newest first; with\n"
         "NAME puts the files of that backup back, keeping their present versions in a\n"
         "backup of their own. Every command that rewrites lists (profile --update,\n"
         "move-copy, headwords) first keeps the versions it replaces, in\n"
         "$XDG_STATE_HOME/tavix/backups/ (default ~/.local/state/tavix/backups/).\n" +
         optionhelp(restoreoptions());
}

}  // namespace tavix
