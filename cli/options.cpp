/*
 * Turns one option table into both a getopt_long parse and the --help lines. parseoptions builds
 * the short and long specs from the table, runs the arguments through getopt_long behind a made-up
 * program name, maps each code back to a table index for the caller's taker, turns getopt's error
 * codes into messages, and hands operands to a second taker in order. optionhelp lays the same
 * table out as aligned lines wrapped at 80 columns. The parse resets getopt's global variables, so
 * two parses must not run at the same time.
 */
#include "options.h"

#include <getopt.h>

#include <algorithm>
#include <cstring>

#include "base/limits.h"

namespace tavix {
namespace {

// getopt_long's value for the option of table index i used by its long name.
constexpr int kLongBase = 1000;

// The text of the option's --help line before the help.
std::string label(const Option& o) {
  // {"from", 0, "NAME"} gives "--from NAME"; with letter 'o' and name results it gives "-o,
  // --results NAME".
  std::string s;
  if (o.letter != 0) {
    s += '-';
    s += o.letter;
    s += ", ";
  }
  s += "--";
  s += o.name;
  if (o.valuename != nullptr) {
    s += ' ';
    s += o.valuename;
  }
  return s;
}

// How many long names start with what the argument "--what[=value]" gives.
std::size_t prefixmatches(const std::vector<Option>& table, const std::string& arg) {
  // The text between "--" and the first '=', or to the end: "--fr=x" gives "fr".
  const std::string given =
      arg.substr(2, arg.find('=') == std::string::npos ? std::string::npos : arg.find('=') - 2);
  return static_cast<std::size_t>(
      std::count_if(table.begin(), table.end(), [&given](const Option& o) {
        // The names that start with what was given; "--no" matches no-list1, no-list2 and more, so
        // the count is above 1.
        return std::strncmp(o.name, given.c_str(), given.size()) == 0;
      }));
}

}  // namespace

Option encodingoption() {
  return {"encoding", 0, "ENC", "read texts and lists as auto|windows-1252|utf-8 (default auto)"};
}

std::string takeencoding(const std::string& value, const std::string& as,
                         TextEncoding& encoding) {
  if (findencoding(value, encoding)) return {};
  return "invalid encoding '" + value + "' for option '" + as +
         "' (one of auto, windows-1252, utf-8)";
}

Option directoryoption() {
  return {"directory", 'C', "DIR", "work in DIR instead of the current directory"};
}

Option helpoption() { return {"help", 'h', nullptr, "show this help"}; }

std::string parseoptions(const std::vector<Option>& table, const std::vector<std::string>& args,
                         const OptionTaker& takeoption, const OperandTaker& takeoperand) {
  // "-": arguments come back in order, non-options as code 1; ":": a
  // missing value comes back as ':'.
  std::string shortopts = "-:";
  std::vector<struct option> longopts;
  for (std::size_t i = 0; i < table.size(); ++i) {
    const Option& o = table[i];
    const int hasarg = o.valuename != nullptr ? required_argument : no_argument;
    if (o.letter != 0) {
      // A letter that takes a value is followed by ':', as getopt wants: -o with a value gives
      // "o:".
      shortopts += o.letter;
      if (hasarg == required_argument) shortopts += ':';
    }
    // Each long name returns kLongBase plus its table index, so index 0 returns 1000 and cannot
    // clash with a letter or the codes 1, ':' and '?'.
    longopts.push_back({o.name, hasarg, nullptr, kLongBase + static_cast<int>(i)});
  }
  // getopt_long finds the end of the long options by this all-zero entry.
  longopts.push_back({nullptr, 0, nullptr, 0});
  // Returns table.size() when no letter matches; only letters placed in shortopts can reach it.
  auto byletter = [&table](int c) {
    for (std::size_t i = 0; i < table.size(); ++i) {
      if (table[i].letter != 0 && table[i].letter == c) return i;
    }
    return table.size();
  };
  // The form used in messages and passed to the taker: the long name in full even when only a
  // prefix was typed, or '-' and the letter.
  auto spelled = [&table](int c) {
    return c >= kLongBase ? std::string("--") + table[static_cast<std::size_t>(c - kLongBase)].name
                          : std::string("-") + static_cast<char>(c);
  };

  // getopt_long starts at argv[1], so a program name fills argv[0]; words owns the strings argv
  // points into and must outlive the loop.
  std::vector<std::string> words = {"tavix-cli"};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  const int argc = static_cast<int>(words.size());

  // getopt prints nothing itself; every problem comes back as a returned message.
  opterr = 0;
  optind = 0;  // a fresh scan
  for (;;) {
    const int c = getopt_long(argc, argv.data(), shortopts.c_str(), longopts.data(), nullptr);
    if (c == -1) break;
    std::string problem;
    // With the leading "-", each operand comes back as code 1 with the argument in optarg, in its
    // place among the options.
    if (c == 1) {
      problem = takeoperand(optarg);
    } else if (c == ':') {
      problem = "option '" + spelled(optopt) + "' needs a value";
    } else if (c == '?') {
      const std::string arg = argv[optind - 1];
      // A long option given a value it does not take sets optopt to its code, an unknown letter
      // sets it to the letter, and an unknown or ambiguous long name leaves 0, which the prefix
      // count then tells apart.
      if (optopt >= kLongBase) {
        problem = "option '" + spelled(optopt) + "' takes no value";
      } else if (optopt != 0) {
        problem = "unknown option '" + spelled(optopt) + "'";
      } else if (prefixmatches(table, arg) > 1) {
        problem = "ambiguous option '" + arg + "'";
      } else {
        problem = "unknown option '" + arg + "'";
      }
    } else {
      const std::size_t i = c >= kLongBase ? static_cast<std::size_t>(c - kLongBase) : byletter(c);
      // A flag passes "" as its value.
      problem = takeoption(i, optarg != nullptr ? optarg : "", spelled(c));
    }
    // The first problem ends the parse; later arguments are never looked at.
    if (!problem.empty()) return problem;
  }
  // Arguments after "--" are left from optind on, and each goes to the operand taker.
  for (int i = optind; i < argc; ++i) {
    std::string problem = takeoperand(argv[i]);
    if (!problem.empty()) return problem;
  }
  return {};
}

std::string optionhelp(const std::vector<Option>& table) {
  // Only entries with a help text set the width, so entries with empty help such as --no-list2
  // neither widen the column nor get a line.
  std::size_t width = 0;
  for (const Option& o : table) {
    if (!o.help.empty()) width = std::max(width, label(o).size());
  }
  // The descriptions are wrapped at word ends so that no line is wider than
  // a terminal of 80 columns; a further line starts below the description.
  constexpr std::size_t kColumns = 80;
  // Two blanks, the widest label, two blanks: with a widest label of 20 the help starts at column
  // 24.
  const std::size_t indent = 2 + width + 2;
  std::string s = "Options:\n";
  for (const Option& o : table) {
    if (o.help.empty()) continue;
    std::string line = "  " + label(o);
    line.resize(indent, ' ');
    std::size_t used = 0;  // words on this line
    for (std::size_t at = 0; at < o.help.size();) {
      std::size_t end = o.help.find(' ', at);
      if (end == std::string::npos) end = o.help.size();
      const std::string word = o.help.substr(at, end - at);
      // A word starts a new line only when the line already holds one, so a word wider than the
      // room still goes on and the loop always moves on.
      if (used > 0 && line.size() + 1 + word.size() > kColumns) {
        s += line + "\n";
        line.assign(indent, ' ');
        used = 0;
      }
      // Puts a blank before every word on a line except its first.
      if (used++ > 0) line += ' ';
      line += word;
      at = end + 1;
    }
    s += line + "\n";
  }
  return s;
}

bool parselistnumber(const std::string& text, int32_t& value) {
  // Empty text, signs, blanks and any other non-digit are rejected.
  if (text.empty()) return false;
  int32_t v = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
    // The bound is tested after each digit, so a long run of digits fails as soon as it passes
    // kMaxLists; leading zeros pass, "007" gives 7.
    if (v > kMaxLists) return false;
  }
  value = v;
  return true;
}

}  // namespace tavix
