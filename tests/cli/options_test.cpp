// The option parser shared by the commands, on a small table.
#include "options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tavix {
namespace {

// Each entry gives a long name, a short letter (0 for none), a value name (null for a flag) and a
// help line. "no" is a whole prefix of "no-list1" and "no-list2", so it tests that an exact name
// beats a prefix match, while "no-l" stays ambiguous.
const std::vector<Option> kTable = {
    {"results", 'o', "NAME", "results file"},
    {"quiet", 'q', nullptr, "quiet"},
    {"no-list1", 0, nullptr, "list 1 off (also --no-list2)"},
    {"no-list2", 0, nullptr, ""},
    {"no", 0, nullptr, "answer Cancel"},
    helpoption(),
};

// What a parse took, one entry per option ("as=value") or operand ("value"),
// or the usage error.
std::string parse(const std::vector<std::string>& args) {
  std::string taken;
  const std::string problem = parseoptions(
      kTable, args,
      [&taken](std::size_t index, const std::string& value, const std::string& as) {
        // as is the spelling the user typed, so "-qo r" records "[-q][-o=r]". Only entries with a
        // value name show "=value". The empty return tells the parser there is no problem.
        taken += "[" + as + (kTable[index].valuename ? "=" + value : "") + "]";
        return std::string();
      },
      [&taken](const std::string& operand) {
        taken += "(" + operand + ")";
        // A non-empty return reports a problem. The case {"bad", "--bogus"} expects this message,
        // not the unknown option, so the first problem in argument order is the one reported.
        return operand == "bad" ? "bad operand" : std::string();
      });
  // On any problem the collected entries are dropped and only the error is compared.
  return problem.empty() ? taken : "error: " + problem;
}

TEST(Options, ParseByTheTable) {
  const struct {
    std::vector<std::string> args;
    std::string result;
  } cases[] = {
      {{}, ""},
      {{"a", "-o", "r", "b"}, "(a)[-o=r](b)"},  // in the order given
      {{"--results=r", "-or", "--results", "-q"}, "[--results=r][-o=r][--results=-q]"},
      {{"-qo", "r"}, "[-q][-o=r]"},
      {{"--res", "r", "--qu"}, "[--results=r][--quiet]"},  // a unique start will do
      {{"--no", "--no-list2"}, "[--no][--no-list2]"},      // an exact name wins
      {{"-", "--", "-q", "--results"}, "(-)(-q)(--results)"},
      {{"-h", "--help"}, "[-h][--help]"},
      {{"--bogus", "a"}, "error: unknown option '--bogus'"},
      {{"-x"}, "error: unknown option '-x'"},
      {{"--no-l"}, "error: ambiguous option '--no-l'"},
      {{"a", "--results"}, "error: option '--results' needs a value"},
      {{"-o"}, "error: option '-o' needs a value"},
      {{"--quiet=yes"}, "error: option '--quiet' takes no value"},
      {{"bad", "--bogus"}, "error: bad operand"},  // the first problem in order
  };
  for (const auto& c : cases) {
    std::string shown;
    // The arguments are joined with trailing spaces only to label a failing case.
    for (const std::string& a : c.args) shown += a + " ";
    EXPECT_EQ(parse(c.args), c.result) << shown;
  }
}

// "no-list2" has an empty help line and is left out. The text column starts two spaces after the
// widest entry, "  -o, --results NAME", which is 22 columns in all.
TEST(Options, HelpListsTheOptionsWithAHelpLineAligned) {
  EXPECT_EQ(optionhelp(kTable),
            "Options:\n"
            "  -o, --results NAME  results file\n"
            "  -q, --quiet         quiet\n"
            "  --no-list1          list 1 off (also --no-list2)\n"
            "  --no                answer Cancel\n"
            "  -h, --help          show this help\n");
}

TEST(Options, HelpWrapsLongDescriptionsWithinEightyColumns) {
  // 22 + 58 = 80, so word58 fills a line exactly, and the " x" after it must wrap to a
  // continuation line indented by 22 blanks.
  const std::string word58(58, 'w');  // fills a line after the 22 columns of the option
  const std::vector<Option> table = {
      {"results", 'o', "NAME", word58},
      {"quiet", 'q', nullptr, word58 + " x"},
      {"wait", 0, nullptr,
       "if another Tavix command works in this folder, wait for it (else exit 1); and again "
       "if another Tavix command works in this folder, wait for it"},
      {"no", 0, nullptr, std::string(70, 'z')},  // a word longer than a line stays whole
  };
  const std::string blank(22, ' ');
  EXPECT_EQ(optionhelp(table),
            "Options:\n"
            "  -o, --results NAME  " + word58 + "\n"
            "  -q, --quiet         " + word58 + "\n" + blank + "x\n"
            "  --wait              if another Tavix command works in this folder, wait for it\n" +
            blank + "(else exit 1); and again if another Tavix command works in\n" +
            blank + "this folder, wait for it\n"
            "  --no                " + std::string(70, 'z') + "\n");
}

}  // namespace
}  // namespace tavix
