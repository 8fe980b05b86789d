#include "commands.h"

namespace tavix {

int headwordscommand(const std::vector<std::string>& /*args*/, std::ostream& /*out*/, std::ostream& err) {
  err << kProgramName << ": this command is not built yet\n";
  return 1;
}

std::string headwordshelp() { return {}; }

}  // namespace tavix
