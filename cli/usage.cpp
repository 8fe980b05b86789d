#include "commands.h"

namespace tavix {

int usageerror(std::ostream& err, const std::string& message) {
  err << kProgramName << ": " << message << "\n"
      << "Try '" << kProgramName << " --help' for more information.\n";
  return 2;
}

}  // namespace tavix
