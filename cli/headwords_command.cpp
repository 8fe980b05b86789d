// tavix-cli headwords: the Make Head Word List dialog with OK pressed, its
// controls given as options.
#include <string>
#include <vector>

#include "commands.h"
#include "toolcommand.h"
#include "tools/headwordlist.h"

namespace tavix {
namespace {

std::vector<ToolOption> headwordsoptions(HeadwordSettings& settings) {
  return {
      {"--from", "NAME", "source list NAME.txt (default " + settings.from + ")",
       [&settings](const std::string& v) {
         settings.from = v;
         return std::string();
       }},
      {"--to", "NAME", "file NAME.txt the headwords are appended to (default " + settings.to + ")",
       [&settings](const std::string& v) {
         settings.to = v;
         return std::string();
       }},
  };
}

}  // namespace

int headwordscommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  HeadwordSettings settings;
  bool help = false;
  const std::string problem = parsetooloptions(headwordsoptions(settings), args, help);
  if (!problem.empty()) return usageerror(err, problem);
  if (help) {
    out << "Usage: " << kProgramName << " headwords [OPTIONS]\n" << headwordshelp();
    return 0;
  }
  return runtool(out, err, [&settings](RunState& rs) {
    return makeheadwordlist(rs.log, rs.settings.progdir, settings);
  });
}

std::string headwordshelp() {
  HeadwordSettings settings;
  return "\nheadwords: appends the headwords of a base list, one per line, to a file of\n"
         "their own (the Make Head Word List dialog).\n" +
         tooloptionhelp(headwordsoptions(settings));
}

}  // namespace tavix
