#include "base/paths.h"
#include "commands.h"

namespace tavix {

int usageerror(std::ostream& err, const std::string& message) {
  err << kProgramName << ": " << message << "\n"
      << "Try '" << kProgramName << " --help' for more information.\n";
  return 2;
}

std::string enterdirectories(const std::vector<std::string>& dirs) {
  for (const std::string& dir : dirs) {
    if (dir.empty()) continue;
    if (const std::string reason = changedirectory(dir); !reason.empty()) {
      return "cannot change to directory '" + dir + "': " + reason;
    }
  }
  return {};
}

}  // namespace tavix
