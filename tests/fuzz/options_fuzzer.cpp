// The option parser of tavix-cli, on arguments split from the input at NUL
// bytes, by a table with flags, values, letters and names that start alike.
// Parsing is the same every time (no state left between calls), gives a flag
// no value and names each option as it was given.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "options.h"

using namespace tavix;

namespace {

struct Taken {
  std::vector<std::string> items;
  std::string problem;
};

Taken parse(const std::vector<Option>& table, const std::vector<std::string>& args) {
  Taken t;
  t.problem = parseoptions(
      table, args,
      [&](std::size_t index, const std::string& value, const std::string& as) {
        if (index >= table.size()) __builtin_trap();
        const Option& o = table[index];
        if (!o.valuename && !value.empty()) __builtin_trap();
        const bool byletter = o.letter != 0 && as == std::string("-") + o.letter;
        const std::string full = std::string("--") + o.name;
        const bool byname = as.size() > 2 && as.rfind("--", 0) == 0 &&
                            full.compare(0, as.size(), as) == 0;
        if (!byletter && !byname) __builtin_trap();
        t.items.push_back(std::to_string(index) + "=" + value);
        return value == "bad" ? std::string("bad value") : std::string();
      },
      [&](const std::string& operand) {
        t.items.push_back("operand " + operand);
        return std::string();
      });
  return t;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  std::vector<std::string> args(1);
  for (std::size_t i = 0; i < size && args.size() < 64; ++i) {
    if (data[i] == 0) {
      args.emplace_back();
    } else {
      args.back().push_back(static_cast<char>(data[i]));
    }
  }
  const std::vector<Option> table = {
      {"results", 'o', "NAME", "the results"},
      {"lists", 'n', "N", "lists"},
      {"list1", 0, nullptr, "list 1 off"},
      {"no-list1", 0, nullptr, "list 1 off"},
      {"yes", 'y', nullptr, "yes"},
      {"quiet", 'q', nullptr, "quiet"},
      encodingoption(),
      directoryoption(),
      helpoption(),
  };
  const Taken first = parse(table, args);
  const Taken second = parse(table, args);
  if (first.items != second.items || first.problem != second.problem) __builtin_trap();
  return 0;
}
