// The options of the commands: one table per command drives the parser
// (getopt_long), the help text and the usage messages.
#ifndef TAVIX_CLI_OPTIONS_H_
#define TAVIX_CLI_OPTIONS_H_

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/textcodec.h"

namespace tavix {

// One option: "--name" (or a unique start of it), "-x" when it has a letter,
// with a value as "--name VALUE", "--name=VALUE", "-x VALUE" or "-xVALUE".
struct Option {
  const char* name;                 // long name without "--"
  char letter = 0;                  // short name; 0 for none
  const char* valuename = nullptr;  // "NAME" when it takes a value; null for a flag
  std::string help;                 // its line of --help; empty when another line names it
};

// --encoding ENCODING: how texts and lists are read.
[[nodiscard]] Option encodingoption();
// Takes the value of --encoding (as: the option as given) into encoding;
// returns the usage error message, or "".
[[nodiscard]] std::string takeencoding(const std::string& value, const std::string& as,
                                       TextEncoding& encoding);

// Every command's option -C, --directory DIR, before -h, --help.
[[nodiscard]] Option directoryoption();
// Every command's last option: -h, --help.
[[nodiscard]] Option helpoption();

// Called for each option met: its index in the table, its value ("" for a
// flag) and its name as given ("-o" or "--results"); returns a usage error
// message, or "" when the option is taken.
using OptionTaker =
    std::function<std::string(std::size_t index, const std::string& value, const std::string& as)>;
// Called for each argument that is not an option; returns a usage error
// message, or "".
using OperandTaker = std::function<std::string(const std::string& operand)>;

// Parses args (the arguments after the command word) by table, in the order
// given; "--" makes every later argument an operand. Returns the first usage
// error: a taker's, or the parser's own ("unknown option '...'", "ambiguous
// option '...'", "option '...' needs a value", "option '...' takes no
// value"); "" when every argument was taken.
[[nodiscard]] std::string parseoptions(const std::vector<Option>& table,
                                       const std::vector<std::string>& args,
                                       const OptionTaker& takeoption,
                                       const OperandTaker& takeoperand);

// A number of lists: a whole number 0..64 in decimal digits only. Sets
// value and returns true, or returns false and leaves value alone.
[[nodiscard]] bool parselistnumber(const std::string& text, int32_t& value);

// "Options:", then one line per option with a help text, in table order:
// two blanks, "-x, --name VALUE" padded to the longest such text, two
// blanks, the help, wrapped at blanks to lines of at most 80 columns whose
// further lines start below the help's first.
[[nodiscard]] std::string optionhelp(const std::vector<Option>& table);

}  // namespace tavix

#endif  // TAVIX_CLI_OPTIONS_H_
