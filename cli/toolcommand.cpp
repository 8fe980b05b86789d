#include "toolcommand.h"

#include <algorithm>
#include <exception>

#include "base/paths.h"
#include "cliscreen.h"
#include "commands.h"

namespace tavix {

std::string parsetooloptions(const std::vector<ToolOption>& table,
                             const std::vector<std::string>& args, bool& help) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "-h" || arg == "--help") {
      help = true;
      continue;
    }
    if (arg.size() < 2 || arg[0] != '-') return "unexpected argument '" + arg + "'";
    const std::size_t eq = arg.find('=');
    const std::string name = arg.substr(0, eq);
    const auto option = std::find_if(table.begin(), table.end(),
                                     [&name](const ToolOption& o) { return o.name == name; });
    if (option == table.end() || name.compare(0, 2, "--") != 0) {
      return "unknown option '" + arg + "'";
    }
    std::string value;
    if (option->valuename.empty()) {
      if (eq != std::string::npos) return "option '" + name + "' takes no value";
    } else if (eq != std::string::npos) {
      value = arg.substr(eq + 1);
    } else if (i + 1 < args.size()) {
      value = args[++i];
    } else {
      return "option '" + name + "' needs a value";
    }
    std::string problem = option->take(value);
    if (!problem.empty()) return problem;
  }
  return {};
}

std::string tooloptionhelp(const std::vector<ToolOption>& table) {
  std::vector<std::pair<std::string, std::string>> lines;
  for (const ToolOption& o : table) {
    lines.emplace_back(o.valuename.empty() ? o.name : o.name + " " + o.valuename, o.help);
  }
  lines.emplace_back("-h, --help", "show this help");
  std::size_t width = 0;
  for (const auto& l : lines) width = std::max(width, l.first.size());
  std::string s = "Options:\n";
  for (auto& l : lines) {
    l.first.resize(width, ' ');
    s += "  " + l.first + "  " + l.second + "\n";
  }
  return s;
}

int runtool(std::ostream& out, std::ostream& err, const std::function<bool(RunState&)>& tool) {
  CliScreen screen(out, err);
  RunState rs(screen);
  int status = 0;
  try {
    rs.settings.progdir = currentdirectory();
    if (!tool(rs)) status = 1;
  } catch (const std::exception& e) {
    screen.finish();
    err << kProgramName << ": " << e.what() << "\n";
    status = 1;
  }
  screen.finish();
  return status;  // main checks that standard output took every line
}

}  // namespace tavix
