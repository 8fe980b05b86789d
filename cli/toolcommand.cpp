#include "toolcommand.h"

#include <exception>

#include "base/paths.h"
#include "cliscreen.h"
#include "commands.h"

namespace tavix {

std::string parsetooloptions(const std::vector<Option>& table, const std::vector<std::string>& args,
                             const OptionTaker& takeoption) {
  return parseoptions(table, args, takeoption, [](const std::string& operand) {
    return "unexpected argument '" + operand + "'";
  });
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
