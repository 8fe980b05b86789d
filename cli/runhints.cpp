#include "runhints.h"

#include <cstdlib>

#include "base/fileops.h"
#include "base/paths.h"
#include "base/workfolder.h"
#include "commands.h"

namespace tavix {
namespace {

bool endswith(const std::string& s, const std::string& end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// Whether a log line is the one of a missing base list ("ERROR
// DIR/BASEWRDn.txt not found, cannot run").
bool missinglistline(const std::string& line) {
  return line.rfind("ERROR ", 0) == 0 && line.find("BASEWRD") != std::string::npos &&
         endswith(line, ".txt not found, cannot run");
}

std::string withoutslash(std::string folder) {
  if (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

// folder with the home folder written as "~/", as a shell reads it back.
std::string shortened(const std::string& folder) {
  const char* home = std::getenv("HOME");
  if (home == nullptr || home[0] != '/' || home[1] == '\0') return folder;
  const std::string prefix = withoutslash(home) + "/";
  return folder.rfind(prefix, 0) == 0 ? "~/" + folder.substr(prefix.size()) : folder;
}

}  // namespace

std::string starterlistfolder() {
  const std::string program = realfile("/proc/self/exe");
  const std::string beside =
      std::string(folderpart(program)) + TAVIX_DATA_RELDIR + "/";
  if (!folderpart(program).empty() && holdsbaselists(beside)) return realfile(beside) + "/";
  return TAVIX_FULL_DATADIR "/";
}

void printrunhints(const CliScreen& screen, bool cannotrun, bool noresults, std::ostream& err) {
  for (int i = 0; i < screen.progresslinecount(); ++i) {
    if (!missinglistline(screen.progressline(i))) continue;
    err << kProgramName << ": the base lists BASEWRD1.txt ... are read from the current\n"
        << "  directory (or the folder of -C DIR).";
    const std::string starters = starterlistfolder();
    const std::string user = userworkfolder();
    if (!user.empty() && holdsbaselists(user)) {
      // The window's folder is there, with lists: work in it.
      err << " Work in the window's folder:\n"
          << "  " << kProgramName << " profile -C " << withoutslash(shortened(user)) << " ...\n";
    } else if (holdsbaselists(starters)) {
      err << " Copy the starter lists into it:\n"
          << "  cp " << starters << "BASEWRD*.txt .\n";
    } else {
      err << " The starter lists are not installed:\n"
          << "  they come with the package tavix-data.\n";
    }
    break;
  }
  if (cannotrun && noresults) {
    err << kProgramName << ": no results file: give -o NAME or --batch\n";
  }
}

}  // namespace tavix
