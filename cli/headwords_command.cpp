// tavix-cli headwords: the Make Head Word List dialog with OK pressed, its
// controls given as options.
#include <string>
#include <vector>

#include "commands.h"
#include "toolcommand.h"
#include "tools/headwordlist.h"

namespace tavix {
namespace {

// The indexes the takers below compare against; they follow the order of the first entries of the
// table built in headwords(), so the two must change together.
enum Id : std::size_t { kFrom, kTo, kEncoding };

ToolCommand headwords() {
  // Default settings give the defaults quoted in the help, so the help follows whatever
  // HeadwordSettings starts with.
  const HeadwordSettings start;
  std::vector<Option> options = {
      {"from", 0, "NAME", "source list NAME.txt (default " + start.from + ")"},
      {"to", 0, "NAME", "file NAME.txt the headwords are appended to (default " + start.to + ")"},
      encodingoption(),
      {"wait", 0, nullptr, waithelp()},
      directoryoption(),
      helpoption(),
  };
  std::string help =
      "\nheadwords: appends the headwords of a base list, one per line, to a file of\n"
      "their own (the Make Head Word List dialog).\n" +
      optionhelp(options);
  return {"headwords", std::move(options), std::move(help)};
}

}  // namespace

int headwordscommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  HeadwordSettings settings;
  return runtoolcommand(
      headwords(), args,
      [&settings](std::size_t id, const std::string& value, const std::string& as) {
        // --encoding returns takeencoding's message, so an unknown name ends the parse with a
        // usage error.
        if (id == kEncoding) return takeencoding(value, as, settings.encoding);
        (id == kFrom ? settings.from : settings.to) = value;
        return std::string();
      },
      [&settings](RunState& rs) { return makeheadwordlist(rs.log, rs.settings.progdir, settings); },
      out, err);
}

// Builds the whole command again just for its help, so the help and the parser share one option
// table.
std::string headwordshelp() { return headwords().help; }

}  // namespace tavix
