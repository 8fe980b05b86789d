// Placeholder until the loader lands.
#include "baselists/loader.h"
#include <stdexcept>
namespace tavix {
std::string baselistname(const RunState&, int32_t) { throw std::logic_error("not built yet"); }
bool baselistselected(const RunState&, int32_t) { throw std::logic_error("not built yet"); }
void loadbaselist(RunState&, int32_t, const std::vector<std::string>&, bool) { throw std::logic_error("not built yet"); }
void loadbaselists(RunState&, bool) { throw std::logic_error("not built yet"); }
bool fixlistname(RunState&, const std::string&, const std::string&) { throw std::logic_error("not built yet"); }
}  // namespace tavix
