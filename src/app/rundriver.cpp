// Placeholder until the run driver lands.
#include "app/rundriver.h"
#include <stdexcept>
namespace tavix {
void programstart(RunState&) { throw std::logic_error("not built yet"); }
void Process_filesClick(RunState&) { throw std::logic_error("not built yet"); }
void initrun(RunState&) { throw std::logic_error("not built yet"); }
void cleanuprun(RunState&) { throw std::logic_error("not built yet"); }
void checkfiles(RunState&) { throw std::logic_error("not built yet"); }
bool nextfile(RunState&, std::string&) { throw std::logic_error("not built yet"); }
bool openresults(RunState&) { throw std::logic_error("not built yet"); }
std::string batchresultsname(std::string_view) { throw std::logic_error("not built yet"); }
std::string saveresultsname(std::string_view) { throw std::logic_error("not built yet"); }
bool chooseresultsfile(RunState&, std::string_view) { throw std::logic_error("not built yet"); }
}  // namespace tavix
