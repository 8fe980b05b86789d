// tavix-cli move-copy: the Move/Copy Basewords dialog with OK pressed, its
// controls given as options.
#include <string>
#include <vector>

#include "commands.h"
#include "toolcommand.h"
#include "tools/movecopy.h"

namespace tavix {
namespace {

// The places of the options in the table built by movecopy(); the taker's switch below tests
// these, so this order and the table's must change together.
enum Id : std::size_t {
  kFrom,
  kTo,
  kGreater,
  kEqual,
  kLess,
  kLimit,
  kCopy,
  kHeadwordsOnly,
  kFamilyTotals,
  kNoAppend,
  kEncoding,
};

// The comparison each of kGreater, kEqual, kLess stands for (the dialog's
// radio buttons).
Compare comparisonof(std::size_t id) {
  // kGreater gives greater_than, kLess gives less_than, and kEqual, like any other index, gives
  // equal_to.
  return id == kGreater ? Compare::greater_than
                        : (id == kLess ? Compare::less_than : Compare::equal_to);
}

ToolCommand movecopy() {
  // Default settings give the defaults quoted in the help, so the help follows whatever
  // MoveCopySettings starts with.
  const MoveCopySettings start;
  std::vector<Option> options = {
      {"from", 0, "NAME", "source list NAME.txt (default " + start.from + ")"},
      {"to", 0, "NAME", "target list NAME.txt (default " + start.to + ")"},
      {"greater", 0, nullptr, "select counts greater than the limit"},
      {"equal", 0, nullptr, "select counts equal to the limit (default)"},
      {"less", 0, nullptr, "select counts less than the limit"},
      {"limit", 0, "NUMBER",
       "the limit (default " + start.limit + "; text that is no number gives 0)"},
      {"copy", 0, nullptr, "copy the families; the source stays as it is"},
      {"headwords-only", 0, nullptr, "write the headword lines only; the source stays as it is"},
      {"family-totals", 0, nullptr, "test the sum of a family's counts instead of each word"},
      {"no-append", 0, nullptr, "replace the target instead of appending to it"},
      encodingoption(),
      {"wait", 0, nullptr, waithelp()},
      directoryoption(),
      helpoption(),
  };
  // The help starts with a blank line, which sets it apart from the command part before it in the
  // full --help text.
  std::string help =
      "\nmove-copy: moves or copies the word families of one base list whose counts\n"
      "pass a test into another list file (the Move/Copy Basewords dialog).\n" +
      optionhelp(options);
  return {"move-copy", std::move(options), std::move(help)};
}

}  // namespace

int movecopycommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  MoveCopySettings settings;
  std::string comparison;  // the comparison option given first
  return runtoolcommand(
      movecopy(), args,
      [&](std::size_t id, const std::string& value, const std::string& as) {
        switch (id) {
          case kFrom:
            settings.from = value;
            break;
          case kTo:
            settings.to = value;
            break;
          case kGreater:
          case kEqual:
          case kLess:
            // A second, different comparison is an error.
            if (!comparison.empty() && comparison != as) {
              return "option '" + as + "' cannot be used with '" + comparison + "'";
            }
            // The option is recorded by its full spelling from the parser, so "--less --le" both
            // arrive as "--less" and pass, while "--less --greater" fails with "option '--greater'
            // cannot be used with '--less'".
            comparison = as;
            settings.compare = comparisonof(id);
            break;
          case kLimit:
            // The limit is kept as the text given; nothing here checks that it is a number.
            settings.limit = value;
            break;
          case kCopy:
            settings.Copy_Words = true;
            break;
          case kHeadwordsOnly:
            settings.headwrds_only = true;
            break;
          case kFamilyTotals:
            settings.usefamilytotal = true;
            break;
          case kNoAppend:
            settings.appendtofile = false;
            break;
          case kEncoding:
            // --encoding returns takeencoding's message, so an unknown name ends the parse with a
            // usage error.
            return takeencoding(value, as, settings.encoding);
        }
        // An index with no case here, such as that of --wait, -C or --help, is taken with no
        // error.
        return std::string();
      },
      [&settings](RunState& rs) {
        // The run gets the log, char table and program folder from the run state, after every
        // option was parsed.
        return movecopybasewords(rs.log, rs.chartable, rs.settings.progdir, settings);
      },
      out, err);
}

// Builds the whole command again just for its help, so the help and the parser share one option
// table.
std::string movecopyhelp() { return movecopy().help; }

}  // namespace tavix
