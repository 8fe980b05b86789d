// tavix-cli headwords: the Make Head Word List dialog with OK pressed, its
// controls given as options.
#include <string>
#include <vector>

#include "commands.h"
#include "toolcommand.h"
#include "tools/headwordlist.h"

namespace tavix {
namespace {

enum Id : std::size_t { kFrom, kTo, kHelp };

std::vector<Option> headwordsoptions() {
  const HeadwordSettings start;
  return {
      {"from", 0, "NAME", "source list NAME.txt (default " + start.from + ")"},
      {"to", 0, "NAME", "file NAME.txt the headwords are appended to (default " + start.to + ")"},
      helpoption(),
  };
}

}  // namespace

int headwordscommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  HeadwordSettings settings;
  bool help = false;
  const std::string problem = parsetooloptions(
      headwordsoptions(), args,
      [&settings, &help](std::size_t id, const std::string& value, const std::string&) {
        switch (id) {
          case kFrom:
            settings.from = value;
            break;
          case kTo:
            settings.to = value;
            break;
          case kHelp:
            help = true;
            break;
        }
        return std::string();
      });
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
  return "\nheadwords: appends the headwords of a base list, one per line, to a file of\n"
         "their own (the Make Head Word List dialog).\n" +
         optionhelp(headwordsoptions());
}

}  // namespace tavix
