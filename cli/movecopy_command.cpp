// tavix-cli move-copy: the Move/Copy Basewords dialog with OK pressed, its
// controls given as options.
#include <string>
#include <vector>

#include "commands.h"
#include "toolcommand.h"
#include "tools/movecopy.h"

namespace tavix {
namespace {

struct CompareOption {
  const char* name;
  Compare compare;
  const char* help;
};

// The one table of the comparison options (the dialog's radio buttons).
constexpr CompareOption kCompareOptions[] = {
    {"--greater", Compare::greater_than, "select counts greater than the limit"},
    {"--equal", Compare::equal_to, "select counts equal to the limit (default)"},
    {"--less", Compare::less_than, "select counts less than the limit"},
};

// The options of the command, each setting its control in settings. A
// second, different comparison is an error; comparison holds the first one.
std::vector<ToolOption> movecopyoptions(MoveCopySettings& settings, std::string& comparison) {
  std::vector<ToolOption> table = {
      {"--from", "NAME", "source list NAME.txt (default " + settings.from + ")",
       [&settings](const std::string& v) {
         settings.from = v;
         return std::string();
       }},
      {"--to", "NAME", "target list NAME.txt (default " + settings.to + ")",
       [&settings](const std::string& v) {
         settings.to = v;
         return std::string();
       }},
  };
  for (const CompareOption& c : kCompareOptions) {
    table.push_back({c.name, "", c.help, [&settings, &comparison, c](const std::string&) {
                       if (!comparison.empty() && comparison != c.name) {
                         return "option '" + std::string(c.name) + "' cannot be used with '" +
                                comparison + "'";
                       }
                       comparison = c.name;
                       settings.compare = c.compare;
                       return std::string();
                     }});
  }
  auto flag = [&table](const char* name, const char* help, bool& box, bool on) {
    table.push_back({name, "", help, [&box, on](const std::string&) {
                       box = on;
                       return std::string();
                     }});
  };
  table.push_back({"--limit", "NUMBER",
                   "the limit (default " + settings.limit + "; text that is no number gives 0)",
                   [&settings](const std::string& v) {
                     settings.limit = v;
                     return std::string();
                   }});
  flag("--copy", "copy the families; the source stays as it is", settings.Copy_Words, true);
  flag("--headwords-only", "write the headword lines only; the source stays as it is",
       settings.headwrds_only, true);
  flag("--family-totals", "test the sum of a family's counts instead of each word",
       settings.usefamilytotal, true);
  flag("--no-append", "replace the target instead of appending to it", settings.appendtofile,
       false);
  return table;
}

}  // namespace

int movecopycommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  MoveCopySettings settings;
  std::string comparison;
  bool help = false;
  const std::string problem =
      parsetooloptions(movecopyoptions(settings, comparison), args, help);
  if (!problem.empty()) return usageerror(err, problem);
  if (help) {
    out << "Usage: " << kProgramName << " move-copy [OPTIONS]\n" << movecopyhelp();
    return 0;
  }
  return runtool(out, err, [&settings](RunState& rs) {
    return movecopybasewords(rs.log, rs.chartable, rs.settings.progdir, settings);
  });
}

std::string movecopyhelp() {
  MoveCopySettings settings;
  std::string comparison;
  return "\nmove-copy: moves or copies the word families of one base list whose counts\n"
         "pass a test into another list file (the Move/Copy Basewords dialog).\n" +
         tooloptionhelp(movecopyoptions(settings, comparison));
}

}  // namespace tavix
